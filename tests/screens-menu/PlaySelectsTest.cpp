// The play-mode screen: its opening by the protocol, the offline choices, the online gate, the
// help panel under the back key, and the way home.
#include "engine/EventListener.h"
#include "engine/MenuItem.h"
#include "screens/DialogPlaySelects.h"
#include "screens/SceneMenu.h"
#include "tests/screens-menu/MenuTestSupport.h"

namespace {

using menutest::MenuFixture;

// Drives one play-mode screen at a time; openScreen has to run before choice, which searches the
// screen it stored.
class PlaySelects : public MenuFixture {
  protected:
    DialogPlaySelects* openScreen() {
        screen = run<DialogPlaySelects>(DialogPlaySelects::scene());
        return screen;
    }
    // Searches only inside the choice dialog, so a button of the same name elsewhere on the screen
    // cannot be picked by mistake.
    engine::Node* choice(const char* button) const {
        return find(screen->getChildByName(BreloGUI::SELECTS), button);
    }
    DialogPlaySelects* screen = nullptr;
};

TEST_F(PlaySelects, opensThePlayModeChoiceFrozenForHalfASecond) {
    openScreen();
    ASSERT_NE(screen->getChildByName(BreloGUI::SELECTS), nullptr);
    EXPECT_EQ(BreloGUI::STATE, BreloGUI::STATE_MOVING);
    EXPECT_TRUE(screen->isFrozen());
    app().key(engine::KEY_BACK);
    app().step();
    EXPECT_EQ(runningScreen(), screen) << "back does nothing while it opens";
    advance(0.5);
    // Unlike the menu's dialogs, the choice has no state of its own: after the opening the state
    // is none, and the screen is ready for input.
    EXPECT_EQ(BreloGUI::STATE, BreloGUI::STATE_NONE);
    EXPECT_FALSE(screen->isFrozen());
}

// One way through the offline choices: saved writes a game beforehand, and useLoad picks loading
// instead of a new game.
struct OfflineCase {
    const char* what;
    bool saved;
    bool useLoad;
    const char* toast;    // nullptr: none
    const char* arrives;  // the stand-in reached, nullptr: stays
};

TEST_F(PlaySelects, newGameAndLoadGameLeadOnOrExplainWhy) {
    const OfflineCase cases[] = {
        {"new game", false, false, nullptr, "ScenePlayerSelects"},
        {"load without a save", false, true, "No saved game exists", nullptr},
        {"load a save", true, true, nullptr, "ScenePlayOff"},
    };
    for (const OfflineCase& c : cases) {
        SCOPED_TRACE(c.what);
        host.host->calls.clear();
        // The settings outlast a round, so a save left by an earlier one would spoil the case
        // without a save.
        engine::Settings::shared().remove(CustomVar::VAR_SAVE_EXIST);
        if (c.saved) {
            // Seat 1 is a human and seat 4 a computer; the other four are empty.
            const int32_t types[CustomVar::SEAT_COUNT] = {0, CustomVar::TYPE_HUMAN, 0,
                                                          0, CustomVar::TYPE_COMP,  0};
            CustomVar::setupRoster(types);
            CustomVar::saveGame();
            // Wipes the roster after saving. Finding the computer at seat 4 again further down
            // therefore proves that loading brought it back.
            CustomVar::resetGame();
        }
        openScreen();
        advance(0.6);
        if (c.useLoad) {
            screen->callLoad(nullptr);
        } else {
            tapOn(choice(BreloGUI::BUTTON_NEW_GAME));
        }
        EXPECT_EQ(toasts(),
                  c.toast ? std::vector<std::string>{c.toast} : std::vector<std::string>{});
        advance(0.6);
        // The play-mode screen gives an empty name, so an empty string stands for having stayed.
        EXPECT_EQ(standInName(), c.arrives ? c.arrives : "");
        if (c.saved) {
            EXPECT_EQ(CustomVar::Players[4].type, CustomVar::TYPE_COMP) << "restored";
        }
        CustomVar::resetGame();
    }
}

TEST_F(PlaySelects, onlineNeedsAFacebookLogin) {
    openScreen();
    advance(0.6);
    hostAnswers("hasInternetAccess", false);
    screen->callJoin(nullptr);
    hostAnswers("hasInternetAccess", true);
    screen->callCreate(nullptr);
    EXPECT_EQ(toasts(), (std::vector<std::string>{"No Internet, facebook login failed",
                                                  "Please login with Facebook"}));
    // Two attempts but one login call: without internet the attempt stops at its toast.
    EXPECT_EQ(hostCalls("login"), 1);
    EXPECT_FALSE(engine::Settings::shared().getBool(CustomVar::VAR_HAS_SAVED_OFFLINE_NAME, true));

    // The login comes back: the name is made from the first name and the screen reloads.
    hostAnswers("getFirstName", std::string("Sari"));
    hostAnswers("getLoginStatus", true);
    screen->onFBConnected();
    advance(0.6);
    auto* reloaded = dynamic_cast<DialogPlaySelects*>(runningScreen());
    ASSERT_NE(reloaded, nullptr);
    // The login loads a fresh screen of the same type, so the pointers have to differ; the old one
    // is only compared here, not used.
    EXPECT_NE(reloaded, screen);
    const std::string name = CustomVar::getSavedOfflineName();
    // Five characters for the first name and its underscore, then three more: 5 + 3 = 8.
    ASSERT_EQ(name.size(), 8u) << name;
    EXPECT_EQ(name.substr(0, 5), "Sari_");
    EXPECT_TRUE(reloaded->getChildByName("PanelUser")->isVisible());
}

TEST_F(PlaySelects, backClosesTheHelpPanelOnceReadyAndOtherwiseGoesToTheMenu) {
    openScreen();
    advance(0.6);
    tapOn(choice(BreloGUI::BUTTON_HELP));
    ASSERT_TRUE(BreloGUI::HELP_SHOWN);
    // While the help is up, the choices do nothing.
    screen->callNew(nullptr);
    advance(0.2);
    app().key(engine::KEY_BACK);
    app().step();
    EXPECT_TRUE(BreloGUI::HELP_SHOWN) << "not ready to close yet";
    // The panel refuses the back key at about 0.2 s and accepts it at about 0.6 s after opening.
    advance(0.4);
    app().key(engine::KEY_BACK);
    app().step();
    EXPECT_FALSE(BreloGUI::HELP_SHOWN);
    EXPECT_EQ(runningScreen(), screen);
    // The flag drops as soon as closing starts, but the panel node stays until it has moved out,
    // hence the wait before it is looked up.
    advance(0.6);
    EXPECT_EQ(screen->getChildByName(BreloGUI::HELP_PANEL), nullptr);

    app().key(engine::KEY_BACK);
    app().step();
    advance(0.3);
    EXPECT_NE(dynamic_cast<SceneMenu*>(runningScreen()), nullptr);
}

TEST_F(PlaySelects, theHomeButtonFadesToTheMenu) {
    openScreen();
    advance(1.0);
    tapOn(choice(BreloGUI::BUTTON_HOME));
    advance(0.4);
    EXPECT_NE(dynamic_cast<SceneMenu*>(runningScreen()), nullptr);
}

}  // namespace
