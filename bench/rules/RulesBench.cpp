// Timings of the rules on fixed positions. Goals: one seat's search (the ten pawns' destinations,
// what a computer turn searches) in at most half the time a plain destinations-only bitboard
// generator takes on the same position (the x_bitboard counter, measured in the same run), a
// computer turn's full evaluation under 5 us, and at least 3,000 six-seat self-play games a
// second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>

#include "bench/rules/BitboardMoves.h"
#include "rules/ComputerGame.h"
#include "rules/ComputerPlayer.h"
#include "rules/MoveSearch.h"
#include "rules/SamplePositions.h"

namespace {

const std::vector<rules::SamplePosition>& positions() {
    static const std::vector<rules::SamplePosition> all = rules::samplePositions();
    return all;
}

// Whether the seat search finds what the bitboard generator finds for every pawn of p; when it
// does not, the benchmark stops with the first pawn that differs, as the two must agree for the
// ratio to mean anything.
bool sameAsBitboard(benchmark::State& state, const rules::SamplePosition& p) {
    rules::MoveSearch search;
    std::array<rules::HoleSet, rules::PAWN_COUNT> found;
    search.seatDestinations(p.position.occupied(), p.pawns, found);
    for (int i = 0; i < rules::PAWN_COUNT; ++i)
        if (!(found[i] == bench::bitboardDestinations(p.position.occupied(), p.pawns[i]))) {
            state.SkipWithError(
                ("destinations differ from the bitboard generator's for the pawn on " +
                 std::to_string(p.pawns[i]))
                    .c_str());
            return false;
        }
    return true;
}

// The bitboard generator's time for the ten pawns of p, in seconds: the best of five rounds of
// about 20 ms each.
double measureBitboard(const rules::SamplePosition& p) {
    using Clock = std::chrono::steady_clock;
    const rules::HoleSet occupied = p.position.occupied();
    double best = 1e9;
    for (int round = 0; round < 5; ++round) {
        long seats = 0;
        const Clock::time_point begin = Clock::now();
        Clock::duration spent{};
        do {
            for (int n = 0; n < 256; ++n, ++seats)
                for (int h : p.pawns)
                    benchmark::DoNotOptimize(bench::bitboardDestinations(occupied, h));
            spent = Clock::now() - begin;
        } while (spent < std::chrono::milliseconds(20));
        best = std::min(best, std::chrono::duration<double>(spent).count() / seats);
    }
    return best;
}

// The same, measured once per position and run.
double bitboardSeconds(int position) {
    static std::vector<double> seconds(positions().size(), 0.0);
    if (seconds[position] == 0.0) seconds[position] = measureBitboard(positions()[position]);
    return seconds[position];
}

// Times the benchmark's loop: made just before it, read just after it.
class LoopClock {
  public:
    double secondsPerIteration(const benchmark::State& state) const {
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - begin_;
        return state.iterations() > 0 ? spent.count() / static_cast<double>(state.iterations())
                                      : 0.0;
    }

  private:
    std::chrono::steady_clock::time_point begin_ = std::chrono::steady_clock::now();
};

// One iteration's time as a ratio to the bitboard generator's for the ten pawns of p (below 1 is
// faster).
void setRatioToBitboard(benchmark::State& state, int position, const LoopClock& clock) {
    const double seconds = clock.secondsPerIteration(state);
    state.counters["x_bitboard"] = seconds / bitboardSeconds(position);
}

// A seat's search as a computer turn runs it: the ten pawns' destinations together.
void searchSeat(benchmark::State& state) {
    const rules::SamplePosition& p = positions()[state.range(0)];
    state.SetLabel(p.name);
    if (!sameAsBitboard(state, p)) return;
    rules::MoveSearch search;
    const rules::HoleSet occupied = p.position.occupied();
    std::array<rules::HoleSet, rules::PAWN_COUNT> out;
    // Each round reads the board afresh, as the first search on a new position does.
    const LoopClock clock;
    for (auto _ : state) {
        search.loadBoard(occupied);
        search.seatDestinations(occupied, p.pawns, out);
        benchmark::DoNotOptimize(out);
    }
    setRatioToBitboard(state, static_cast<int>(state.range(0)), clock);
}

// The ten pawns searched one by one with their paths, as a play scene searches the pawn it
// selects.
void searchPawnsWithPaths(benchmark::State& state) {
    const rules::SamplePosition& p = positions()[state.range(0)];
    state.SetLabel(p.name);
    rules::MoveSearch search;
    const rules::HoleSet occupied = p.position.occupied();
    const LoopClock clock;
    for (auto _ : state) {
        search.loadBoard(occupied);
        for (int h : p.pawns) {
            search.setHelper(occupied, h);
            benchmark::DoNotOptimize(search.destinations());
        }
    }
    setRatioToBitboard(state, static_cast<int>(state.range(0)), clock);
}

// The yardstick itself.
void bitboardSeat(benchmark::State& state) {
    const rules::SamplePosition& p = positions()[state.range(0)];
    state.SetLabel(p.name);
    const rules::HoleSet occupied = p.position.occupied();
    for (auto _ : state)
        for (int h : p.pawns) benchmark::DoNotOptimize(bench::bitboardDestinations(occupied, h));
}

// The seat to move at every turn of seeded six-seat games: boards that change as a game's do, so
// that no search is timed on a board it has learnt by heart.
struct GameTurn {
    rules::HoleSet occupied;
    rules::Pawns pawns;
};

const std::vector<GameTurn>& gameTurns() {
    static const std::vector<GameTurn> turns = [] {
        std::vector<GameTurn> all;
        std::mt19937 generator(9);
        const rules::RandomInt draw = rules::drawFrom(generator);
        const std::vector<int> seats = {0, 1, 2, 3, 4, 5};
        for (int g = 0; g < 8; ++g) {
            rules::ComputerGame game(seats);
            while (!game.over() && game.turns() < 3000) {
                all.push_back({game.position().occupied(), game.seat(game.currentSeat()).posPawn});
                game.playTurn(draw);
            }
        }
        return all;
    }();
    return turns;
}

// One seat's destinations per turn of those games: pawn by pawn with their paths (arg 0), the
// seat together (arg 1) or by the bitboard generator (arg 2).
void searchSeatsOfGames(benchmark::State& state) {
    const int how = static_cast<int>(state.range(0));
    state.SetLabel(how == 0 ? "pawn by pawn" : how == 1 ? "seat together" : "bitboard");
    rules::MoveSearch search;
    std::array<rules::HoleSet, rules::PAWN_COUNT> out;
    for (auto _ : state)
        for (const GameTurn& t : gameTurns()) {
            if (how == 2) {
                for (int h : t.pawns)
                    benchmark::DoNotOptimize(bench::bitboardDestinations(t.occupied, h));
                continue;
            }
            search.loadBoard(t.occupied);
            if (how == 1) {
                search.seatDestinations(t.occupied, t.pawns, out);
                benchmark::DoNotOptimize(out);
            } else {
                for (int h : t.pawns) {
                    search.setHelper(t.occupied, h);
                    benchmark::DoNotOptimize(search.destinations());
                }
            }
        }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(gameTurns().size()));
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

BENCHMARK(searchSeat)->Apply(allPositions)->UseRealTime();
BENCHMARK(searchPawnsWithPaths)->Apply(allPositions)->UseRealTime();
BENCHMARK(bitboardSeat)->Apply(allPositions)->UseRealTime();
BENCHMARK(searchSeatsOfGames)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(evaluateTurn)->Apply(allPositions);
BENCHMARK(selfplaySixSeats)->Unit(benchmark::kMillisecond);

}  // namespace
