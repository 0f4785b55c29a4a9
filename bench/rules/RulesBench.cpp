// Timings of the rules on fixed positions. Goals: one seat's full search (ten pawns) at least as
// fast as a destinations-only bitboard generator (about 0.4 us at the 2-seat start, 0.5 to 1.8 us
// in mid-game), a computer turn's full evaluation under 5 us.
#include <benchmark/benchmark.h>

#include <random>

#include "rules/ComputerGame.h"
#include "rules/ComputerPlayer.h"
#include "rules/MoveSearch.h"
#include "rules/SamplePositions.h"

namespace {

const std::vector<rules::SamplePosition>& positions() {
    static const std::vector<rules::SamplePosition> all = rules::samplePositions();
    return all;
}

void searchSeat(benchmark::State& state) {
    const rules::SamplePosition& p = positions()[state.range(0)];
    state.SetLabel(p.name);
    rules::MoveSearch search;
    const rules::HoleSet occupied = p.position.occupied();
    // Each round reads the board afresh, as the first search on a new position does.
    for (auto _ : state) {
        search.loadBoard(occupied);
        for (int h : p.pawns) {
            search.setHelper(occupied, h);
            benchmark::DoNotOptimize(search.destinations());
        }
    }
}

void seatDestinations(benchmark::State& state) {
    const rules::SamplePosition& p = positions()[state.range(0)];
    state.SetLabel(p.name);
    rules::MoveSearch search;
    const rules::HoleSet occupied = p.position.occupied();
    std::array<rules::HoleSet, rules::PAWN_COUNT> out;
    for (auto _ : state) {
        search.loadBoard(occupied);
        search.seatDestinations(occupied, p.pawns, out);
        benchmark::DoNotOptimize(out);
    }
}

void evaluateTurn(benchmark::State& state) {
    const rules::SamplePosition& p = positions()[state.range(0)];
    state.SetLabel(p.name);
    rules::MoveSearch search;
    const rules::HoleSet occupied = p.position.occupied();
    for (auto _ : state) {
        search.loadBoard(occupied);
        const rules::AiEvaluation e =
            rules::evaluatePawns(occupied, p.pawns, p.seat, rules::DESIGN_WIDTH, search);
        benchmark::DoNotOptimize(e.keptCount);
    }
}

void selfplaySixSeats(benchmark::State& state) {
    std::mt19937 generator(6);
    const rules::RandomInt draw = rules::drawFrom(generator);
    const std::vector<int> seats = {0, 1, 2, 3, 4, 5};
    for (auto _ : state) {
        rules::ComputerGame game(seats);
        while (!game.over() && game.turns() < 3000) game.playTurn(draw);
        benchmark::DoNotOptimize(game.turns());
    }
    state.SetItemsProcessed(state.iterations());
}

void allPositions(benchmark::internal::Benchmark* b) {
    for (size_t i = 0; i < positions().size(); ++i) b->Arg(static_cast<int64_t>(i));
}

BENCHMARK(searchSeat)->Apply(allPositions);
BENCHMARK(seatDestinations)->Apply(allPositions);
BENCHMARK(evaluateTurn)->Apply(allPositions);
BENCHMARK(selfplaySixSeats)->Unit(benchmark::kMillisecond);

}  // namespace
