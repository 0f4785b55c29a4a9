// The game from its start sequence: splash, menu at 5.7 s with the theme, both dialogs, the
// switches kept across a restart, and the exit on a second back press. Once in-process on the
// headless backend, once as the halma executable driven by a script.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

#include "app/AppDelegate.h"
#include "engine/EventListener.h"
#include "engine/MenuItemToggle.h"
#include "frame/BreloAudio.h"
#include "screens/SceneMenu.h"
#include "screens/SceneSplash.h"
#include "tests/engine/RunProgram.h"
#include "tests/screens-menu/MenuTestSupport.h"

extern char** environ;

namespace {

using menutest::MenuFixture;

class GameRun : public MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        engine::SpriteFrameCache::shared().removeSpriteFrames();
    }
    // The start sequence on a fresh director, as the host runs it.
    void start() {
        AppDelegate application;
        ASSERT_TRUE(application.applicationDidFinishLaunching());
        app().step();
    }
    void back() {
        app().key(engine::KEY_BACK);
        app().step();
    }
};

TEST_F(GameRun, opensOnTheSplashReachesTheMenuAndKeepsTheSwitchesAcrossARestart) {
    start();
    EXPECT_NE(dynamic_cast<SceneSplash*>(runningScreen()), nullptr);
    advance(5.6);
    EXPECT_NE(dynamic_cast<SceneSplash*>(runningScreen()), nullptr);
    advance(0.15);
    auto* menu = dynamic_cast<SceneMenu*>(runningScreen());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(audio->music(), "sfx/theme.ogg");
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());

    // Information, opened and closed with its buttons.
    advance(1.0);
    tapFrame(459, 64);
    advance(0.6);
    ASSERT_EQ(BreloGUI::STATE, SceneMenu::STATE_INFO);
    tapFrame(762, 498);
    advance(0.6);
    ASSERT_EQ(BreloGUI::STATE, BreloGUI::STATE_NONE);

    // Settings: both switches off, closed with the back key.
    tapFrame(354, 64);
    advance(0.6);
    ASSERT_EQ(BreloGUI::STATE, SceneMenu::STATE_SETTINGS);
    tapFrame(598, 383);
    tapFrame(598, 295);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    back();
    advance(0.6);
    ASSERT_EQ(BreloGUI::STATE, BreloGUI::STATE_NONE);

    // A restart reads the stored switches: no theme, and the toggles open "off".
    engine::Settings::shared().open(profile.path());
    EXPECT_FALSE(BreloAudio::isMusicEnabled());
    EXPECT_FALSE(BreloAudio::isEffectEnabled());
    audio->clearCalls();
    engine::Director::shared().runWithScene(SceneMenu::scene());
    app().step();
    menu = dynamic_cast<SceneMenu*>(runningScreen());
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(audio->callsOf("playMusic").empty());
    menu->ButtonSettingCallback(nullptr);
    auto* music = find<engine::MenuItemToggle>(menu, BreloGUI::BUTTON_MUSIC);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->getSelectedIndex(), 1u);
    advance(0.6);
    back();
    advance(0.6);

    back();
    advance(1.9);
    EXPECT_FALSE(engine::Director::shared().isEnded());
    back();
    EXPECT_TRUE(engine::Director::shared().isEnded());
}

#ifdef HALMA_EXECUTABLE
TEST(HalmaExecutable, scriptOpensBothDialogsStoresTheSwitchesAndExitsOnTheSecondBack) {
    enginetest::TempDir dir;
    const std::string profile = (dir.path() / "profile").string();
    const std::string errorFile = (dir.path() / "errors.txt").string();
    auto script = [&dir](const std::string& name, const std::string& text) {
        const std::string path = (dir.path() / name).string();
        std::ofstream(path) << text;
        return path;
    };
    // Frame positions shifted by 171 on the 1366-wide screen.
    const std::string first = script("first.txt",
                                     "wait 0.1\n"
                                     "expect-screen SceneSplash\n"
                                     "wait 5.5\n"
                                     "expect-screen SceneSplash\n"
                                     "wait 0.2\n"
                                     "expect-screen SceneMenu\n"
                                     "wait 1\n"
                                     "tap 630 64\n"  // information
                                     "wait 0.6\n"
                                     "expect-node info\n"
                                     "key back\n"
                                     "wait 0.6\n"
                                     "tap 525 64\n"  // settings
                                     "wait 0.6\n"
                                     "expect-node settings\n"
                                     "tap 769 383\n"  // music off
                                     "tap 769 295\n"  // effects off
                                     "wait 0.2\n"
                                     "tap 889 475\n"  // close
                                     "wait 0.6\n"
                                     "key back\n"
                                     "wait 1\n"
                                     "key back\n"
                                     "wait 1\n"
                                     "expect-screen StillRunningAfterTheSecondBack\n");
    std::string errors;
    ASSERT_EQ(enginetest::runProgram({HALMA_EXECUTABLE, "--headless", "--seed", "3", "--profile",
                                      profile, "--script", first},
                                     errors, errorFile),
              0)
        << errors;

    // A second start with the same profile finds both switches off.
    const std::string second = script("second.txt",
                                      "wait 5.8\n"
                                      "expect-screen SceneMenu\n"
                                      "quit\n");
    ASSERT_EQ(enginetest::runProgram(
                  {HALMA_EXECUTABLE, "--headless", "--profile", profile, "--script", second},
                  errors, errorFile),
              0)
        << errors;
    engine::Settings::shared().open(profile);
    EXPECT_FALSE(engine::Settings::shared().getBool("MUSIC", true));
    EXPECT_FALSE(engine::Settings::shared().getBool("EFFECT", true));
    engine::Settings::shared().reset();
}
#endif

}  // namespace
