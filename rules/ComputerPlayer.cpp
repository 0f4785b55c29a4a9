#include "rules/ComputerPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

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

// Per target hole (by index): 0 when the hole counts, infinity when the excluded set holds it.
using Penalties = std::array<float, PAWN_COUNT>;

Penalties targetPenalties(int targetPoint, HoleSet excluded) {
    Penalties p{};
    for (int i = 0; i < PAWN_COUNT; ++i)
        p[i] = contains(excluded, NuviTile::idPosStart[targetPoint][i])
                   ? std::numeric_limits<float>::infinity()
                   : 0.0f;
    return p;
}

// The distance from a hole to the nearest target hole that counts (infinity when none does).
// Taking it per destination and comparing strictly keeps the first destination, in ascending
// order, that comes nearer than any before it, as comparing every pair in turn would.
// The ten sums are taken four at a time in the lanes of vectors: the smallest of them is the
// same whatever order they are compared in (none is a NaN).
using F4 = float __attribute__((vector_size(16)));
static_assert(PAWN_COUNT == 10);
[[gnu::always_inline]] inline F4 load4(const float* p) {
    F4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline float nearestTarget(const std::array<float, PAWN_COUNT>& distances,
                           const Penalties& penalties) {
    const F4 a = load4(distances.data()) + load4(penalties.data());
    const F4 b = load4(distances.data() + 4) + load4(penalties.data() + 4);
    const F4 m = a < b ? a : b;
    const float low = std::min(std::min(m[0], m[1]), std::min(m[2], m[3]));
    return std::min(low, std::min(distances[8] + penalties[8], distances[9] + penalties[9]));
}

// For a pawn of a point other than its target (r = its index there): destinations that leave
// the home point or go deeper into it, by the nearest target hole not held by an own pawn.
void evaluateFromStart(int i, int r, int pawnHole, int homePoint, int targetPoint,
                       const Penalties& freeOfOwn, float width, HoleSet destinations,
                       AiEvaluation& out) {
    const auto& toTarget = distances().toPoint[targetPoint];
    // Only in its own home point does a pawn on the first two levels simply make way (weight
    // 0, the first destination). On the first levels of another seat's point that rule would
    // let it shuttle between two holes there for ever, so it heads for the target like a
    // deeper pawn does.
    const bool backOfHome = r <= 2 && pointOf(pawnHole) == homePoint;
    const HoleSet candidates = destinations & higherLevelHoles(homePoint, pawnHole);
    // The candidate is the first destination, in ascending order, that comes nearer than any
    // before it; for a pawn making way, the first that comes nearer than the width at all. The
    // nearer-or-not of each is a coin toss to the processor, so it is taken without a branch.
    float best = width;
    int candidate = -1;
    forEachHole(candidates, [&](int hole) {
        const float d = nearestTarget(toTarget[hole], freeOfOwn);
        const bool nearer = d < best && !(backOfHome && candidate >= 0);
        best = nearer ? d : best;
        candidate = nearer ? hole : candidate;
    });
    if (candidate < 0) {
        out.weight[i] += best;
        return;
    }
    out.candidateHole[i] = candidate;
    out.weight[i] = backOfHome ? 0.0f : (r <= 5 ? 3.0f : 4.0f) + best;
}

// For a pawn standing in its target point at index f >= 1: only nearer the tip; the first such
// destination in ascending order.
void evaluateInTarget(int i, int f, int pawnHole, int targetPoint, HoleSet destinations,
                      AiEvaluation& out) {
    float best = WEIGHT_TARGET_NO_MOVE;
    const float w = f <= 2 ? 52.0f : f <= 5 ? 53.0f : 54.0f;
    const HoleSet nearer = destinations & lowerLevelHoles(targetPoint, pawnHole);
    if (!nearer.empty() && w < best) {
        best = w;
        int first = -1;
        forEachHole(nearer, [&](int hole) {
            if (first < 0) first = hole;
        });
        out.candidateHole[i] = first;
    }
    out.weight[i] = best;
}

// For a pawn in the central hexagon: towards the nearest target hole free of any pawn.
void evaluateInMiddle(int i, int targetPoint, const Penalties& freeOfAny, float width,
                      HoleSet destinations, AiEvaluation& out) {
    const auto& toTarget = distances().toPoint[targetPoint];
    // As for a pawn in its home point: the first destination nearest, without a branch.
    float best = width;
    int candidate = -1;
    forEachHole(destinations, [&](int hole) {
        const float d = nearestTarget(toTarget[hole], freeOfAny);
        const bool nearer = d < best;
        best = nearer ? d : best;
        candidate = nearer ? hole : candidate;
    });
    if (candidate >= 0) out.candidateHole[i] = candidate;
    out.weight[i] = WEIGHT_MIDDLE + best;
}

}  // namespace

std::optional<AiEntry> randomLegalMove(HoleSet occupied, const Pawns& pawns, MoveSearch& search,
                                       const RandomInt& draw) {
    std::array<HoleSet, PAWN_COUNT> destinations;
    search.seatDestinations(occupied, pawns, destinations);
    return randomLegalMove(destinations, draw);
}

std::optional<AiEntry> randomLegalMove(const std::array<HoleSet, PAWN_COUNT>& destinations,
                                       const RandomInt& draw) {
    int total = 0;
    for (const HoleSet& d : destinations) total += holeCount(d);
    if (total == 0) return std::nullopt;
    int pick = draw(0, total - 1);
    if (pick < 0 || pick >= total) pick = 0;
    std::optional<AiEntry> move;
    for (int pawn = 0; pawn < PAWN_COUNT && !move; ++pawn)
        forEachHole(destinations[pawn], [&](int hole) {
            if (!move && pick-- == 0) move = AiEntry{pawn, hole, 0};
        });
    return move;
}

std::optional<AiEntry> computerMove(const AiEvaluation& evaluation, HoleSet occupied,
                                    const Pawns& pawns, MoveSearch& search, const RandomInt& draw) {
    if (const std::optional<AiEntry> choice = chooseMove(evaluation, draw)) return choice;
    return randomLegalMove(occupied, pawns, search, draw);
}

float holeDistance(int a, int b) {
    return distances().between[a][b];
}

AiEvaluation evaluatePawns(HoleSet occupied, const Pawns& pawns, int homePoint, float visibleWidth,
                           MoveSearch& search) {
    AiEvaluation out{};
    out.candidatePawn.fill(-1);
    out.candidateHole.fill(-1);
    out.weight.fill(0.0f);
    out.destinations.fill(HoleSet{});
    out.keptCount = 0;

    const int targetPoint = targetPointOf(homePoint);
    HoleSet own;
    for (int h : pawns) own |= holeBit(h);
    const Penalties freeOfOwn = targetPenalties(targetPoint, own);
    const Penalties freeOfAny = targetPenalties(targetPoint, occupied);

    search.seatDestinations(occupied, pawns, out.destinations);
    for (int i = 0; i < PAWN_COUNT; ++i) {
        const int hole = pawns[i];
        const HoleSet destinations = out.destinations[i];
        if (destinations.empty()) continue;
        out.weight[i] = 0.0f;
        out.candidatePawn[i] = i;
        const int r = isOnStart(hole, targetPoint);
        if (r >= 0) {
            evaluateFromStart(i, r, hole, homePoint, targetPoint, freeOfOwn, visibleWidth,
                              destinations, out);
        } else {
            out.weight[i] = WEIGHT_TARGET_ZONE;
            const int f = isOnFinish(hole, targetPoint);
            if (f >= 1)
                evaluateInTarget(i, f, hole, targetPoint, destinations, out);
            else if (f < 0)
                evaluateInMiddle(i, targetPoint, freeOfAny, visibleWidth, destinations, out);
            // f == 0: the pawn on the tip of its target stays where it is.
        }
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
    // The first two entries of the kept ones sorted by weight with ties in pawn order (a stable
    // sort): the first entry of the least weight, then the first of the least weight among the
    // others.
    const auto firstLeast = [&](int skip) {
        int best = -1;
        for (int j = 0; j < n; ++j)
            if (j != skip && (best < 0 || evaluation.kept[j].weight < evaluation.kept[best].weight))
                best = j;
        return best;
    };
    const int first = firstLeast(-1);
    const int second = firstLeast(first);
    options.count = 2;
    options.drawn = true;
    options.entries = {evaluation.kept[first], evaluation.kept[second]};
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
