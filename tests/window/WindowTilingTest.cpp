/*
 * Checks the places tileWindow gives to a number of equal windows: side by side in rows while they
 * fit the screen, cascaded when they do not. tiles() asks for each index in turn, and the tests
 * compare the places with the screen's edges and with one another.
 */
#include <gtest/gtest.h>

#include <vector>

#include "desktop/window/WindowTiling.h"

namespace {

using desktop::TileRect;
using desktop::tileWindow;

std::vector<TileRect> tiles(const TileRect& screen, int width, int height, int count) {
    std::vector<TileRect> placed;
    for (int i = 0; i < count; ++i) placed.push_back(tileWindow(screen, width, height, i, count));
    return placed;
}

// The frame's size is added to each rectangle, because a tile's width and height leave it out. The
// comparisons are strict, so frames that merely touch do not count as overlapping.
bool overlap(const TileRect& a, const TileRect& b) {
    const int fw = desktop::TILE_FRAME_WIDTH, fh = desktop::TILE_FRAME_HEIGHT;
    return a.x < b.x + b.width + fw && b.x < a.x + a.width + fw && a.y < b.y + b.height + fh &&
           b.y < a.y + a.height + fh;
}

TEST(WindowTiling, windowsThatFitGoSideBySideInRowsOnTheScreen) {
    struct Case {
        TileRect screen;
        int width, height, count;
    };
    // On the 1600 wide screen two windows take 1366 pixels and a third would need 2049, so three
    // windows need a second row. The screen at (100, 30) catches places counted from zero instead
    // of from its corner.
    for (const Case& c :
         {Case{{0, 0, 1600, 900}, 683, 384, 3}, Case{{0, 0, 2560, 1400}, 683, 384, 6},
          Case{{100, 30, 1400, 800}, 683, 384, 2}, Case{{0, 0, 800, 600}, 683, 384, 1}}) {
        const std::vector<TileRect> placed = tiles(c.screen, c.width, c.height, c.count);
        for (size_t i = 0; i < placed.size(); ++i) {
            const TileRect& p = placed[i];
            EXPECT_GE(p.x, c.screen.x);
            EXPECT_GE(p.y, c.screen.y);
            EXPECT_LE(p.x + p.width + desktop::TILE_FRAME_WIDTH, c.screen.x + c.screen.width);
            EXPECT_LE(p.y + p.height + desktop::TILE_FRAME_HEIGHT, c.screen.y + c.screen.height);
            for (size_t j = i + 1; j < placed.size(); ++j)
                EXPECT_FALSE(overlap(p, placed[j])) << i << " " << j;
        }
    }
    // Two in a row share it, left first.
    const std::vector<TileRect> two = tiles({0, 0, 1600, 900}, 683, 384, 2);
    EXPECT_LT(two[0].x, two[1].x);
    EXPECT_EQ(two[0].y, two[1].y);
}

TEST(WindowTiling, windowsThatDoNotFitAreCascadedEachAStepFromTheLast) {
    const TileRect screen{0, 0, 1024, 600};
    const std::vector<TileRect> placed = tiles(screen, 683, 384, 6);
    for (size_t i = 0; i < placed.size(); ++i) {
        EXPECT_GE(placed[i].x, 0);
        EXPECT_GE(placed[i].y, 0);
        EXPECT_LT(placed[i].y, screen.height);
        for (size_t j = i + 1; j < placed.size(); ++j)
            EXPECT_TRUE(placed[i].x != placed[j].x || placed[i].y != placed[j].y) << i << " " << j;
    }
    EXPECT_EQ(placed[1].x - placed[0].x, desktop::TILE_CASCADE_STEP);
    EXPECT_EQ(placed[1].y - placed[0].y, desktop::TILE_CASCADE_STEP);
    // A window larger than the screen starts at its corner.
    const TileRect big = tileWindow(screen, 2000, 1200, 1, 2);
    // The index is 1, yet no cascade step is added: the corner holds for later windows too.
    EXPECT_EQ(big.x, 0);
    EXPECT_EQ(big.y, 0);
}

}  // namespace
