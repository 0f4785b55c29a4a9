// Texture packs in the sprite-frame cache, sprites made from their frames, and how the
// software renderer paints them.
#include <gtest/gtest.h>

#include "engine/LayerColor.h"
#include "engine/SoftwareRenderer.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "tests/engine-visual/VisualFixtures.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

// Writes small texture packs to a temporary resource root, loads them into the shared sprite-frame
// cache and checks the sprites made from them. Plain solid colours make it easy to tell from a
// single pixel which frame was painted. The fixture clears the shared caches and writes two packs
// before each test; a test then loads a pack, creates sprites by frame name, adds them to the
// scene and paints it into an image. Packs must be written or altered before they are loaded,
// since loading reads the picture into the texture cache.
constexpr engine::Rgba RED{255, 0, 0, 255}, GREEN{0, 255, 0, 255}, BLUE{0, 0, 255, 255};

// Holds two packs on disk, Splash and Game, with nothing loaded yet. Tests load what they need, so
// each controls the order, which decides who owns a name found in both packs.
struct SpriteFrames : enginetest::SceneFixture {
    visualtest::ResourceRoot root;
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::shared();

    void SetUp() override {
        enginetest::SceneFixture::SetUp();
        // Both caches outlive a single test, and every test reuses the same pack names, so stale
        // frames or pictures would otherwise be found in place of the new files.
        cache.removeSpriteFrames();
        engine::TextureCache::shared().removeAllTextures();
        // Each entry gives name, x, y, width, height, whether it is stored turned, and its colour.
        // Shared.png appears in both packs at different places and in different colours, so its
        // origin tells which pack a frame came from.
        visualtest::writePack(root.path(), "Splash",
                              {{"Splash/Logo.png", 0, 0, 8, 8, false, RED},
                               {"Shared.png", 8, 0, 4, 4, false, GREEN},
                               {"Turned.png", 0, 8, 4, 2, true, BLUE}});
        visualtest::writePack(root.path(), "Game",
                              {{"ButtonClose1.png", 0, 0, 6, 6, false, BLUE},
                               {"Shared.png", 6, 0, 4, 4, false, RED}});
    }
    void TearDown() override {
        // Frames from this test's packs must not remain in the shared cache for the next test.
        cache.removeSpriteFrames();
        enginetest::SceneFixture::TearDown();
    }

    // Paints the scene at one pixel per design unit on a 100 x 100 screen.
    engine::SoftwareRenderer paint() {
        engine::SoftwareRenderer renderer(100, 100);
        renderer.beginFrame({100, 100});
        scene_->visit(renderer, engine::Transform::identity(), 255, engine::Color3B::white());
        renderer.endFrame();
        return renderer;
    }
};

TEST_F(SpriteFrames, PackFramesMakeSpritesAndUnloadingDropsOnlyThatPack) {
    ASSERT_TRUE(cache.addSpriteFramesWithFile("tpack/Splash.plist"));
    ASSERT_TRUE(cache.addSpriteFramesWithFile("tpack/Game.plist"));
    EXPECT_TRUE(cache.addSpriteFramesWithFile("tpack/Game.plist"));  // loaded already: no-op
    // Three names and two names make four, as Shared.png is counted once.
    EXPECT_EQ(cache.size(), 4u);

    engine::Sprite* logo = engine::Sprite::createWithSpriteFrameName("Splash/Logo.png");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->getContentSize(), engine::Size(8, 8));
    EXPECT_EQ(logo->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(logo->getTexture()->key(), "tpack/Splash.png");
    // The size is that of the upright picture, 4 x 2, although the page stores it turned as 2 x 4.
    EXPECT_EQ(engine::Sprite::createWithSpriteFrameName("Turned.png")->getContentSize(),
              engine::Size(4, 2));

    cache.removeSpriteFramesFromFile("tpack/Splash.plist");
    EXPECT_EQ(cache.getSpriteFrameByName("Splash/Logo.png"), nullptr);
    EXPECT_NE(cache.getSpriteFrameByName("ButtonClose1.png"), nullptr);
    // Both packs had "Shared.png"; the later pack's frame stays.
    ASSERT_NE(cache.getSpriteFrameByName("Shared.png"), nullptr);
    // Origin x 6 is the Game frame; the one from Splash was at 8. Unloading Splash therefore must
    // not remove by name alone.
    EXPECT_EQ(cache.getSpriteFrameByName("Shared.png")->getRect().origin.x, 6);
    // A sprite made before the unload keeps its picture.
    EXPECT_NE(logo->getSpriteFrame(), nullptr);
}

TEST_F(SpriteFrames, ThePackOfAnotherResourceRootIsAnotherPack) {
    ASSERT_TRUE(cache.addSpriteFramesWithFile("tpack/Game.plist"));
    {
        // While this second root exists, the same relative path leads to its files.
        visualtest::ResourceRoot other;
        visualtest::writePack(other.path(), "Game", {{"Other.png", 0, 0, 2, 2, false, RED}});
        // The path was loaded before, yet this must not count as loaded already: the pack belongs
        // to a different root and brings a different frame.
        ASSERT_TRUE(cache.addSpriteFramesWithFile("tpack/Game.plist"));
        ASSERT_NE(cache.getSpriteFrameByName("Other.png"), nullptr);
        EXPECT_EQ(cache.getSpriteFrameByName("Other.png")->getTexture()->image().pixelAt(0, 0),
                  RED);
        // Unloading by the same path removes the pack of the current root; the first root's frames
        // survive, as the check after this block shows.
        cache.removeSpriteFramesFromFile("tpack/Game.plist");
        EXPECT_EQ(cache.getSpriteFrameByName("Other.png"), nullptr);
    }
    EXPECT_NE(cache.getSpriteFrameByName("ButtonClose1.png"), nullptr);
}

TEST_F(SpriteFrames, MissingFramesAndPacksAreLoggedAndGiveNothing) {
    enginetest::LogCapture log;
    EXPECT_EQ(engine::Sprite::createWithSpriteFrameName("TitleGame.png"), nullptr);
    EXPECT_TRUE(log.contains("TitleGame.png"));
    EXPECT_FALSE(cache.addSpriteFramesWithFile("tpack/Nothing.plist"));
    EXPECT_TRUE(log.contains("tpack/Nothing.plist"));
    // A description whose picture is missing adds nothing.
    std::filesystem::remove(root.path() / "tpack" / "Game.png");
    EXPECT_FALSE(cache.addSpriteFramesWithFile("tpack/Game.plist"));
    // A failed load is all or nothing: no frames are left, and the pack is not marked as loaded
    // either.
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_FALSE(cache.isSpriteFramesWithFileLoaded("tpack/Game.plist"));
    EXPECT_EQ(engine::Sprite::create("gfx/none.png"), nullptr);
    EXPECT_TRUE(log.contains("gfx/none.png"));
}

TEST_F(SpriteFrames, SpritesArePaintedWithTransformTintAndOpacity) {
    cache.addSpriteFramesWithFile("tpack/Splash.plist");
    engine::Sprite* logo = engine::Sprite::createWithSpriteFrameName("Splash/Logo.png");
    logo->setPosition(30, 30);
    logo->setScale(2);  // 16 x 16 around (30, 30)
    scene_->addChild(logo);
    engine::Sprite* dim = engine::Sprite::createWithSpriteFrameName("Splash/Logo.png");
    // This sprite stays at its own size, 8 x 8 around (70, 70), well clear of the other one.
    dim->setPosition(70, 70);
    dim->setColor({255, 255, 0});
    dim->setOpacity(128);
    scene_->addChild(dim);

    engine::SoftwareRenderer r = paint();
    EXPECT_EQ(r.pixelAtDesign(30, 30), RED);
    // Doubled in size, the logo covers 22..38 on both axes. (23, 37) is just inside a corner,
    // while x 21 and x 39 are just outside.
    EXPECT_EQ(r.pixelAtDesign(23, 37), RED);
    EXPECT_EQ(r.pixelAtDesign(21, 30), (engine::Rgba{0, 0, 0, 255}));
    EXPECT_EQ(r.pixelAtDesign(39, 30), (engine::Rgba{0, 0, 0, 255}));
    // Half-transparent red (the yellow tint keeps red) over black.
    EXPECT_EQ(r.pixelAtDesign(70, 70), (engine::Rgba{128, 0, 0, 255}));
}

TEST_F(SpriteFrames, TurnedFramesAreShownUpright) {
    // "Turned.png" is 4 x 2, stored turned clockwise as 2 x 4 at (0, 8). Paint the picture's top
    // row red: stored turned, that is the stored column on the right.
    const auto pagePath = root.path() / "tpack" / "Splash.png";
    engine::Image page;
    ASSERT_TRUE(engine::Image::loadPng(pagePath, page));
    // The stored block is 2 wide and 4 high from (0, 8), so x 1 is its right column and y 8..11
    // its full height.
    for (int y = 8; y < 12; ++y) page.setPixel(1, y, RED);
    ASSERT_TRUE(page.savePng(pagePath));
    // Load after the page has been edited; a texture already in the cache would still show the old
    // picture.
    cache.addSpriteFramesWithFile("tpack/Splash.plist");
    engine::Sprite* turned = engine::Sprite::createWithSpriteFrameName("Turned.png");
    // Anchoring at the lower-left corner makes scene positions equal to picture positions times
    // 10.
    turned->setAnchorPoint({0, 0});
    turned->setScale(10);  // 40 x 20 from the origin
    scene_->addChild(turned);

    engine::SoftwareRenderer r = paint();
    // Design y grows upwards, so the red top row covers y 10..20 and the blue row y 0..10.
    EXPECT_EQ(r.pixelAtDesign(5, 15), RED);  // top half
    EXPECT_EQ(r.pixelAtDesign(35, 15), RED);
    EXPECT_EQ(r.pixelAtDesign(5, 5), BLUE);  // bottom half
    EXPECT_EQ(r.pixelAtDesign(35, 5), BLUE);
    EXPECT_EQ(r.pixelAtDesign(45, 5), (engine::Rgba{0, 0, 0, 255}));
}

TEST_F(SpriteFrames, TrimmedFramesKeepTheirPlaceInTheUntrimmedPicture) {
    // A 4 x 4 frame trimmed out of an 8 x 8 picture, its centre 2 right and 2 up of the
    // picture's centre: it is the picture's top-right quarter.
    visualtest::writePack(root.path(), "Trim", {{"Corner.png", 0, 0, 4, 4, false, RED}});
    // Replaces the description that came with the pack, adding the offset and the untrimmed size,
    // and keeps its picture.
    visualtest::writeText(
        root.path() / "tpack" / "Trim.plist",
        "<plist><dict><key>frames</key><dict><key>Corner.png</key><dict>"
        "<key>frame</key><string>{{0,0},{4,4}}</string><key>offset</key><string>{2,2}</string>"
        "<key>rotated</key><false/><key>sourceSize</key><string>{8,8}</string></dict></dict>"
        "<key>metadata</key><dict><key>textureFileName</key><string>Trim.png</string></dict>"
        "</dict></plist>");
    ASSERT_TRUE(cache.addSpriteFramesWithFile("tpack/Trim.plist"));
    engine::Sprite* corner = engine::Sprite::createWithSpriteFrameName("Corner.png");
    // The sprite reports the untrimmed size, so layout does not depend on how much was trimmed.
    EXPECT_EQ(corner->getContentSize(), engine::Size(8, 8));
    corner->setAnchorPoint({0, 0});
    corner->setScale(10);
    scene_->addChild(corner);
    engine::SoftwareRenderer r = paint();
    // The frame's centre is at 4 + 2 = 6 and it is 4 wide, so it spans 4..8, or 40..80 after
    // scaling. (60, 60) is in the middle of that; the other two points fall in the trimmed part,
    // where nothing is painted.
    EXPECT_EQ(r.pixelAtDesign(60, 60), RED);
    EXPECT_EQ(r.pixelAtDesign(20, 20), (engine::Rgba{0, 0, 0, 255}));
    EXPECT_EQ(r.pixelAtDesign(20, 60), (engine::Rgba{0, 0, 0, 255}));
}

TEST_F(SpriteFrames, ColourLayersFillTheirSize) {
    engine::LayerColor* layer = engine::LayerColor::create({0, 100, 200, 255}, 20, 10);
    layer->setPosition(10, 10);
    scene_->addChild(layer);
    // Without a size the layer takes the visible size, and the alpha of its colour becomes its
    // opacity. It is not added to the scene, so it does not darken the pixels below.
    engine::LayerColor* overlay = engine::LayerColor::create({0, 0, 0, 120});
    EXPECT_EQ(overlay->getOpacity(), 120);
    EXPECT_EQ(overlay->getContentSize(), engine::Director::shared().getVisibleSize());

    engine::SoftwareRenderer r = paint();
    // The layer reaches from its position, not around it: x 10..30 and y 10..20. The first two
    // points are near opposite corners, and x 31 is just past the right edge.
    EXPECT_EQ(r.pixelAtDesign(11, 11), (engine::Rgba{0, 100, 200, 255}));
    EXPECT_EQ(r.pixelAtDesign(29, 19), (engine::Rgba{0, 100, 200, 255}));
    EXPECT_EQ(r.pixelAtDesign(31, 11), (engine::Rgba{0, 0, 0, 255}));
}

}  // namespace
