#include "bench/rules/BitboardMoves.h"

#include <array>
#include <cstdint>

#include "board/BoardGeometry.h"

namespace bench {
namespace {

__extension__ typedef unsigned __int128 Bits;

// The longest jump passes over a pawn six holes away and lands twelve away.
constexpr int MAX_JUMP_DISTANCE = 6;
constexpr int MAX_SHIFTS = 8;

// Per direction: the holes whose step in it moves them by `by` hole numbers, for each such
// distance.
struct Shifts {
    std::array<Bits, MAX_SHIFTS> from{};
    std::array<int, MAX_SHIFTS> by{};
    int count = 0;
};

constexpr std::array<Shifts, 6> buildShifts() {
    std::array<Shifts, 6> t{};
    for (int d = 0; d < 6; ++d)
        for (int h = 0; h < board::HOLE_COUNT; ++h) {
            const int n = board::stepFrom(h, d);
            if (n < 0) continue;
            int g = 0;
            while (g < t[d].count && t[d].by[g] != n - h) ++g;
            if (g == t[d].count) t[d].by[t[d].count++] = n - h;
            t[d].from[g] |= Bits{1} << h;
        }
    return t;
}

constexpr std::array<Shifts, 6> SHIFTS = buildShifts();

// Every hole of set moved one step in direction D (the holes whose step leaves the board drop
// out).
template <int D>
inline Bits step(Bits set) {
    Bits out = 0;
    for (int g = 0; g < SHIFTS[D].count; ++g) {
        const Bits moving = set & SHIFTS[D].from[g];
        out |= SHIFTS[D].by[g] > 0 ? moving << SHIFTS[D].by[g] : moving >> -SHIFTS[D].by[g];
    }
    return out;
}

// The landings of the jumps in direction D from every hole of frontier: the first pawn met at
// distance n (not the mover's own hole), the n holes after it empty.
template <int D>
inline Bits jumps(Bits frontier, Bits empty, Bits jumpable) {
    Bits landings = 0;
    Bits walk = frontier;  // the holes at distance n, all holes before them empty
    for (int n = 1; n <= MAX_JUMP_DISTANCE && walk != 0; ++n) {
        walk = step<D>(walk);
        Bits landing = walk & jumpable;
        for (int k = 0; k < n && landing != 0; ++k) landing = step<D>(landing) & empty;
        landings |= landing;
        walk &= empty;
    }
    return landings;
}

}  // namespace

rules::HoleSet bitboardDestinations(rules::HoleSet occupied, int start) {
    if (start < 0 || start >= board::HOLE_COUNT) return {};
    const Bits board = (Bits{1} << board::HOLE_COUNT) - 1;
    const Bits taken = (static_cast<Bits>(occupied.high()) << 64) | occupied.low();
    const Bits empty = ~taken & board;
    const Bits self = Bits{1} << start;
    const Bits jumpable = taken & ~self;  // the pawn never jumps over its own hole

    const Bits steps = (step<0>(self) | step<1>(self) | step<2>(self) | step<3>(self) |
                        step<4>(self) | step<5>(self)) &
                       empty;
    // Jump chains breadth first: every hole of the frontier jumps in every direction at once.
    Bits reached = 0;
    Bits frontier = self;
    while (frontier != 0) {
        const Bits next =
            jumps<0>(frontier, empty, jumpable) | jumps<1>(frontier, empty, jumpable) |
            jumps<2>(frontier, empty, jumpable) | jumps<3>(frontier, empty, jumpable) |
            jumps<4>(frontier, empty, jumpable) | jumps<5>(frontier, empty, jumpable);
        frontier = next & ~reached;
        reached |= frontier;
    }
    const Bits all = steps | reached;
    return {static_cast<uint64_t>(all), static_cast<uint64_t>(all >> 64)};
}

}  // namespace bench
