/*
 * Scores a seat's ten pawns one by one: the tile search marks where a pawn can go, and the pawn's
 * own hole decides which of three rules picks a candidate hole and a weight. The rules cover a
 * pawn in a point other than the target, one inside the target and one in neither. The point table
 * turns holes into indices and these into levels, which tell moves up a point from moves down.
 */
#include "ReferenceComputerPlayer.h"

#include <cmath>

namespace {

// The index of hole in row point of the point table, or -1.
int indexIn(int point, int hole) {
    for (int i = 0; i < 10; ++i)
        if (NuviTile::idPosStart[point][i] == hole) return i;
    return -1;
}

// Splits a row's ten entries into levels of 1, 2, 3 and 4 holes, so index 4 gives 2. An index of
// -1 would come out as level 1, so callers test for it first.
int level(int index) {
    return index == 0 ? 0 : index <= 2 ? 1 : index <= 5 ? 2 : 3;
}

int onStart(int hole, int target) {
    for (int p = 0; p < 6; ++p) {
        if (p == target) continue;
        const int i = indexIn(p, hole);
        if (i >= 0) return i;
    }
    return -1;
}

// A target hole outside the point counts as higher even for a pawn outside; going from outside to
// inside never does.
bool higher(int point, int pawnHole, int targetHole) {
    const int t = indexIn(point, targetHole);
    if (t < 0) return true;
    const int h = indexIn(point, pawnHole);
    return h >= 0 && level(t) > level(h);
}

bool lower(int point, int pawnHole, int targetHole) {
    const int t = indexIn(point, targetHole);
    const int h = indexIn(point, pawnHole);
    return t >= 0 && h >= 0 && level(t) < level(h);
}

float distance(int a, int b) {
    const float dx = NuviTile::tPos[a].x - NuviTile::tPos[b].x;
    const float dy = NuviTile::tPos[a].y - NuviTile::tPos[b].y;
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

ReferenceEvaluation referenceEvaluate(const rules::Position& position, const rules::Pawns& pawns,
                                      int seat, float width) {
    ReferenceEvaluation out;
    out.candidatePawn.fill(-1);
    out.candidateHole.fill(-1);
    out.weight.fill(0.0f);
    const int target = (seat + 3) % 6;
    ReferenceSearch board;
    for (int i = 0; i < 10; ++i) {
        const int hole = pawns[i];
        // Loading again clears the previous pawn's marks, which would otherwise pass for
        // destinations of this one.
        board.load(position);
        board.setHelper(hole);
        if (!board.helperFound) continue;
        out.weight[i] = 0;
        out.candidatePawn[i] = i;
        const int r = onStart(hole, target);
        if (r >= 0) {
            // Only distances below width count; without one the candidate stays -1 and the weight
            // becomes width.
            float best = width;
            for (int h = 0; h < 121; ++h) {
                if (board.tiles[h].getState() != TILE_HELPER || !higher(seat, hole, h)) continue;
                for (int k = 0; k < 10; ++k) {
                    const int t = NuviTile::idPosStart[target][k];
                    if (rules::isOwnedBySelf(t, pawns)) continue;
                    const float d = distance(h, t);
                    if (d < best) {
                        out.candidateHole[i] = h;
                        // For a pawn on the first two levels of its own point best drops to 0,
                        // which no later distance can beat, so the lowest-numbered fitting hole
                        // wins with weight 0.
                        if (r <= 2 && indexIn(seat, hole) >= 0) {
                            out.weight[i] = 0;
                            best = 0;
                        } else {
                            best = d;
                            out.weight[i] = r <= 5 ? 3 : 4;
                        }
                    }
                }
            }
            out.weight[i] = out.weight[i] + best;
            continue;
        }
        out.weight[i] = 200;
        const int f = indexIn(target, hole);
        if (f >= 1) {
            float best = 100;
            for (int h = 0; h < 121; ++h) {
                if (board.tiles[h].getState() != TILE_HELPER || !lower(target, hole, h)) continue;
                // The weight depends on the pawn's entry alone, so the first lower hole found is
                // kept: entry 4 gives 53.
                const float w = f <= 2 ? 52 : f <= 5 ? 53 : 54;
                if (w < best) {
                    best = w;
                    out.candidateHole[i] = h;
                }
            }
            out.weight[i] = best;
        } else if (f < 0) {
            out.weight[i] = 450;
            float best = width;
            for (int h = 0; h < 121; ++h) {
                if (board.tiles[h].getState() != TILE_HELPER) continue;
                for (int k = 0; k < 10; ++k) {
                    const int t = NuviTile::idPosStart[target][k];
                    // Here anyone's pawn rules the hole out, while the start rule skips only the
                    // seat's own.
                    if (board.tiles[t].getState() == TILE_PAWN) continue;
                    const float d = distance(h, t);
                    if (d < best) {
                        best = d;
                        out.candidateHole[i] = h;
                    }
                }
            }
            out.weight[i] = 450 + best;
        }
    }
    return out;
}
