#pragma once
// Where a hole lies: in which star point, at which index and level of it. These are the zone
// predicates the computer player judges destinations with; the play scenes' members of the same
// names delegate here (the scene supplies its current seat's point or pawns).
//
// Seat and point: a seat that starts in point p plays towards point (p + 3) mod 6.
#include <array>

#include "board/NuviTile.h"
#include "rules/HoleSet.h"

namespace rules {

constexpr int POINT_COUNT = 6;
constexpr int PAWN_COUNT = 10;

using Pawns = std::array<int, PAWN_COUNT>;

constexpr int targetPointOf(int homePoint) {
    return (homePoint + 3) % 6;
}

// The star point (0..5) a hole belongs to, or -1 for the central hexagon.
int pointOf(int hole);
// The hole's index 0..9 within its star point (tip first), or -1 for the central hexagon.
int indexInPoint(int hole);
// Level 0..3 of an index within a point: 0 | 1-2 | 3-5 | 6-9.
constexpr int levelOfIndex(int index) {
    return index < 1 ? 0 : index < 3 ? 1 : index < 6 ? 2 : 3;
}

// The holes of one star point, and of all six.
HoleSet pointHoles(int point);

// The index 0..9 of hole within any star point other than targetPoint, or -1.
int isOnStart(int hole, int targetPoint);
// The index 0..9 of hole within targetPoint, or -1.
int isOnFinish(int hole, int targetPoint);
// Whether one of the ten pawns stands on hole.
bool isOwnedBySelf(int hole, const Pawns& pawns);
// holeA among entries [fromA, toA) of idPosStart[point] and holeB among entries [fromB, toB).
bool isOnLevel(int point, int holeA, int holeB, int fromA, int toA, int fromB, int toB);
// targetHole lies outside point, or pawnHole lies in point and targetHole deeper in it.
bool isTargetOnHigherLevel(int point, int pawnHole, int targetHole);
// Both holes lie in point and targetHole is nearer the tip (a lower level) than pawnHole.
bool isTargetOnLowerLevel(int point, int pawnHole, int targetHole);

// The same two predicates as sets: every targetHole for which they hold, given point and pawnHole.
HoleSet higherLevelHoles(int point, int pawnHole);
HoleSet lowerLevelHoles(int point, int pawnHole);

}  // namespace rules
