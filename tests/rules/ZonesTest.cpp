/*
 * Checks how holes are placed within the points of the board and how moves between their levels
 * are judged. The higher and lower tests are not opposites: a target outside the point is always
 * higher, while lower needs both holes inside, so a move can be neither. The hole sets must agree
 * with these single-hole tests, since both express the same rule.
 */
#include <gtest/gtest.h>

#include "rules/Zones.h"

namespace {

TEST(Zones, IndexWithinAPointOtherThanTheTargetOrWithinTheTarget) {
    // Seat 0 plays from point 0 towards point 3.
    EXPECT_EQ(rules::isOnStart(0, 3), 0);
    EXPECT_EQ(rules::isOnStart(9, 3), 9);
    // The result is the index within the row and does not tell which point the hole belongs to.
    EXPECT_EQ(rules::isOnStart(34, 3), 2);    // another seat's point counts as a start
    EXPECT_EQ(rules::isOnStart(120, 3), -1);  // the target does not
    EXPECT_EQ(rules::isOnStart(60, 3), -1);
    EXPECT_EQ(rules::isOnFinish(120, 3), 0);
    EXPECT_EQ(rules::isOnFinish(114, 3), 9);
    EXPECT_EQ(rules::isOnFinish(0, 3), -1);
    EXPECT_EQ(rules::isOnFinish(60, 3), -1);
}

TEST(Zones, HigherAndLowerLevels) {
    struct Case {
        int point, pawn, target;
        bool higher, lower;
    };
    // Levels hold 1, 2, 3 and 4 entries of a row, so in point 3 going from 111 at entry 6 to 118
    // at entry 1 leads from level 3 down to level 1.
    const Case cases[] = {
        {0, 1, 4, true, false},    // level 1 to level 2
        {0, 4, 1, false, true},    // level 2 to level 1
        {0, 1, 2, false, false},   // same level
        {0, 1, 60, true, false},   // leaving the point
        {0, 60, 61, true, false},  // outside to outside still counts as higher
        {0, 60, 5, false, false},  // entering the point from outside
        {3, 111, 118, false, true},
        {3, 118, 60, true, false},  // lower is false once a hole lies outside
        {3, 60, 118, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rules::isTargetOnHigherLevel(c.point, c.pawn, c.target), c.higher)
            << c.point << " " << c.pawn << " " << c.target;
        EXPECT_EQ(rules::isTargetOnLowerLevel(c.point, c.pawn, c.target), c.lower)
            << c.point << " " << c.pawn << " " << c.target;
    }
}

TEST(Zones, LevelSetsHoldExactlyTheHolesThePredicatesAccept) {
    // Covers every pair of holes for each point, 6 * 121 * 121 = 87846 in all, including a target
    // equal to the pawn's own hole.
    for (int point = 0; point < 6; ++point)
        for (int pawn = 0; pawn < 121; ++pawn) {
            const rules::HoleSet higher = rules::higherLevelHoles(point, pawn);
            const rules::HoleSet lower = rules::lowerLevelHoles(point, pawn);
            for (int target = 0; target < 121; ++target) {
                ASSERT_EQ(rules::contains(higher, target),
                          rules::isTargetOnHigherLevel(point, pawn, target))
                    << point << " " << pawn << " " << target;
                ASSERT_EQ(rules::contains(lower, target),
                          rules::isTargetOnLowerLevel(point, pawn, target))
                    << point << " " << pawn << " " << target;
            }
        }
}

TEST(Zones, OnLevelReadsEntryRangesOfAPointRow) {
    // Both holes must lie in their ranges of the row: moving one range from 6..10 to 3..6 makes
    // the answer false, and 60, which is in no point, fails even when the ranges span the whole
    // row.
    EXPECT_TRUE(rules::isOnLevel(5, 10, 46, 0, 1, 6, 10));
    EXPECT_FALSE(rules::isOnLevel(5, 10, 46, 0, 1, 3, 6));
    EXPECT_FALSE(rules::isOnLevel(5, 60, 46, 0, 10, 0, 10));
    // Ownership looks only at the ten listed holes: 60 is the last entry, while 9 is absent
    // although it belongs to the seat's start point.
    rules::Pawns pawns = {0, 1, 2, 3, 4, 5, 6, 7, 8, 60};
    EXPECT_TRUE(rules::isOwnedBySelf(60, pawns));
    EXPECT_FALSE(rules::isOwnedBySelf(9, pawns));
}

}  // namespace
