/*
 * Checks the fixed board tables of NuviTile against the geometry of a six-pointed star and against
 * sample values. The tests read the tables directly and create no tiles. The neighbour table is
 * indexed by hole and then direction, with a negative entry where there is no hole. The triangle
 * test for the star points relies on that table, so when both fail, look at the neighbour tests
 * first.
 */
#include <gtest/gtest.h>

#include <set>

#include "board/NuviTile.h"

namespace {

TEST(NeighbourTable, EveryRelationIsSymmetric) {
    for (int a = 0; a < NuviTile::jmlTile; ++a)
        for (int d = 0; d < 6; ++d) {
            const int b = NuviTile::nn[a][d];
            if (b < 0) continue;
            // Stops the test here, because b is used as an index on the next line.
            ASSERT_LT(b, NuviTile::jmlTile);
            // Opposite directions are three apart. Hole 0 has hole 2 in direction 3, so hole 2
            // must have hole 0 in direction (3 + 3) % 6 = 0.
            EXPECT_EQ(NuviTile::nn[b][(d + 3) % 6], a) << "hole " << a << " direction " << d;
        }
}

TEST(NeighbourTable, MatchesTheSampleRows) {
    struct Row {
        int hole;
        std::array<int32_t, 6> neighbours;
    };
    const Row rows[] = {
        {0, {-1, -1, -1, 2, 1, -1}},    {4, {1, 2, 5, 8, 7, 3}},
        {10, {-1, -1, 11, 23, -1, -1}}, {60, {50, 51, 61, 70, 69, 59}},
        {64, {54, 55, -1, 74, 73, 63}}, {120, {118, 119, -1, -1, -1, -1}},
    };
    for (const Row& r : rows) EXPECT_EQ(NuviTile::nn[r.hole], r.neighbours) << "hole " << r.hole;
}

TEST(NeighbourTable, TipsHaveTwoNeighboursAndTheCentreSix) {
    auto count = [](int hole) {
        int c = 0;
        for (int d = 0; d < 6; ++d) c += NuviTile::nn[hole][d] >= 0;
        return c;
    };
    for (int tip : {0, 22, 110, 120, 98, 10}) EXPECT_EQ(count(tip), 2) << "tip " << tip;
    EXPECT_EQ(count(board::CENTRE_HOLE), 6);
    // 65 follows 64 in numbering but starts the next row.
    EXPECT_EQ(NuviTile::nn[64][RIGHT], -1);
}

TEST(StarPoints, SixtyDistinctHolesAroundAHexagonOfSixtyOne) {
    std::set<int> inPoints;
    for (int p = 0; p < 6; ++p)
        for (int i = 0; i < 10; ++i) inPoints.insert(NuviTile::idPosStart[p][i]);
    // The set drops repeated holes, so a size of 60 means that no hole belongs to two points or is
    // listed twice in one.
    EXPECT_EQ(inPoints.size(), 60u);

    std::array<int, board::ROW_COUNT> hexagonPerRow{};
    for (int h = 0; h < NuviTile::jmlTile; ++h)
        if (!inPoints.count(h)) ++hexagonPerRow[board::rowOf(h)];
    // The holes outside the points, counted row by row; the numbers add up to 61.
    const std::array<int, board::ROW_COUNT> expected = {0, 0, 0, 0, 5, 6, 7, 8, 9,
                                                        8, 7, 6, 5, 0, 0, 0, 0};
    EXPECT_EQ(hexagonPerRow, expected);
}

TEST(StarPoints, EachPointIsATriangleWithItsTipFirst) {
    // Levels 0..3 hold 1, 2, 3 and 4 holes; each hole of a level touches the level below.
    const int levelStart[] = {0, 1, 3, 6, 10};
    for (int p = 0; p < 6; ++p) {
        const int tip = NuviTile::idPosStart[p][0];
        int neighbours = 0;
        for (int d = 0; d < 6; ++d) neighbours += NuviTile::nn[tip][d] >= 0;
        EXPECT_EQ(neighbours, 2) << "point " << p;
        for (int level = 1; level < 4; ++level)
            for (int i = levelStart[level]; i < levelStart[level + 1]; ++i) {
                // One contact is enough. Indices 1 and 2, for example, must each have the tip at
                // index 0 among their neighbours.
                bool touchesBelow = false;
                for (int d = 0; d < 6; ++d)
                    for (int j = levelStart[level - 1]; j < levelStart[level]; ++j)
                        touchesBelow |= NuviTile::nn[NuviTile::idPosStart[p][i]][d] ==
                                        NuviTile::idPosStart[p][j];
                EXPECT_TRUE(touchesBelow) << "point " << p << " index " << i;
            }
    }
}

TEST(HolePositions, RowsAndTheirRaisedMiddleHoles) {
    struct Sample {
        int hole;
        float x, y;
    };
    // Exact values, with y falling as the hole numbers rise. In one row, holes 10 and 18 lie at
    // 551 while 15 and 17 lie at 553, so a row cannot be checked with a single y.
    const Sample samples[] = {{0, 682, 721},  {2, 706, 679},   {10, 392, 551},  {15, 634, 553},
                              {17, 730, 553}, {18, 780, 551},  {40, 682, 469},  {60, 683, 383},
                              {80, 682, 301}, {105, 730, 218}, {110, 974, 216}, {120, 682, 50}};
    for (const Sample& s : samples) {
        EXPECT_EQ(NuviTile::tPos[s.hole].x, s.x) << "hole " << s.hole;
        EXPECT_EQ(NuviTile::tPos[s.hole].y, s.y) << "hole " << s.hole;
    }
    // Every row runs left to right.
    for (int h = 1; h < NuviTile::jmlTile; ++h)
        if (board::rowOf(h) == board::rowOf(h - 1)) {
            EXPECT_LT(NuviTile::tPos[h - 1].x, NuviTile::tPos[h].x) << "hole " << h;
        }
}

}  // namespace
