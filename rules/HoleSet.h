/*
 * Set algebra on holes by value, in a few word operations and without allocation. Single holes
 * enter through holeBit, are combined with the operators, and come out through contains, holeCount
 * or forEachHole. The last two read the set only through low() and high(), so they work the same
 * with either storage. No function checks its hole number, so callers must rule out -1 and other
 * off-board values first.
 */
#pragma once
// A set of holes: bit h stands for hole h (0..120). Held as one 128-bit integer where the
// compiler has one (64-bit targets), else as two 64-bit words; both give the same operations.
#include <cstdint>

namespace rules {

class HoleSet {
  public:
    constexpr HoleSet() = default;
    constexpr HoleSet(uint64_t low, uint64_t high)
#ifdef __SIZEOF_INT128__
        : bits_((static_cast<Wide>(high) << 64) | low){}
#else
        : low_(low), high_(high) {
    }
#endif

          // Holes 0..63 and 64..120.
          constexpr uint64_t low() const {
#ifdef __SIZEOF_INT128__
        return static_cast<uint64_t>(bits_);
#else
        return low_;
#endif
    }
    constexpr uint64_t high() const {
#ifdef __SIZEOF_INT128__
        return static_cast<uint64_t>(bits_ >> 64);
#else
        return high_;
#endif
    }

    constexpr bool empty() const {
#ifdef __SIZEOF_INT128__
        return bits_ == 0;
#else
        return (low_ | high_) == 0;
#endif
    }
    constexpr explicit operator bool() const {
        return !empty();
    }

#ifdef __SIZEOF_INT128__
    friend constexpr HoleSet operator|(HoleSet a, HoleSet b) {
        return HoleSet(a.bits_ | b.bits_);
    }
    friend constexpr HoleSet operator&(HoleSet a, HoleSet b) {
        return HoleSet(a.bits_ & b.bits_);
    }
    friend constexpr HoleSet operator^(HoleSet a, HoleSet b) {
        return HoleSet(a.bits_ ^ b.bits_);
    }
    // Also sets bits 121 to 127, which stand for no hole. Intersect the result with a set of real
    // holes before counting or walking it, as in NEIGHBOURS[start] & ~occupied.
    friend constexpr HoleSet operator~(HoleSet a) {
        return HoleSet(~a.bits_);
    }
    friend constexpr bool operator==(HoleSet a, HoleSet b) {
        return a.bits_ == b.bits_;
    }
    constexpr bool has(int hole) const {
        return ((bits_ >> hole) & 1) != 0;
    }
    static constexpr HoleSet of(int hole) {
        return HoleSet(Wide{1} << hole);
    }
#else
    friend constexpr HoleSet operator|(HoleSet a, HoleSet b) {
        return {a.low_ | b.low_, a.high_ | b.high_};
    }
    friend constexpr HoleSet operator&(HoleSet a, HoleSet b) {
        return {a.low_ & b.low_, a.high_ & b.high_};
    }
    friend constexpr HoleSet operator^(HoleSet a, HoleSet b) {
        return {a.low_ ^ b.low_, a.high_ ^ b.high_};
    }
    friend constexpr HoleSet operator~(HoleSet a) {
        return {~a.low_, ~a.high_};
    }
    friend constexpr bool operator==(HoleSet a, HoleSet b) {
        return a.low_ == b.low_ && a.high_ == b.high_;
    }
    constexpr bool has(int hole) const {
        // The mask turns a hole of the high word into its bit there: hole 70 reads bit 6 of high_.
        return (((hole < 64 ? low_ : high_) >> (hole & 63)) & 1) != 0;
    }
    static constexpr HoleSet of(int hole) {
        // The branch keeps the shift count below 64, since a larger one is undefined on a 64-bit
        // word.
        return hole < 64 ? HoleSet{uint64_t{1} << hole, 0} : HoleSet{0, uint64_t{1} << (hole - 64)};
    }
#endif
    constexpr HoleSet& operator|=(HoleSet b) {
        return *this = *this | b;
    }
    constexpr HoleSet& operator&=(HoleSet b) {
        return *this = *this & b;
    }
    constexpr HoleSet& operator^=(HoleSet b) {
        return *this = *this ^ b;
    }

  private:
#ifdef __SIZEOF_INT128__
    __extension__ typedef unsigned __int128 Wide;
    // Private and explicit, so a plain integer such as a hole number can't silently become a set.
    constexpr explicit HoleSet(Wide bits) : bits_(bits) {}
    Wide bits_ = 0;
#else
    uint64_t low_ = 0;
    uint64_t high_ = 0;
#endif
};

constexpr HoleSet holeBit(int hole) {
    return HoleSet::of(hole);
}
constexpr bool contains(HoleSet set, int hole) {
    return set.has(hole);
}

inline int holeCount(HoleSet set) {
    return __builtin_popcountll(set.low()) + __builtin_popcountll(set.high());
}

// Calls f(hole) for every hole of the set in ascending order.
template <typename F>
inline void forEachHole(HoleSet set, F&& f) {
    // w &= w - 1 clears the lowest set bit: 0b10100 yields holes 2 and 4, then stops. The loop
    // test keeps zero away from __builtin_ctzll, which is undefined for it. The set is a copy, so
    // f may change the original during the walk.
    for (uint64_t w = set.low(); w != 0; w &= w - 1) f(__builtin_ctzll(w));
    for (uint64_t w = set.high(); w != 0; w &= w - 1) f(64 + __builtin_ctzll(w));
}

}  // namespace rules
