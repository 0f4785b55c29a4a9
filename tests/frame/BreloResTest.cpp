// Pictures from texture packs or loose files, and the standard push button's pressed look.
#include <gtest/gtest.h>

#include "engine/AutoreleasePool.h"
#include "engine/Color.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "frame/BreloRes.h"
#include "tests/engine-visual/VisualFixtures.h"

namespace {

// Writes small packs to a temporary folder for each test. The frame cache and the picture mode are
// shared by the whole process, so both are reset on either side of a test.
class Pictures : public ::testing::Test {
  protected:
    void SetUp() override {
        // Frames left by an earlier test would let a sprite be made without its pack and spoil the
        // checks for nullptr.
        engine::SpriteFrameCache::shared().removeSpriteFrames();
        BreloRes::mode = BreloRes::MODE_PACKS;
        visualtest::writePack(root.path(), "SceneSplash",
                              {{"LogoPindo.png", 0, 0, 8, 8, false, {255, 0, 0, 255}}});
        // The button starts at y 10, just below the title's 10 rows, so the two pictures do not
        // overlap in the sheet.
        visualtest::writePack(root.path(), "HalmaNuvi-0",
                              {{"TitleGame.png", 0, 0, 20, 10, false, {0, 255, 0, 255}},
                               {"ButtonClose1.png", 0, 10, 10, 10, false, {0, 0, 255, 255}}});
        visualtest::writePack(root.path(), "HalmaNuvi-1",
                              {{"ButtonLoadGame0.png", 0, 0, 10, 10, false, {9, 9, 9, 255}}});
    }
    void TearDown() override {
        // No app loop runs in this fixture to empty the pool, so it is done by hand.
        engine::AutoreleasePool::shared().drain();  // the sprites the test made
        engine::SpriteFrameCache::shared().removeSpriteFrames();
        BreloRes::mode = BreloRes::MODE_PACKS;
    }
    visualtest::ResourceRoot root;
};

TEST_F(Pictures, framesComeFromLoadedPacksOnly) {
    enginetest::LogCapture log;
    // The pack is already on disk, but that is not enough: its frames count only after
    // loadTexturePack.
    EXPECT_EQ(BreloRes::createSprite("TitleGame.png"), nullptr);
    BreloRes::loadTexturePack("HalmaNuvi-0");
    engine::Sprite* title = BreloRes::createSprite("TitleGame.png");
    ASSERT_NE(title, nullptr);
    // This compares pointers, so the sprite must use the cached frame itself and not an equal one.
    EXPECT_EQ(title->getSpriteFrame(),
              engine::SpriteFrameCache::shared().getSpriteFrameByName("TitleGame.png"));
    EXPECT_EQ(title->getContentSize(), engine::Size(20, 10));
}

TEST_F(Pictures, unloadingTheSplashPackKeepsTheGamePacks) {
    for (const char* pack : {"SceneSplash", "HalmaNuvi-0", "HalmaNuvi-1"}) {
        BreloRes::loadTexturePack(pack);
    }
    // Unloading must drop just the frames that this pack brought in. Clearing the whole cache
    // would make the two later sprites nullptr.
    BreloRes::unloadTexturePack("SceneSplash");
    enginetest::LogCapture log;
    EXPECT_EQ(BreloRes::createSprite("LogoPindo.png"), nullptr);
    EXPECT_NE(BreloRes::createSprite("TitleGame.png"), nullptr);
    EXPECT_NE(BreloRes::createSprite("ButtonLoadGame0.png"), nullptr);
}

TEST_F(Pictures, fileModeReadsUnderGfxAndLeavesTheCacheAlone) {
    std::filesystem::create_directories(root.path() / "gfx");
    // The 6 x 4 size differs from that of each packed picture, so the size check below tells where
    // the sprite came from.
    engine::Image(6, 4).savePng(root.path() / "gfx" / "Loose.png");
    BreloRes::mode = BreloRes::MODE_FILES;
    // The pack exists and would load in the other mode. Here the call must add nothing, hence the
    // cache size of 0.
    BreloRes::loadTexturePack("HalmaNuvi-0");
    EXPECT_EQ(engine::SpriteFrameCache::shared().size(), 0u);
    engine::Sprite* loose = BreloRes::createSprite("Loose.png");
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->getContentSize(), engine::Size(6, 4));
}

// The pressed picture shrinks from 10 x 10 to 9 x 9, and the alignment decides which point stays
// put while it does.
TEST_F(Pictures, pressedPictureIsNinetyPercentGreyAndKeepsTheAlignedPoint) {
    BreloRes::loadTexturePack("HalmaNuvi-0");
    struct Case {
        int32_t alignment;
        engine::Vec2 fixedPoint;  // in the normal picture's 10 x 10 outline
    };
    // For 0 the centre stays, so the pressed box starts at 0.5 and 0.5 + 5 * 0.9 = 5. For 2 the
    // top right corner stays: the box starts at 1 and 1 + 10 * 0.9 = 10. The unlisted -1 acts like
    // 8 and keeps the origin.
    const Case cases[] = {
        {0, {5, 5}},  {1, {5, 10}}, {2, {10, 10}}, {3, {0, 10}}, {4, {0, 5}},
        {5, {10, 5}}, {6, {10, 0}}, {7, {5, 0}},   {8, {0, 0}},  {-1, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        engine::MenuItemSprite* button = BreloRes::createButton(
            "ButtonClose1.png", [](engine::Ref*) {}, c.alignment, 0);
        ASSERT_NE(button, nullptr);
        engine::Node* pressed = button->getSelectedImage();
        ASSERT_NE(pressed, nullptr);
        EXPECT_FLOAT_EQ(pressed->getScale(), 0.9f);
        EXPECT_EQ(pressed->getColor(), engine::Color3B::gray());
        // The button's own size must not follow the smaller pressed picture.
        EXPECT_EQ(button->getContentSize(), engine::Size(10, 10));
        // The fixed point of the outline maps to the same place in the pressed picture.
        const engine::Rect box = pressed->getBoundingBox();
        const engine::Vec2 moved{box.origin.x + c.fixedPoint.x * 0.9f,
                                 box.origin.y + c.fixedPoint.y * 0.9f};
        EXPECT_NEAR(moved.x, c.fixedPoint.x, 1e-4);
        EXPECT_NEAR(moved.y, c.fixedPoint.y, 1e-4);
    }
}

TEST_F(Pictures, twoPictureButtonShowsItsDisabledPicture) {
    BreloRes::loadTexturePack("HalmaNuvi-0");
    BreloRes::loadTexturePack("HalmaNuvi-1");
    int pressed = 0;
    engine::MenuItemSprite* button = BreloRes::createButton(
        "ButtonClose1.png", "ButtonLoadGame0.png", [&](engine::Ref*) { ++pressed; }, 0, 0);
    ASSERT_NE(button, nullptr);
    auto* disabled = dynamic_cast<engine::Sprite*>(button->getDisabledImage());
    ASSERT_NE(disabled, nullptr);
    EXPECT_EQ(disabled->getSpriteFrame(),
              engine::SpriteFrameCache::shared().getSpriteFrameByName("ButtonLoadGame0.png"));
    // Runs the callback directly, without a touch.
    button->activate();
    EXPECT_EQ(pressed, 1);

    enginetest::LogCapture log;
    // One missing picture is enough to get no button, whether it is the normal or the disabled
    // one.
    EXPECT_EQ(BreloRes::createButton(
                  "Nope.png", [](engine::Ref*) {}, 0, 0),
              nullptr);
    EXPECT_EQ(BreloRes::createButton(
                  "ButtonClose1.png", "Nope.png", [](engine::Ref*) {}, 0, 0),
              nullptr);
}

}  // namespace
