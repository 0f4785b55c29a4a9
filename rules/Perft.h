#pragma once
// Counting move sequences: the seats in turn order each make one move (one pawn and one of the
// search's destinations for it), with no finishing rule. A check that the search's destinations
// are exactly the rules' moves.
#include <cstdint>
#include <span>

#include "rules/Position.h"

namespace rules {

// The number of sequences of depth moves, seats moving in the given order, the first one first.
uint64_t perft(const Position& position, std::span<const int> seats, int depth);

}  // namespace rules
