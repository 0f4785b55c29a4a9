/*
 * Checks the random generator through its public draws: equal seeds must give equal streams,
 * integer draws must fill an inclusive range evenly, and unit draws must stay at or above 0 and
 * below 1. The tests seed their generators with fixed numbers, so results repeat from run to run
 * and the statistical limits do not fail now and then by chance.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/Random.h"

namespace {

using engine::Random;

TEST(Random, sameSeedSameDraws) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        uint32_t x = a.next();
        EXPECT_EQ(x, b.next());
        differs |= x != c.next();
    }
    EXPECT_TRUE(differs);
    a.seed(7);
    b.seed(7);
    EXPECT_EQ(a.intInRange(100, 999), b.intInRange(100, 999));
}

TEST(Random, integersCoverTheInclusiveRangeEvenly) {
    // The pair {9, 4} has its bounds the wrong way round and must act as 4..9; {5, 5} must yield
    // just 5.
    const struct {
        int32_t low, high;
    } cases[] = {{0, 1}, {1, 2}, {100, 999}, {-3, 3}, {5, 5}, {9, 4}};
    Random random(2024);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.low) + ".." + std::to_string(c.high));
        const int32_t low = std::min(c.low, c.high), high = std::max(c.low, c.high);
        const int buckets = high - low + 1;
        // Two hundred draws per value: 1..2 makes 400 draws, and each count must lie between 101
        // and 299.
        const int draws = buckets * 200;
        std::map<int32_t, int> seen;
        for (int i = 0; i < draws; ++i) {
            int32_t v = random.intInRange(c.low, c.high);
            ASSERT_GE(v, low);
            ASSERT_LE(v, high);
            ++seen[v];
        }
        EXPECT_EQ(static_cast<int>(seen.size()), buckets);
        for (const auto& [value, count] : seen) {
            EXPECT_GT(count, 200 / 2) << value;  // far looser than chance allows at this seed
            EXPECT_LT(count, 200 * 3 / 2) << value;
        }
    }
}

TEST(Random, extremeBoundsStayInRange) {
    Random random(1);
    for (int i = 0; i < 1000; ++i) {
        int32_t v = random.intInRange(INT32_MAX - 1, INT32_MAX);
        EXPECT_GE(v, INT32_MAX - 1);
        v = random.intInRange(INT32_MIN, INT32_MIN + 2);
        EXPECT_LE(v, INT32_MIN + 2);
        // The span is 2^32 values, one more than a uint32_t can hold.
        random.intInRange(INT32_MIN, INT32_MAX);  // the whole range must not hang or trap
    }
}

TEST(Random, unitIsInTheHalfOpenInterval) {
    Random random(99);
    float lowest = 1, highest = 0, sum = 0;
    const int draws = 100000;
    for (int i = 0; i < draws; ++i) {
        float u = random.unit();
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
        lowest = std::min(lowest, u);
        highest = std::max(highest, u);
        sum += u;
    }
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
    EXPECT_NEAR(sum / draws, 0.5f, 0.01f);
}

}  // namespace
