// Built twice: as it is, and without the compiler's 128-bit integer, so that both forms of a
// hole set give the same answers.
#include <gtest/gtest.h>

#include <vector>

#include "rules/HoleSet.h"

namespace {

using rules::HoleSet;

std::vector<int> holesOf(HoleSet s) {
    std::vector<int> out;
    rules::forEachHole(s, [&](int h) { out.push_back(h); });
    return out;
}

TEST(HoleSet, SetOperationsAcrossBothWords) {
    const HoleSet a =
        rules::holeBit(0) | rules::holeBit(63) | rules::holeBit(64) | rules::holeBit(120);
    const HoleSet b = rules::holeBit(63) | rules::holeBit(100);
    EXPECT_EQ(holesOf(a), (std::vector<int>{0, 63, 64, 120}));
    EXPECT_EQ(holesOf(a & b), (std::vector<int>{63}));
    EXPECT_EQ(holesOf(a ^ b), (std::vector<int>{0, 64, 100, 120}));
    EXPECT_EQ(rules::holeCount(a | b), 5);
    EXPECT_TRUE(rules::contains(a, 64));
    EXPECT_FALSE(rules::contains(a, 65));
    EXPECT_TRUE((a & ~a).empty());
    EXPECT_EQ(a.low(), (uint64_t{1} << 63) | 1);
    EXPECT_EQ(a.high(), (uint64_t{1} << 56) | 1);
    EXPECT_EQ(HoleSet(a.low(), a.high()), a);
    HoleSet c;
    c |= rules::holeBit(77);
    c ^= rules::holeBit(77);
    EXPECT_FALSE(static_cast<bool>(c));
}

}  // namespace
