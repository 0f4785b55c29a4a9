/*
 * Checks a single tile apart from the board: its starting values, the marker that follows its
 * state, and its neighbour links. Changes of the marker leave the tile through a hook shared by
 * all tiles, which the fixture points at a recorder. SetUp empties the record before each test and
 * TearDown removes the hook, so tests do not affect one another.
 */
#include <gtest/gtest.h>

#include <vector>

#include "board/NuviTile.h"

namespace {

// Stand-in for the engine's sprites: the hook records what it was asked to show.
std::vector<std::pair<engine::Sprite*, bool>> shownCalls;
void recordShown(engine::Sprite* helper, bool shown) {
    shownCalls.push_back({helper, shown});
}

class NuviTileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        shownCalls.clear();
        NuviTile::setHelperVisibilityHook(recordShown);
    }
    void TearDown() override { NuviTile::setHelperVisibilityHook(nullptr); }
};

TEST_F(NuviTileTest, StartsEmptyAndIdle) {
    const NuviTile tile = NuviTile::create(7, {1.0f, 2.0f});
    EXPECT_EQ(tile.getState(), TILE_EMPTY);
    EXPECT_EQ(tile.getIdx(), 7);
    EXPECT_EQ(tile.getWeight(), 0);
    EXPECT_EQ(tile.getBackTrack(), nullptr);
    for (int d = 0; d < 6; ++d) EXPECT_EQ(tile.getNeighbour(d), nullptr);
    EXPECT_EQ(tile.getPosition().x, 1.0f);
    EXPECT_EQ(NuviTile().getIdx(), -1);
}

TEST_F(NuviTileTest, StateDecidesTheMarkerAndUnknownStatesLeaveIt) {
    NuviTile tile(3);
    // A made-up address that must not be dereferenced. It works because the recorder only stores
    // the pointer and the test only compares it.
    auto* helper = reinterpret_cast<engine::Sprite*>(0x10);
    tile.attachSprites(nullptr, helper);

    tile.changeState(TILE_HELPER);
    EXPECT_TRUE(tile.isHelperShown());
    tile.changeState(1111);
    // The unknown number is stored as the state even though the marker stays as TILE_HELPER left
    // it.
    EXPECT_EQ(static_cast<int>(tile.getState()), 1111);
    EXPECT_TRUE(tile.isHelperShown());
    tile.changeState(TILE_PAWN);
    EXPECT_FALSE(tile.isHelperShown());
    tile.setHelperEnabled(true);
    // Enabling the marker by hand leaves the state alone, and the next change of state decides the
    // marker again.
    EXPECT_EQ(tile.getState(), TILE_PAWN);
    tile.changeState(TILE_EMPTY);
    EXPECT_FALSE(tile.isHelperShown());

    ASSERT_FALSE(shownCalls.empty());
    EXPECT_EQ(shownCalls.back().first, helper);
    EXPECT_FALSE(shownCalls.back().second);
}

TEST_F(NuviTileTest, SettingANeighbourBeyondTheSixDirectionsIsIgnored) {
    NuviTile a(0), b(1);
    a.setNeighbour(BOTTOM_LEFT, &b);
    a.setNeighbour(6, &b);
    a.setNeighbour(-1, &b);
    EXPECT_EQ(a.getNeighbour(BOTTOM_LEFT), &b);
    EXPECT_EQ(a.getNeighbour(6), nullptr);
}

}  // namespace
