// The splash: its timeline to the menu, the packs it loads and drops, and no input.
#include "engine/EventListener.h"
#include "engine/ProgressTimer.h"
#include "engine/SpriteFrameCache.h"
#include "screens/SceneMenu.h"
#include "screens/SceneSplash.h"
#include "tests/screens-menu/MenuTestSupport.h"

namespace {

using menutest::MenuFixture;

class Splash : public MenuFixture {
  protected:
    // The cache is emptied after the base set-up, so that frames loaded there cannot make hasFrame
    // true too early.
    void SetUp() override {
        MenuFixture::SetUp();
        // The splash loads the game's packs itself.
        engine::SpriteFrameCache::shared().removeSpriteFrames();
    }
    static bool hasFrame(const char* name) {
        return engine::SpriteFrameCache::shared().getSpriteFrameByName(name) != nullptr;
    }
};

TEST_F(Splash, loadsBothPacksFillsTheBarAndOpensTheMenuAt5_7SecondsWithoutTransition) {
    auto* splash = run<SceneSplash>(SceneSplash::scene());
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(hostCalls("logScreen"), 1);
    EXPECT_EQ(hostCalls("hideBanner"), 1);
    EXPECT_TRUE(hasFrame("SceneSplash/Title.png"));
    // TitleGame.png stands for the first game pack and PanelPotrait.png for the second; neither
    // may be there while only the splash's own frames are.
    EXPECT_FALSE(hasFrame("TitleGame.png"));

    advance(0.55);
    EXPECT_EQ(effects(), std::vector<std::string>{"sfx/pindo_tagline.ogg"});
    advance(4.4);  // 4.95 s
    EXPECT_FALSE(hasFrame("TitleGame.png"));
    // Loading falls between 4.95 s and 5.25 s: the bar is still empty here and full at the next
    // check.
    EXPECT_FLOAT_EQ(splash->getLoadingBar()->getPercentage(), 0.0f);
    advance(0.3);  // 5.25 s
    EXPECT_TRUE(hasFrame("TitleGame.png"));
    EXPECT_TRUE(hasFrame("PanelPotrait.png")) << "the second pack";
    EXPECT_FLOAT_EQ(splash->getLoadingBar()->getPercentage(), 100.0f);

    advance(0.4);  // 5.65 s
    EXPECT_EQ(runningScreen(), splash);
    // This brings the time to 5.75 s, just past the change at 5.7 s. The splash's own frames go
    // with it, while the game's stay for the menu.
    advance(0.1);
    EXPECT_NE(dynamic_cast<SceneMenu*>(runningScreen()), nullptr);
    EXPECT_FALSE(inTransition());
    EXPECT_FALSE(hasFrame("SceneSplash/Title.png"));
    EXPECT_TRUE(hasFrame("TitleGame.png"));
}

TEST_F(Splash, takesNoInput) {
    auto* splash = run<SceneSplash>(SceneSplash::scene());
    // The waits add up to 0.5, 2.5 and 5.5 s, so the last input still comes before the splash ends
    // at 5.7 s.
    for (double t : {0.5, 2.0, 3.0}) {
        advance(t);
        app().key(engine::KEY_BACK);
        app().tap(683, 384);
        EXPECT_EQ(runningScreen(), splash);
    }
    EXPECT_TRUE(toasts().empty());
}

}  // namespace
