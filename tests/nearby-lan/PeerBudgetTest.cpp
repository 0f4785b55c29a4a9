// A sender's relay allowance: a whole burst at first, then only what time has refilled; each
// peer's tokens are its own.
#include <gtest/gtest.h>

#include "desktop/nearby/PeerBudget.h"

using namespace desktop;
using namespace std::chrono_literals;

TEST(PeerRateBudget, ABurstThenOnlyWhatTimeRefills) {
    PeerRateBudget budget({{4, 1000}, {2, 100}});
    const auto start = PeerRateBudget::Clock::time_point{} + 1h;
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(budget.charge("flood", 10, start)) << i;
    EXPECT_FALSE(budget.charge("flood", 10, start));
    EXPECT_TRUE(budget.charge("quiet", 10, start));  // another peer's tokens are untouched
    // Half a second refills one message.
    EXPECT_TRUE(budget.charge("flood", 10, start + 500ms));
    EXPECT_FALSE(budget.charge("flood", 10, start + 500ms));
    // Bytes run out as messages do: 1000 bytes at once, 100 more a second.
    EXPECT_TRUE(budget.charge("big", 900, start));
    EXPECT_FALSE(budget.charge("big", 200, start));
    EXPECT_TRUE(budget.charge("big", 200, start + 1s));
    // Refilling stops at a whole burst, however long the peer was quiet.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(budget.charge("flood", 10, start + 1h)) << i;
    EXPECT_FALSE(budget.charge("flood", 10, start + 1h));
    // A forgotten peer starts again with a whole burst.
    budget.forget("flood");
    EXPECT_TRUE(budget.charge("flood", 10, start + 1h));
}
