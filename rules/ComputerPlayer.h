#pragma once
// The computer player: one candidate destination and a weight (lower is better) per pawn, then a
// choice with a little randomness.
//
// Per pawn, after the move search from its hole:
//   - in the first two levels of its home point: the first destination (ascending) that leaves
//     the home point or goes deeper in it, weight 0;
//   - deeper in its home point, or anywhere in another seat's point: the destination nearest to
//     a target hole not held by the seat's own pawns, weight 3 (levels 0 to 2) or 4 (level 3)
//     plus that distance;
//   - in the target point: the first destination on a lower level of it, weight 52, 53 or 54 by
//     the pawn's level; never outward; the tip pawn never moves;
//   - in the central hexagon: the destination nearest to an empty target hole, 450 + distance.
// Choosing: the kept entries (pawns with a candidate), in pawn order; one entry is taken as it
// is; if the first has weight 0 or less it is taken; otherwise, sorted by weight (ties keep pawn
// order), a fair draw from {0, 1} takes the best or the second best. No kept entry: a legal move
// drawn at random; the seat passes only when not one pawn can move.
//
// A play scene's aiTurn delegates: evaluatePawns(...) then computerMove(..., draw) with draw bound
// to the engine's shared random generator (nothing: the turn passes); then selectPawn(pawn) and, a
// time unit later, selectHelper(hole). The rules never link the engine: the generator comes in as
// RandomInt.
#include <array>
#include <functional>
#include <optional>

#include "rules/HoleSet.h"
#include "rules/MoveSearch.h"
#include "rules/Zones.h"

namespace rules {

// Draws an integer uniformly from lo..hi, both included.
using RandomInt = std::function<int(int lo, int hi)>;

struct AiEntry {
    int pawn;
    int hole;
    int weight;  // the pawn's weight truncated to an integer
};

struct AiEvaluation {
    std::array<int, PAWN_COUNT> candidatePawn;  // i when pawn i has a destination, else -1
    std::array<int, PAWN_COUNT> candidateHole;  // the chosen destination, or -1
    std::array<float, PAWN_COUNT> weight;
    // Every destination of each pawn, as the search found them: what a random legal move is
    // drawn from when no pawn keeps a candidate.
    std::array<HoleSet, PAWN_COUNT> destinations;
    std::array<AiEntry, PAWN_COUNT> kept;  // pawns with both set, in pawn order
    int keptCount;
};

// What the choice can end on: nothing (pass), one certain entry, or two entries of which the
// fair draw takes one (best first).
struct AiOptions {
    int count;  // 0, 1 or 2
    bool drawn;
    std::array<AiEntry, 2> entries;
};

// Evaluates the ten pawns of the seat whose home point is homePoint. occupied holds every pawn on
// the board; visibleWidth (the screen's visible width) is the starting best distance. The search
// finds the destinations only (MoveSearch::seatDestinations): the path of the move played is
// searched for its pawn alone.
AiEvaluation evaluatePawns(HoleSet occupied, const Pawns& pawns, int homePoint, float visibleWidth,
                           MoveSearch& search);

AiOptions choiceOptions(const AiEvaluation& evaluation);

// The move the computer plays, or nothing when it passes. draw is called only when the two best
// entries are drawn between.
std::optional<AiEntry> chooseMove(const AiEvaluation& evaluation, const RandomInt& draw);

// When no pawn keeps a candidate: a legal move of the seat whose pawns are given, drawn
// uniformly with draw(0, n - 1) from the n (pawn, destination) pairs in pawn order and ascending
// destination order; nothing when not one pawn can move (then, and only then, the seat passes).
// The weighting keeps no pawn when the seat's only moves lead out of its target point and every
// target hole is taken, for instance by another seat's pawn walled in at its own home; passing
// then would leave both seats waiting for each other for ever, while a random legal move opens
// the wall sooner or later. The entry's weight is 0.
std::optional<AiEntry> randomLegalMove(HoleSet occupied, const Pawns& pawns, MoveSearch& search,
                                       const RandomInt& draw);
// The same draw among destinations already searched (an evaluation's, on the same board).
std::optional<AiEntry> randomLegalMove(const std::array<HoleSet, PAWN_COUNT>& destinations,
                                       const RandomInt& draw);

// The computer's whole turn: its choice among the kept entries, or else a random legal move,
// or nothing when no pawn can move.
std::optional<AiEntry> computerMove(const AiEvaluation& evaluation, HoleSet occupied,
                                    const Pawns& pawns, MoveSearch& search, const RandomInt& draw);

// Straight-line distance in design units between two holes' positions.
float holeDistance(int a, int b);

}  // namespace rules
