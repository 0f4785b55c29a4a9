#pragma once
// A yardstick for the rules' seat search: a plain bitboard move generator that finds a pawn's
// destinations only (no paths), as one would write it without the rules' tables. The 121 holes
// are one 128-bit set in hole order; a step in a direction moves every hole of a set at once by
// shifting it, one shift for each distance in hole numbers that the direction's step takes
// between two rows (one for a row's own direction, eight for a diagonal); a jump is found for
// every hole reached so far at once, by walking the sets along each direction.
#include "rules/HoleSet.h"

namespace bench {

// Every hole the pawn on start may reach this turn; occupied holds every pawn, start included.
rules::HoleSet bitboardDestinations(rules::HoleSet occupied, int start);

}  // namespace bench
