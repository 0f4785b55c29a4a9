/*
 * Counts the move sequences of one to three moves for two, three and six seats; with three seats
 * each makes just its first move, which gives 14 * 14 * 14 = 2744.
 */
#include <gtest/gtest.h>

#include "rules/Perft.h"

namespace {

TEST(Perft, MoveSequencesFromTheStart) {
    struct Case {
        std::vector<int> seats;
        std::array<uint64_t, 3> counts;
    };
    const Case cases[] = {
        {{0, 3}, {14, 196, 5348}},
        {{0, 2, 4}, {14, 196, 2744}},
        {{0, 1, 2, 3, 4, 5}, {14, 208, 3117}},
    };
    for (const Case& c : cases) {
        const rules::Position start = rules::Position::start(c.seats);
        for (int depth = 1; depth <= 3; ++depth)
            EXPECT_EQ(rules::perft(start, c.seats, depth), c.counts[depth - 1])
                << c.seats.size() << " seats, depth " << depth;
    }
}

}  // namespace
