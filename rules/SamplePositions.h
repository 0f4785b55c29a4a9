#pragma once
// Fixed positions for timing the search and the computer player: the starts of 2, 3, 4 and 6
// seats, and positions reached by seeded computer games. Each names the seat to move and its
// pawns in pawn order.
#include <string>
#include <vector>

#include "rules/ComputerPlayer.h"
#include "rules/Position.h"

namespace rules {

struct SamplePosition {
    std::string name;
    Position position;
    int seat;
    Pawns pawns;
};

std::vector<SamplePosition> samplePositions();

// A draw from a 32-bit generator (2^32 values split evenly for the two-way draw).
template <typename Generator>
RandomInt drawFrom(Generator& generator) {
    return [&generator](int lo, int hi) {
        return lo + static_cast<int>(generator() % static_cast<uint32_t>(hi - lo + 1));
    };
}

}  // namespace rules
