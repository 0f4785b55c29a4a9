#include "rules/MoveSearch.h"

#include <algorithm>

#include "board/NuviTile.h"

namespace rules {
namespace {

constexpr int MAX_RAY = 12;

// The holes along each ray in walking order, -1 past its end.
using RayTable = std::array<std::array<std::array<int8_t, MAX_RAY>, 6>, board::HOLE_COUNT>;

constexpr RayTable buildRays() {
    RayTable t{};
    for (int h = 0; h < board::HOLE_COUNT; ++h)
        for (int d = 0; d < 6; ++d) {
            int len = 0;
            for (int x = board::stepFrom(h, d); x >= 0; x = board::stepFrom(x, d))
                t[h][d][len++] = static_cast<int8_t>(x);
            for (int k = len; k < MAX_RAY; ++k) t[h][d][k] = -1;
        }
    return t;
}

constexpr RayTable RAYS = buildRays();

// The six neighbours of every hole.
constexpr std::array<HoleSet, board::HOLE_COUNT> buildNeighbourMasks() {
    std::array<HoleSet, board::HOLE_COUNT> t{};
    for (int h = 0; h < board::HOLE_COUNT; ++h)
        for (int d = 0; d < 6; ++d) {
            const int n = board::stepFrom(h, d);
            if (n >= 0) t[h] |= holeBit(n);
        }
    return t;
}

constexpr std::array<HoleSet, board::HOLE_COUNT> NEIGHBOURS = buildNeighbourMasks();

// Line words. Every straight line of holes (each row and each diagonal) is one word: bit 12 + k
// is the k-th hole of the line walking RIGHT, BOTTOM_RIGHT or BOTTOM_LEFT, and the twelve bits
// on either side of the line are set, as if the board went on full of pawns. The twelve holes
// ahead of a hole in either direction along its line are then one window of that word.
constexpr int PAD = 12;

struct LineTables {
    // Per hole and direction: the hole's line word, and where the window of the holes ahead
    // starts in it.
    std::array<std::array<uint8_t, 6>, board::HOLE_COUNT> word{};
    std::array<std::array<uint8_t, 6>, board::HOLE_COUNT> shift{};
    // Per hole: its line word on each of the three lines through it, and its bit there.
    std::array<std::array<uint8_t, 3>, board::HOLE_COUNT> lineOf{};
    std::array<std::array<uint8_t, 3>, board::HOLE_COUNT> bitOf{};
    // The words of an empty board, and how many are used.
    std::array<uint64_t, MoveSearch::LINE_WORDS> empty{};
    int count = 0;
};

constexpr LineTables buildLineTables() {
    LineTables t{};
    const int up[3] = {RIGHT, BOTTOM_RIGHT, BOTTOM_LEFT};
    for (int axis = 0; axis < 3; ++axis) {
        const int d = up[axis];
        const int back = (d + 3) % 6;
        for (int first = 0; first < board::HOLE_COUNT; ++first) {
            if (board::stepFrom(first, back) >= 0) continue;  // not where a line begins
            const int id = t.count++;
            int len = 0;
            for (int x = first; x >= 0; x = board::stepFrom(x, d), ++len) {
                t.lineOf[x][axis] = static_cast<uint8_t>(id);
                t.bitOf[x][axis] = static_cast<uint8_t>(PAD + len);
                t.word[x][d] = t.word[x][back] = static_cast<uint8_t>(id);
                t.shift[x][d] = static_cast<uint8_t>(PAD + len + 1);  // the holes after it
                t.shift[x][back] = static_cast<uint8_t>(len);         // the holes before it
            }
            t.empty[id] = ~((uint64_t{1} << (PAD + len)) - 1) | ((uint64_t{1} << PAD) - 1);
        }
    }
    return t;
}

constexpr LineTables LINES = buildLineTables();
static_assert(LINES.count <= MoveSearch::LINE_WORDS);

// For the twelve holes ahead (bit i: the hole at distance i + 1 holds a pawn or lies off the
// board): the distance n of the first pawn when the n holes after it are empty, so that a jump
// over it lands at distance 2n; 0 when there is no jump.
constexpr int jumpDistance(int ahead) {
    if (ahead == 0) return 0;
    int n = 1;
    while (!(ahead & (1 << (n - 1)))) ++n;
    if (2 * n > MAX_RAY) return 0;
    const int between = ((1 << n) - 1) << n;  // distances n + 1 .. 2n
    return (ahead & between) == 0 ? n : 0;
}

// Jump distances by window, for walking towards higher bits (RIGHT, BOTTOM_RIGHT, BOTTOM_LEFT:
// the nearest hole is the window's lowest bit) and towards lower bits (the nearest is its
// highest bit).
struct JumpDistances {
    std::array<int8_t, 4096> up{};
    std::array<int8_t, 4096> down{};
};

constexpr JumpDistances buildJumpDistances() {
    JumpDistances t{};
    for (int window = 0; window < 4096; ++window) {
        int reversed = 0;
        for (int i = 0; i < 12; ++i)
            if (window & (1 << i)) reversed |= 1 << (11 - i);
        t.up[window] = static_cast<int8_t>(jumpDistance(window));
        t.down[window] = static_cast<int8_t>(jumpDistance(reversed));
    }
    return t;
}

constexpr JumpDistances JUMP_DISTANCE = buildJumpDistances();

constexpr bool walksUp(int d) {
    return d >= RIGHT && d <= BOTTOM_LEFT;
}

// What one jump attempt from a hole in one direction reads, side by side: the line word, where
// the window of the holes ahead starts in it, and the holes along the ray by distance. Slot 0
// and the slots past the ray's end hold NO_HOLE, so that "no jump" comes out of the same table
// read as a landing does. Sixteen bytes, so a hole's six directions take a cache line and a half.
constexpr uint8_t NO_HOLE = 127;  // a bit of a hole set that no hole uses
static_assert(board::HOLE_COUNT <= NO_HOLE);

struct RayLine {
    uint8_t word;
    uint8_t shift;
    std::array<uint8_t, MAX_RAY + 1> holes;
};
static_assert(sizeof(RayLine) <= 16);

using RayLines = std::array<std::array<RayLine, 6>, board::HOLE_COUNT>;

constexpr RayLines buildRayLines() {
    RayLines t{};
    for (int h = 0; h < board::HOLE_COUNT; ++h)
        for (int d = 0; d < 6; ++d) {
            RayLine& r = t[h][d];
            r.word = LINES.word[h][d];
            r.shift = LINES.shift[h][d];
            r.holes[0] = NO_HOLE;
            for (int k = 0; k < MAX_RAY; ++k)
                r.holes[k + 1] = RAYS[h][d][k] < 0 ? NO_HOLE : static_cast<uint8_t>(RAYS[h][d][k]);
        }
    return t;
}

constexpr RayLines RAY_LINES = buildRayLines();

// The landing hole of a jump from `from` in direction D on the board `lines`, or -1; never over
// `start`. D is a template argument so that the table a direction reads is chosen when compiled.
template <int D>
[[gnu::always_inline]] inline int landingOn(
    const std::array<uint64_t, MoveSearch::LINE_WORDS>& lines, int from, int start) {
    const RayLine& ray = RAY_LINES[from][D];
    const auto window = static_cast<uint32_t>(lines[ray.word] >> ray.shift) & 0xFFF;
    const int n = walksUp(D) ? JUMP_DISTANCE.up[window] : JUMP_DISTANCE.down[window];
    if (n == 0 || ray.holes[n] == start) return -1;
    return ray.holes[2 * n];
}

// The same without a branch, NO_HOLE for no jump: for walks over many boards, on which whether
// a jump exists is as hard to foretell as where it lands. (A search repeated on one board, as a
// play scene's are, does better with the branch.)
template <int D>
[[gnu::always_inline]] inline int landingOrNoHole(
    const std::array<uint64_t, MoveSearch::LINE_WORDS>& lines, int from, int start) {
    const RayLine& ray = RAY_LINES[from][D];
    const auto window = static_cast<uint32_t>(lines[ray.word] >> ray.shift) & 0xFFF;
    const int n = walksUp(D) ? JUMP_DISTANCE.up[window] : JUMP_DISTANCE.down[window];
    const int landing = ray.holes[2 * n];
    return ray.holes[n] == start ? NO_HOLE : landing;
}

// Holes reached by a breadth-first walk, as two words with NO_HOLE's bit always set, so that
// a missing landing counts as reached.
struct Reached {
    // Two plain words rather than an array, so that they stay in registers and one arrival
    // does not wait on the store of the one before.
    uint64_t low = 0;
    uint64_t high = uint64_t{1} << (NO_HOLE - 64);
    // 1 when hole was not reached yet; it is reached afterwards.
    [[gnu::always_inline]] uint64_t enter(int hole) {
        const bool upper = hole >= 64;
        const uint64_t word = upper ? high : low;
        const uint64_t fresh = ~(word >> (hole & 63)) & 1;
        const uint64_t bit = fresh << (hole & 63);
        low |= upper ? 0 : bit;
        high |= upper ? bit : 0;
        return fresh;
    }
    bool has(int hole) const { return (((hole >= 64 ? high : low) >> (hole & 63)) & 1) != 0; }
    HoleSet holes() const { return HoleSet{low, high & ~(uint64_t{1} << (NO_HOLE - 64))}; }
};

}  // namespace

void MoveSearch::loadBoard(HoleSet occupied) {
    lines_ = LINES.empty;
    forEachHole(occupied, [&](int h) {
        for (int axis = 0; axis < 3; ++axis)
            lines_[LINES.lineOf[h][axis]] |= uint64_t{1} << LINES.bitOf[h][axis];
    });
    boardLoaded_ = true;
    occupied_ = occupied;
}

void MoveSearch::movePawn(int from, int to) {
    if (!boardLoaded_ || from < 0 || from >= board::HOLE_COUNT || to < 0 ||
        to >= board::HOLE_COUNT || !contains(occupied_, from) || contains(occupied_, to))
        return;
    for (int axis = 0; axis < 3; ++axis) {
        lines_[LINES.lineOf[from][axis]] &= ~(uint64_t{1} << LINES.bitOf[from][axis]);
        lines_[LINES.lineOf[to][axis]] |= uint64_t{1} << LINES.bitOf[to][axis];
    }
    occupied_ = (occupied_ & ~holeBit(from)) | holeBit(to);
}

inline int MoveSearch::landing(int from, int d) const {
    const auto window =
        static_cast<uint32_t>(lines_[LINES.word[from][d]] >> LINES.shift[from][d]) & 0xFFF;
    const int n = walksUp(d) ? JUMP_DISTANCE.up[window] : JUMP_DISTANCE.down[window];
    if (n == 0) return -1;
    const auto& ray = RAYS[from][d];
    if (ray[n - 1] == start_) return -1;
    return ray[2 * n - 1];
}

void MoveSearch::setHelper(HoleSet occupied, int start) {
    if (!boardLoaded_ || occupied != occupied_) loadBoard(occupied);
    start_ = start;
    if (start < 0 || start >= board::HOLE_COUNT) {
        helpers_ = {};
        return;
    }
    weight_[start] = 0;
    // Steps: every empty neighbour, reached from the start with no jump.
    const HoleSet steps = NEIGHBOURS[start] & ~occupied;
    forEachHole(steps, [&](int n) {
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
    uint64_t reached[2] = {0, 0};
    reached[start >> 6] |= uint64_t{1} << (start & 63);
    while (head < tail) {
        const int from = queue[head++];
        const auto nextWeight = static_cast<int8_t>(weight_[from] + 1);
        const auto arrive = [&](int to) {
            if (to < 0 || ((reached[to >> 6] >> (to & 63)) & 1)) return;
            reached[to >> 6] |= uint64_t{1} << (to & 63);
            weight_[to] = nextWeight;
            backTrack_[to] = static_cast<int8_t>(from);
            queue[tail++] = static_cast<int8_t>(to);
        };
        // Directions LEFT back to TOP_LEFT, as above.
        arrive(landingOn<5>(lines_, from, start));
        arrive(landingOn<4>(lines_, from, start));
        arrive(landingOn<3>(lines_, from, start));
        arrive(landingOn<2>(lines_, from, start));
        arrive(landingOn<1>(lines_, from, start));
        arrive(landingOn<0>(lines_, from, start));
    }
    reached[start >> 6] &= ~(uint64_t{1} << (start & 63));
    helpers_ = steps | HoleSet{reached[0], reached[1]};
}

int MoveSearch::pathLength(HoleSet occupied, int start, int destination) {
    if (!boardLoaded_ || occupied != occupied_) loadBoard(occupied);
    start_ = -1;
    helpers_ = {};
    if (start < 0 || start >= board::HOLE_COUNT || destination < 0 ||
        destination >= board::HOLE_COUNT || contains(occupied, destination))
        return 0;
    if (contains(NEIGHBOURS[start], destination)) return 2;
    std::array<uint8_t, NO_HOLE + 1> queue;
    int head = 0;
    int tail = 0;
    queue[tail++] = static_cast<uint8_t>(start);
    weight_[start] = 0;
    Reached reached;
    reached.enter(start);
    while (head < tail) {
        const int from = queue[head++];
        const auto nextWeight = static_cast<int8_t>(weight_[from] + 1);
        const auto arrive = [&](int to) {
            const uint64_t fresh = reached.enter(to);
            weight_[fresh ? to : NO_HOLE] = nextWeight;
            queue[tail] = static_cast<uint8_t>(to);
            tail += static_cast<int>(fresh);
        };
        arrive(landingOrNoHole<5>(lines_, from, start));
        arrive(landingOrNoHole<4>(lines_, from, start));
        arrive(landingOrNoHole<3>(lines_, from, start));
        arrive(landingOrNoHole<2>(lines_, from, start));
        arrive(landingOrNoHole<1>(lines_, from, start));
        arrive(landingOrNoHole<0>(lines_, from, start));
        if (reached.has(destination)) return weight_[destination] + 1;
    }
    return 0;
}

bool MoveSearch::jumpsOver(int start, HoleSet group) const {
    // A jump over start joins the holes at distance k on either side of it along one line, the
    // k - 1 holes between each of them and start empty, for k up to half the longest jump.
    constexpr int up[3] = {RIGHT, BOTTOM_RIGHT, BOTTOM_LEFT};
    for (int axis = 0; axis < 3; ++axis) {
        const uint64_t word = lines_[LINES.lineOf[start][axis]];
        const int bit = LINES.bitOf[start][axis];
        // The pad bits on either side of the line stop both counts.
        const int after = __builtin_ctzll(word >> (bit + 1));
        const int before = __builtin_clzll(word << (64 - bit));
        const int reach = std::min({after, before, MAX_RAY / 2});
        const auto& ray = RAYS[start][up[axis]];
        for (int k = 0; k < reach; ++k)
            if (contains(group, ray[k])) return true;
    }
    return false;
}

void MoveSearch::seatDestinations(HoleSet occupied, std::span<const int> pawns,
                                  std::span<HoleSet> out) {
    if (!boardLoaded_ || occupied != occupied_) loadBoard(occupied);
    // The group of every empty hole searched so far (NO_HOLE's slot for a missing landing),
    // and the holes of each group.
    std::array<int8_t, NO_HOLE + 1> groupOf;
    std::array<HoleSet, board::HOLE_COUNT> groups;
    int groupCount = 0;
    Reached grouped;
    const auto groupAt = [&](int first) {
        if (grouped.has(first)) return groups[groupOf[first]];
        const auto id = static_cast<int8_t>(groupCount++);
        const HoleSet before = grouped.holes();
        std::array<uint8_t, NO_HOLE + 1> queue;
        int head = 0;
        int tail = 0;
        queue[tail++] = static_cast<uint8_t>(first);
        grouped.enter(first);
        groupOf[first] = id;
        const auto arrive = [&](int to) {
            const uint64_t fresh = grouped.enter(to);
            groupOf[fresh ? to : NO_HOLE] = id;
            queue[tail] = static_cast<uint8_t>(to);
            tail += static_cast<int>(fresh);
        };
        while (head < tail) {
            const int from = queue[head++];
            // Jumps from an empty hole: no pawn's own hole is barred while the group is found.
            arrive(landingOrNoHole<0>(lines_, from, -1));
            arrive(landingOrNoHole<1>(lines_, from, -1));
            arrive(landingOrNoHole<2>(lines_, from, -1));
            arrive(landingOrNoHole<3>(lines_, from, -1));
            arrive(landingOrNoHole<4>(lines_, from, -1));
            arrive(landingOrNoHole<5>(lines_, from, -1));
        }
        const HoleSet holes = grouped.holes() & ~before;
        groups[id] = holes;
        return holes;
    };
    for (size_t i = 0; i < pawns.size(); ++i) {
        const int start = pawns[i];
        if (start < 0 || start >= board::HOLE_COUNT) {
            out[i] = {};
            continue;
        }
        // The first jumps, gathered without a branch per direction.
        std::array<int, 6> first;
        int firstCount = 0;
        const auto gather = [&](int landing) {
            first[firstCount] = landing;
            firstCount += landing != NO_HOLE;
        };
        gather(landingOrNoHole<0>(lines_, start, start));
        gather(landingOrNoHole<1>(lines_, start, start));
        gather(landingOrNoHole<2>(lines_, start, start));
        gather(landingOrNoHole<3>(lines_, start, start));
        gather(landingOrNoHole<4>(lines_, start, start));
        gather(landingOrNoHole<5>(lines_, start, start));
        HoleSet jumps;
        for (int k = 0; k < firstCount; ++k) jumps |= groupAt(first[k]);
        if (!jumps.empty() && jumpsOver(start, jumps)) {
            setHelper(occupied, start);
            out[i] = helpers_;
            continue;
        }
        out[i] = (NEIGHBOURS[start] & ~occupied) | jumps;
    }
    start_ = -1;
    helpers_ = {};
}

int MoveSearch::findHelperTile(int from, int d) const {
    if (!boardLoaded_ || from < 0 || from >= board::HOLE_COUNT || d < 0 || d >= 6) return -1;
    return landing(from, d);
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
