#include "rules/ComputerPlayer.h"

#include <cmath>

#include "board/NuviTile.h"

namespace rules {
namespace {

constexpr float WEIGHT_MIDDLE = 450.0f;
constexpr float WEIGHT_TARGET_ZONE = 200.0f;
constexpr float WEIGHT_TARGET_NO_MOVE = 100.0f;

// Distances from every hole to the ten holes of every point, in idPosStart order.
struct DistanceTable {
    std::array<std::array<std::array<float, PAWN_COUNT>, board::HOLE_COUNT>, POINT_COUNT> toPoint;
    std::array<std::array<float, board::HOLE_COUNT>, board::HOLE_COUNT> between;
};

float computeDistance(int a, int b) {
    const float dx = NuviTile::tPos[a].x - NuviTile::tPos[b].x;
    const float dy = NuviTile::tPos[a].y - NuviTile::tPos[b].y;
    return std::sqrt(dx * dx + dy * dy);
}

const DistanceTable& distances() {
    static const DistanceTable table = [] {
        DistanceTable t{};
        for (int a = 0; a < board::HOLE_COUNT; ++a)
            for (int b = 0; b < board::HOLE_COUNT; ++b) t.between[a][b] = computeDistance(a, b);
        for (int p = 0; p < POINT_COUNT; ++p)
            for (int h = 0; h < board::HOLE_COUNT; ++h)
                for (int i = 0; i < PAWN_COUNT; ++i)
                    t.toPoint[p][h][i] = t.between[h][NuviTile::idPosStart[p][i]];
        return t;
    }();
    return table;
}

// Which of the ten target holes (by index) are not in the excluded set, as a 10-bit mask.
unsigned freeTargetMask(int targetPoint, HoleSet excluded) {
    unsigned mask = 0;
    for (int i = 0; i < PAWN_COUNT; ++i)
        if (!contains(excluded, NuviTile::idPosStart[targetPoint][i])) mask |= 1u << i;
    return mask;
}

// For a pawn of a point other than its target (r = its index there).
void evaluateFromStart(int i, int r, int pawnHole, int homePoint, int targetPoint,
                       unsigned freeOfOwn, float width, const MoveSearch& search,
                       AiEvaluation& out) {
    const auto& toTarget = distances().toPoint[targetPoint];
    float best = width;
    forEachHole(search.destinations(), [&](int hole) {
        if (!isTargetOnHigherLevel(homePoint, pawnHole, hole)) return;
        for (int k = 0; k < PAWN_COUNT; ++k) {
            if (!(freeOfOwn & (1u << k))) continue;
            const float d = toTarget[hole][k];
            if (d < best) {
                out.candidateHole[i] = hole;
                if (r <= 2) {
                    out.weight[i] = 0.0f;
                    best = 0.0f;
                } else {
                    best = d;
                    out.weight[i] = r <= 5 ? 3.0f : 4.0f;
                }
            }
        }
    });
    out.weight[i] += best;
}

// For a pawn standing in its target point at index f >= 1: only nearer the tip.
void evaluateInTarget(int i, int f, int pawnHole, int targetPoint, const MoveSearch& search,
                      AiEvaluation& out) {
    float best = WEIGHT_TARGET_NO_MOVE;
    const float w = f <= 2 ? 52.0f : f <= 5 ? 53.0f : 54.0f;
    forEachHole(search.destinations(), [&](int hole) {
        if (!isTargetOnLowerLevel(targetPoint, pawnHole, hole)) return;
        if (w < best) {
            best = w;
            out.candidateHole[i] = hole;
        }
    });
    out.weight[i] = best;
}

// For a pawn in the central hexagon: towards the nearest target hole free of any pawn.
void evaluateInMiddle(int i, int targetPoint, unsigned freeOfAny, float width,
                      const MoveSearch& search, AiEvaluation& out) {
    const auto& toTarget = distances().toPoint[targetPoint];
    float best = width;
    forEachHole(search.destinations(), [&](int hole) {
        for (int k = 0; k < PAWN_COUNT; ++k) {
            if (!(freeOfAny & (1u << k))) continue;
            const float d = toTarget[hole][k];
            if (d < best) {
                best = d;
                out.candidateHole[i] = hole;
            }
        }
    });
    out.weight[i] = WEIGHT_MIDDLE + best;
}

}  // namespace

float holeDistance(int a, int b) {
    return distances().between[a][b];
}

AiEvaluation evaluatePawns(HoleSet occupied, const Pawns& pawns, int homePoint, float visibleWidth,
                           MoveSearch& search) {
    AiEvaluation out{};
    out.candidatePawn.fill(-1);
    out.candidateHole.fill(-1);
    out.weight.fill(0.0f);
    out.keptCount = 0;

    const int targetPoint = targetPointOf(homePoint);
    HoleSet own;
    for (int h : pawns) own |= holeBit(h);
    const unsigned freeOfOwn = freeTargetMask(targetPoint, own);
    const unsigned freeOfAny = freeTargetMask(targetPoint, occupied);

    for (int i = 0; i < PAWN_COUNT; ++i) {
        const int hole = pawns[i];
        search.setHelper(occupied, hole);
        if (!search.helperFound()) continue;
        out.weight[i] = 0.0f;
        out.candidatePawn[i] = i;
        const int r = isOnStart(hole, targetPoint);
        if (r >= 0) {
            evaluateFromStart(i, r, hole, homePoint, targetPoint, freeOfOwn, visibleWidth, search,
                              out);
            continue;
        }
        out.weight[i] = WEIGHT_TARGET_ZONE;
        const int f = isOnFinish(hole, targetPoint);
        if (f >= 1)
            evaluateInTarget(i, f, hole, targetPoint, search, out);
        else if (f < 0)
            evaluateInMiddle(i, targetPoint, freeOfAny, visibleWidth, search, out);
        // f == 0: the pawn on the tip of its target stays where it is.
    }

    for (int i = 0; i < PAWN_COUNT; ++i)
        if (out.candidatePawn[i] >= 0 && out.candidateHole[i] >= 0)
            out.kept[out.keptCount++] = {out.candidatePawn[i], out.candidateHole[i],
                                         static_cast<int>(out.weight[i])};
    return out;
}

AiOptions choiceOptions(const AiEvaluation& evaluation) {
    AiOptions options{};
    const int n = evaluation.keptCount;
    if (n == 0) return options;
    if (n == 1 || evaluation.kept[0].weight <= 0) {
        options.count = 1;
        options.entries[0] = evaluation.kept[0];
        return options;
    }
    // Exchange sort on a strictly greater weight: adjacent swaps, so ties keep pawn order.
    std::array<AiEntry, PAWN_COUNT> sorted = evaluation.kept;
    for (int pass = 0; pass < n - 1; ++pass)
        for (int j = 0; j < n - 1 - pass; ++j)
            if (sorted[j].weight > sorted[j + 1].weight) std::swap(sorted[j], sorted[j + 1]);
    options.count = 2;
    options.drawn = true;
    options.entries = {sorted[0], sorted[1]};
    return options;
}

std::optional<AiEntry> chooseMove(const AiEvaluation& evaluation, const RandomInt& draw) {
    const AiOptions options = choiceOptions(evaluation);
    if (options.count == 0) return std::nullopt;
    if (!options.drawn) return options.entries[0];
    const int pick = draw(0, 1);
    return options.entries[pick == 1 ? 1 : 0];
}

}  // namespace rules
