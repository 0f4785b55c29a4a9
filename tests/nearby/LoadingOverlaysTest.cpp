// The two wait overlays: what they hold, that only one exists at a time, and the spinner's steps.
#include "app/GlobalVar.h"
#include "engine/FileUtils.h"
#include "engine/LayerColor.h"
#include "engine/SpriteFrameCache.h"
#include "frame/BreloRes.h"
#include "state/CustomVar.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using C = CustomVar;

// The window size and the resource root are process-wide settings, so the fixture saves both
// before it changes them and puts them back for later tests.
class LoadingOverlaysTest : public enginetest::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        previousRoot = engine::FileUtils::resourceRoot();
        // The old root is read before this line replaces it, and the texture pack is loaded after
        // it so that the lookup goes to the game's own resources.
        engine::FileUtils::setResourceRoot(HALMA_RESOURCE_DIR);
        BreloRes::loadTexturePack("HalmaNuvi-0");
        previousWin = GlobalVar::winSize;
        // The expected spinner positions follow from this size, so changing it means changing them
        // too.
        GlobalVar::winSize = {1366, 768};
        screen = addNode();
    }
    void TearDown() override {
        GlobalVar::winSize = previousWin;
        engine::SpriteFrameCache::shared().removeSpriteFrames();
        engine::FileUtils::setResourceRoot(previousRoot);
        SceneFixture::TearDown();
    }
    // Takes the overlay's first child for the spinner and gives null when there are no children,
    // so that a test can assert on it; the overlay itself must not be null.
    static engine::Node* spinnerOf(engine::Node* overlay) {
        return overlay->getChildren().empty() ? nullptr : overlay->getChildren().front();
    }

    std::filesystem::path previousRoot;
    engine::Size previousWin;
    engine::Node* screen = nullptr;
};

TEST_F(LoadingOverlaysTest, theLayerDarkensTheScreenWithASpinnerInTheMiddle) {
    C::addLoadingLayer(screen);
    auto* overlay = dynamic_cast<engine::LayerColor*>(screen->getChildByName("layerLoading"));
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getLocalZOrder(), 999);
    EXPECT_EQ(overlay->getOpacity(), 150);
    EXPECT_EQ(overlay->getColor(), (engine::Color3B{0, 0, 0}));
    engine::Node* spinner = spinnerOf(overlay);
    ASSERT_NE(spinner, nullptr);
    // Half of 1366 by 768, the centre of the screen.
    EXPECT_EQ(spinner->getPosition(), (engine::Vec2{683, 384}));
    EXPECT_FLOAT_EQ(spinner->getScale(), 1.0f);

    C::removeLoadingLayer(screen);
    EXPECT_EQ(screen->getChildByName("layerLoading"), nullptr);
    C::removeLoadingLayer(screen);  // nothing left to remove
}

TEST_F(LoadingOverlaysTest, theIconIsASmallSpinnerAtTheBottomRight) {
    C::addLoadingIcon(screen);
    auto* overlay = dynamic_cast<engine::LayerColor*>(screen->getChildByName("iconLoading"));
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getLocalZOrder(), 999);
    EXPECT_EQ(overlay->getOpacity(), 0);
    engine::Node* spinner = spinnerOf(overlay);
    ASSERT_NE(spinner, nullptr);
    // The icon sits 70 in from the right edge, 1366 - 70 = 1296, and 70 up from the bottom.
    EXPECT_EQ(spinner->getPosition(), (engine::Vec2{1296, 70}));
    EXPECT_FLOAT_EQ(spinner->getScale(), 0.5f);
    C::removeLoadingIcon(screen);
    EXPECT_TRUE(screen->getChildren().empty());
}

TEST_F(LoadingOverlaysTest, onlyOneOverlayAtATime) {
    C::addLoadingIcon(screen);
    // A repeated add and an add of the other kind both leave the first overlay in place.
    C::addLoadingIcon(screen);
    C::addLoadingLayer(screen);
    ASSERT_EQ(screen->getChildren().size(), 1u);
    EXPECT_EQ(screen->getChildren().front()->getName(), "iconLoading");
    C::removeLoadingLayer(screen);  // not the one shown
    EXPECT_EQ(screen->getChildren().size(), 1u);
    C::removeLoadingIcon(screen);
    C::addLoadingLayer(screen);
    C::addLoadingIcon(screen);
    ASSERT_EQ(screen->getChildren().size(), 1u);
    EXPECT_EQ(screen->getChildren().front()->getName(), "layerLoading");
    C::addLoadingLayer(nullptr);  // no screen: nothing to do
}

TEST_F(LoadingOverlaysTest, theSpinnerTurnsThirtyDegreesEveryStepAndWrapsAtAFullTurn) {
    C::addLoadingIcon(screen);
    engine::Node* spinner = spinnerOf(screen->getChildByName("iconLoading"));
    ASSERT_NE(spinner, nullptr);
    // Slightly more than one 0.05 step, which leaves 0.01 of slack so that the later advances
    // don't end exactly on a step.
    app().advance(0.06);
    EXPECT_FLOAT_EQ(spinner->getRotation(), 30.0f);
    app().advance(0.05 * 10);
    // Ten more steps add 300 degrees to the first 30; the step after that would make 360 and is
    // expected as 0.
    EXPECT_FLOAT_EQ(spinner->getRotation(), 330.0f);
    app().advance(0.05);
    EXPECT_FLOAT_EQ(spinner->getRotation(), 0.0f);
    app().advance(0.05);
    EXPECT_FLOAT_EQ(spinner->getRotation(), 30.0f);
}

}  // namespace
