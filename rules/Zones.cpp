/*
 * Answers where holes lie within the star points from tables built once out of
 * NuviTile::idPosStart. Single-hole lookups check their hole first and give -1 off the board,
 * which the predicates then treat like a hole in no point. The set versions give the same answers
 * as the level predicates for all target holes at once, so a change to one must be made in the
 * other.
 */
#include "rules/Zones.h"

namespace rules {
namespace {

struct PointTables {
    std::array<int8_t, board::HOLE_COUNT> point{};
    std::array<int8_t, board::HOLE_COUNT> index{};
    std::array<HoleSet, POINT_COUNT> holes{};
    // Per point and level: its holes on higher levels, and on lower levels.
    std::array<std::array<HoleSet, 4>, POINT_COUNT> deeper{};
    std::array<std::array<HoleSet, 4>, POINT_COUNT> nearer{};
};

constexpr PointTables buildPointTables() {
    PointTables t{};
    for (int h = 0; h < board::HOLE_COUNT; ++h) {
        // Holes that no point claims in the next loop keep -1, which marks the central hexagon.
        t.point[h] = -1;
        t.index[h] = -1;
    }
    for (int p = 0; p < POINT_COUNT; ++p)
        for (int i = 0; i < PAWN_COUNT; ++i) {
            const int h = NuviTile::idPosStart[p][i];
            t.point[h] = static_cast<int8_t>(p);
            t.index[h] = static_cast<int8_t>(i);
            t.holes[p] |= holeBit(h);
            for (int level = 0; level < 4; ++level) {
                // A hole on the level itself goes into neither set. For level 1, deeper gets
                // indices 3 to 9 and nearer gets index 0 alone.
                if (levelOfIndex(i) > level) t.deeper[p][level] |= holeBit(h);
                if (levelOfIndex(i) < level) t.nearer[p][level] |= holeBit(h);
            }
        }
    return t;
}

constexpr PointTables POINTS = buildPointTables();

bool validHole(int hole) {
    return hole >= 0 && hole < board::HOLE_COUNT;
}

}  // namespace

int pointOf(int hole) {
    return validHole(hole) ? POINTS.point[hole] : -1;
}
int indexInPoint(int hole) {
    return validHole(hole) ? POINTS.index[hole] : -1;
}
HoleSet pointHoles(int point) {
    return POINTS.holes[point];
}

int isOnStart(int hole, int targetPoint) {
    const int p = pointOf(hole);
    return (p >= 0 && p != targetPoint) ? POINTS.index[hole] : -1;
}

int isOnFinish(int hole, int targetPoint) {
    // The test on targetPoint matters because pointOf() gives -1 for a hole in no point, which
    // would otherwise equal a targetPoint of -1.
    return pointOf(hole) == targetPoint && targetPoint >= 0 ? POINTS.index[hole] : -1;
}

bool isOwnedBySelf(int hole, const Pawns& pawns) {
    for (int p : pawns)
        if (p == hole) return true;
    return false;
}

bool isOnLevel(int point, int holeA, int holeB, int fromA, int toA, int fromB, int toB) {
    if (point < 0 || point >= POINT_COUNT) return false;
    // A hole outside point gets -1 and so fails any range that starts at 0 or above.
    const int a = pointOf(holeA) == point ? POINTS.index[holeA] : -1;
    const int b = pointOf(holeB) == point ? POINTS.index[holeB] : -1;
    return a >= fromA && a < toA && b >= fromB && b < toB;
}

bool isTargetOnHigherLevel(int point, int pawnHole, int targetHole) {
    if (pointOf(targetHole) != point) return true;
    if (pointOf(pawnHole) != point) return false;
    return levelOfIndex(POINTS.index[targetHole]) > levelOfIndex(POINTS.index[pawnHole]);
}

bool isTargetOnLowerLevel(int point, int pawnHole, int targetHole) {
    if (pointOf(targetHole) != point || pointOf(pawnHole) != point) return false;
    return levelOfIndex(POINTS.index[targetHole]) < levelOfIndex(POINTS.index[pawnHole]);
}

HoleSet higherLevelHoles(int point, int pawnHole) {
    // point must be 0 to 5 here, as it indexes the table before any check.
    const HoleSet outside = ~POINTS.holes[point];
    // From outside the point no hole inside it counts as higher, just as in
    // isTargetOnHigherLevel().
    if (pointOf(pawnHole) != point) return outside;
    return outside | POINTS.deeper[point][levelOfIndex(POINTS.index[pawnHole])];
}

HoleSet lowerLevelHoles(int point, int pawnHole) {
    if (pointOf(pawnHole) != point) return {};
    return POINTS.nearer[point][levelOfIndex(POINTS.index[pawnHole])];
}

}  // namespace rules
