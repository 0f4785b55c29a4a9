#include "rules/MoveSearch.h"

#include "board/NuviTile.h"

namespace rules {
namespace {

constexpr int MAX_RAY = 12;

// Per hole and direction: the mask of the first half of the ray (a jump only lands on the board
// when the jumped pawn lies in that half), split in two words, and the holes along the ray in
// walking order, -1 past its end.
struct Ray {
    uint64_t nearLow;
    uint64_t nearHigh;
    std::array<int8_t, MAX_RAY> holes;
};

using RayTable = std::array<std::array<Ray, 6>, board::HOLE_COUNT>;

constexpr RayTable buildRays() {
    RayTable t{};
    for (int h = 0; h < board::HOLE_COUNT; ++h)
        for (int d = 0; d < 6; ++d) {
            Ray& r = t[h][d];
            int len = 0;
            for (int x = board::stepFrom(h, d); x >= 0; x = board::stepFrom(x, d))
                r.holes[len++] = static_cast<int8_t>(x);
            for (int k = len; k < MAX_RAY; ++k) r.holes[k] = -1;
            for (int k = 0; k < len / 2; ++k) {
                const int x = r.holes[k];
                if (x < 64)
                    r.nearLow |= uint64_t{1} << x;
                else
                    r.nearHigh |= uint64_t{1} << (x - 64);
            }
        }
    return t;
}

constexpr RayTable RAYS = buildRays();

// The six neighbours of every hole, as two words.
constexpr std::array<std::array<uint64_t, 2>, board::HOLE_COUNT> buildNeighbourMasks() {
    std::array<std::array<uint64_t, 2>, board::HOLE_COUNT> t{};
    for (int h = 0; h < board::HOLE_COUNT; ++h)
        for (int d = 0; d < 6; ++d) {
            const int n = board::stepFrom(h, d);
            if (n >= 0) t[h][n >> 6] |= uint64_t{1} << (n & 63);
        }
    return t;
}

constexpr auto NEIGHBOURS = buildNeighbourMasks();

struct Words {
    uint64_t w[2];
    bool has(int hole) const { return (w[hole >> 6] >> (hole & 63)) & 1; }
};

// One jump attempt from hole from in direction d: the landing hole, or -1. The first pawn met
// at distance n must not be the moving pawn's start, and the n holes after it (the last one the
// landing) must be empty.
inline __attribute__((always_inline)) int jumpLanding(const Words& occupied, int start, int from,
                                                      int d) {
    const Ray& ray = RAYS[from][d];
    if (((occupied.w[0] & ray.nearLow) | (occupied.w[1] & ray.nearHigh)) == 0) return -1;
    int n = 0;
    while (!occupied.has(ray.holes[n])) ++n;
    if (ray.holes[n] == start) return -1;
    ++n;
    for (int k = n; k < 2 * n; ++k)
        if (occupied.has(ray.holes[k])) return -1;
    return ray.holes[2 * n - 1];
}

}  // namespace

void MoveSearch::setHelper(HoleSet occupied, int start) {
    occupied_ = occupied;
    start_ = start;
    if (start < 0 || start >= board::HOLE_COUNT) {
        helpers_ = 0;
        return;
    }
    weight_[start] = 0;
    const Words occ{{static_cast<uint64_t>(occupied), static_cast<uint64_t>(occupied >> 64)}};
    // Steps: every empty neighbour, reached from the start with no jump.
    const uint64_t stepLow = NEIGHBOURS[start][0] & ~occ.w[0];
    const uint64_t stepHigh = NEIGHBOURS[start][1] & ~occ.w[1];
    const HoleSet helpers = (static_cast<HoleSet>(stepHigh) << 64) | stepLow;
    forEachHole(helpers, [&](int n) {
        backTrack_[n] = static_cast<int8_t>(start);
        weight_[n] = 0;
    });
    // The jump chains, breadth first: with directions tried from LEFT back to TOP_LEFT and the
    // first arrival kept, this records exactly what the depth-first walk described at the top
    // of MoveSearch.h ends with. That walk re-enters a hole for every shortest path to it and
    // keeps the path it meets last, which is the path whose direction sequence is greatest;
    // level by level that is the arrival from the greatest-ranked hole of the level before,
    // and the greatest direction from it.
    std::array<int8_t, board::HOLE_COUNT> queue;
    int head = 0;
    int tail = 0;
    queue[tail++] = static_cast<int8_t>(start);
    Words reached{{0, 0}};
    reached.w[start >> 6] |= uint64_t{1} << (start & 63);
    while (head < tail) {
        const int from = queue[head++];
        const int8_t nextWeight = static_cast<int8_t>(weight_[from] + 1);
        for (int d = 5; d >= 0; --d) {
            const int landing = jumpLanding(occ, start, from, d);
            if (landing < 0 || reached.has(landing)) continue;
            reached.w[landing >> 6] |= uint64_t{1} << (landing & 63);
            weight_[landing] = nextWeight;
            backTrack_[landing] = static_cast<int8_t>(from);
            queue[tail++] = static_cast<int8_t>(landing);
        }
    }
    reached.w[start >> 6] &= ~(uint64_t{1} << (start & 63));
    helpers_ = helpers | (static_cast<HoleSet>(reached.w[1]) << 64) | reached.w[0];
}

int MoveSearch::findHelperTile(int from, int d) const {
    const Words occ{{static_cast<uint64_t>(occupied_), static_cast<uint64_t>(occupied_ >> 64)}};
    return jumpLanding(occ, start_, from, d);
}

int MoveSearch::path(int destination, std::array<int, board::HOLE_COUNT>& out) const {
    if (destination < 0 || destination >= board::HOLE_COUNT || !isDestination(destination))
        return 0;
    int len = 0;
    for (int h = destination; h >= 0; h = backTrack(h)) out[len++] = h;
    for (int i = 0, j = len - 1; i < j; ++i, --j) std::swap(out[i], out[j]);
    return len;
}

std::vector<int> MoveSearch::path(int destination) const {
    std::array<int, board::HOLE_COUNT> buffer;
    const int len = path(destination, buffer);
    return std::vector<int>(buffer.begin(), buffer.begin() + len);
}

}  // namespace rules
