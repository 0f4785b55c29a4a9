// Seeded computer games are a record of the computer's choices: every move (pawn, destination,
// path length booked), every turn and pass, and the finishing ranks. The digests below were taken
// from games played before the search and the evaluation were made faster; a faster computer must
// play exactly the same games.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "rules/ComputerGame.h"
#include "rules/SamplePositions.h"

namespace {

struct Digest {
    uint64_t value = 1469598103934665603ull;  // FNV-1a
    void add(int64_t x) {
        for (int i = 0; i < 8; ++i) {
            value ^= static_cast<uint64_t>(x >> (8 * i)) & 0xFF;
            value *= 1099511628211ull;
        }
    }
};

// Plays games one after another from one generator and digests after every turn the seat that
// moved (its pawns in pawn order, its moves and its booked path lengths), then every game's end.
uint64_t digestOfGames(const std::vector<int>& seats, uint32_t seed, int games) {
    std::mt19937 generator(seed);
    const rules::RandomInt draw = rules::drawFrom(generator);
    Digest d;
    for (int g = 0; g < games; ++g) {
        rules::ComputerGame game(seats);
        while (!game.over() && game.turns() < 3000) {
            const int s = game.currentSeat();
            game.playTurn(draw);
            d.add(s);
            for (int h : game.seat(s).posPawn) d.add(h);
            d.add(game.seat(s).jmlTurn);
            d.add(game.seat(s).jmlJump);
        }
        d.add(game.turns());
        d.add(game.passes());
        for (int s : seats) d.add(game.rank(s));
    }
    return d.value;
}

TEST(SeededGames, PlayTheRecordedGames) {
    struct Case {
        std::vector<int> seats;
        uint32_t seed;
        int games;
        uint64_t digest;
    };
    const Case cases[] = {
        {{0, 3}, 1, 30, 4206600211497326415ull},
        {{0, 1}, 2, 30, 3942173537398788385ull},
        {{0, 2, 4}, 3, 30, 6264763303372814269ull},
        {{0, 1, 3, 4}, 4, 20, 5182115006684804915ull},
        {{0, 1, 2, 3, 4, 5}, 5, 20, 15190938414171777154ull},
        {{0, 1, 2, 3, 4, 5}, 6, 20, 16099132112850642046ull},
    };
    for (const Case& c : cases)
        EXPECT_EQ(digestOfGames(c.seats, c.seed, c.games), c.digest)
            << c.seats.size() << " seats, seed " << c.seed;
}

}  // namespace
