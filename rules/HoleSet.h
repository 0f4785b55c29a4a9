#pragma once
// A set of holes as one 128-bit word: bit h stands for hole h (0..120).
#include <cstdint>

namespace rules {

__extension__ typedef unsigned __int128 HoleSet;

constexpr HoleSet holeBit(int hole) {
    return HoleSet{1} << hole;
}
constexpr bool contains(HoleSet set, int hole) {
    return ((set >> hole) & 1) != 0;
}

inline int lowestHole(HoleSet set) {
    const auto low = static_cast<uint64_t>(set);
    if (low != 0) return __builtin_ctzll(low);
    return 64 + __builtin_ctzll(static_cast<uint64_t>(set >> 64));
}

inline int highestHole(HoleSet set) {
    const auto high = static_cast<uint64_t>(set >> 64);
    if (high != 0) return 127 - __builtin_clzll(high);
    return 63 - __builtin_clzll(static_cast<uint64_t>(set));
}

inline int holeCount(HoleSet set) {
    return __builtin_popcountll(static_cast<uint64_t>(set)) +
           __builtin_popcountll(static_cast<uint64_t>(set >> 64));
}

// Calls f(hole) for every hole of the set in ascending order.
template <typename F>
inline void forEachHole(HoleSet set, F&& f) {
    auto low = static_cast<uint64_t>(set);
    while (low != 0) {
        f(__builtin_ctzll(low));
        low &= low - 1;
    }
    auto high = static_cast<uint64_t>(set >> 64);
    while (high != 0) {
        f(64 + __builtin_ctzll(high));
        high &= high - 1;
    }
}

}  // namespace rules
