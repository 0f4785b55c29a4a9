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

// NO_HOLE's bit: set in every set of holes already reached, so that a missing landing never
// counts as a new one.
constexpr HoleSet NO_HOLE_BIT = holeBit(NO_HOLE);

// Each hole's bit, NO_HOLE's included: one load instead of a shift across two words.
constexpr std::array<HoleSet, NO_HOLE + 1> buildHoleBits() {
    std::array<HoleSet, NO_HOLE + 1> t{};
    for (int h = 0; h <= NO_HOLE; ++h) t[h] = holeBit(h);
    return t;
}

constexpr std::array<HoleSet, NO_HOLE + 1> HOLE_BITS = buildHoleBits();

// The landings of the jumps from `from` in all six directions on `lines` (never over start),
// as a set; NO_HOLE_BIT stands for the directions without one. The six are independent, and so
// are the bits made of them.
[[gnu::always_inline]] inline HoleSet jumpsFrom(
    const std::array<uint64_t, MoveSearch::LINE_WORDS>& lines, int from, int start) {
    return (HOLE_BITS[landingOrNoHole<0>(lines, from, start)] |
            HOLE_BITS[landingOrNoHole<1>(lines, from, start)]) |
           (HOLE_BITS[landingOrNoHole<2>(lines, from, start)] |
            HOLE_BITS[landingOrNoHole<3>(lines, from, start)]) |
           (HOLE_BITS[landingOrNoHole<4>(lines, from, start)] |
            HOLE_BITS[landingOrNoHole<5>(lines, from, start)]);
}

// The lowest hole of a set that is not empty.
inline int lowestHole(HoleSet set) {
    return set.low() != 0 ? __builtin_ctzll(set.low()) : 64 + __builtin_ctzll(set.high());
}

// Every hole that jump chains from the holes of `first` reach on `lines` without jumping over
// start, `first` included. Only which holes, not in what order, so the walk takes the holes
// still to be walked from as a set.
inline HoleSet reachedByJumps(const std::array<uint64_t, MoveSearch::LINE_WORDS>& lines,
                              HoleSet first, int start) {
    HoleSet reached = first | NO_HOLE_BIT;
    HoleSet pending = first;
    while (!pending.empty()) {
        const int from = lowestHole(pending);
        pending ^= holeBit(from);
        const HoleSet fresh = jumpsFrom(lines, from, start) & ~reached;
        reached |= fresh;
        pending |= fresh;
    }
    return reached & ~NO_HOLE_BIT;
}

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
    // Level by level: the holes first reached by the k-th jump.
    HoleSet reached = holeBit(start) | NO_HOLE_BIT;
    HoleSet level = holeBit(start);
    for (int jumps = 1; !level.empty(); ++jumps) {
        HoleSet next;
        forEachHole(level, [&](int from) { next |= jumpsFrom(lines_, from, start); });
        level = next & ~reached;
        if (contains(level, destination)) return jumps + 1;
        reached |= level;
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
    // The groups found so far on this board.
    std::array<HoleSet, board::HOLE_COUNT> groups;
    int groupCount = 0;
    for (size_t i = 0; i < pawns.size(); ++i) {
        const int start = pawns[i];
        if (start < 0 || start >= board::HOLE_COUNT) {
            out[i] = {};
            continue;
        }
        // A pawn never jumps over itself: its first jumps are the board's jumps from its hole.
        const HoleSet first = jumpsFrom(lines_, start, -1) & ~NO_HOLE_BIT;
        HoleSet jumps;
        for (int g = 0; g < groupCount; ++g)
            if (!(groups[g] & first).empty()) jumps |= groups[g];
        // Jumps from an empty hole: no pawn's own hole is barred while a group is found.
        for (HoleSet left = first & ~jumps; !left.empty(); left = left & ~jumps) {
            const HoleSet group = reachedByJumps(lines_, holeBit(lowestHole(left)), -1);
            groups[groupCount++] = group;
            jumps |= group;
        }
        if (!jumps.empty() && jumpsOver(start, jumps)) jumps = reachedByJumps(lines_, first, start);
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
