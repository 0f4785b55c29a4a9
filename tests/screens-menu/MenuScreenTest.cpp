// The main menu: the dialog protocol and the back key in each state, the monsters' tags, the
// ad character, the interstitial on every second visit, the theme and the switches.
#include "engine/EventListener.h"
#include "engine/HeadlessAudio.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemToggle.h"
#include "engine/OpenUrl.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "frame/BreloAudio.h"
#include "screens/DialogPlaySelects.h"
#include "screens/SceneMenu.h"
#include "tests/screens-menu/MenuTestSupport.h"

namespace {

using menutest::MenuFixture;

// Tests reach the screen through the menu pointer, so openMenu has to come before the helpers
// below that use it. The state behind it is global (BreloGUI::STATE, the settings, the visit
// counter) and does not belong to this object.
class Menu : public MenuFixture {
  protected:
    // Builds a new scene on each call and therefore counts as one more visit to the menu. The
    // result is null if the running screen is not a SceneMenu after the first frame.
    SceneMenu* openMenu() {
        menu = run<SceneMenu>(SceneMenu::scene());
        return menu;
    }
    void back() {
        app().key(engine::KEY_BACK);
        app().step();
    }
    // Calls the callbacks directly instead of tapping, so a disabled button container cannot hide
    // whether the callbacks themselves refuse. Any state other than STATE_SETTINGS opens the
    // information dialog.
    void openDialog(int32_t state) {
        if (state == SceneMenu::STATE_SETTINGS) {
            menu->ButtonSettingCallback(nullptr);
        } else {
            menu->ButtonInfoCallback(nullptr);
        }
    }
    // Makes the same two-way choice as openDialog; the two have to change together or a test would
    // look for the wrong dialog.
    static const char* dialogName(int32_t state) {
        return state == SceneMenu::STATE_SETTINGS ? BreloGUI::SETTINGS : BreloGUI::INFO;
    }
    // Taps the middle of a node's box (the layer sits at the origin).
    void tapBox(engine::Node* node) {
        // The tap goes to the origin plus half the size: a box at (100, 200) measuring 60 by 40 is
        // tapped at (130, 220). A node at scale 0 has no area to hit, so it must have grown first.
        const engine::Rect box = node->getBoundingBox();
        app().tap(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
        app().step();
    }

    SceneMenu* menu = nullptr;
};

TEST_F(Menu, everythingComesInToItsPlace) {
    openMenu();
    struct Place {
        float x, y;
    };
    // Ruru, Coco, Nana, Kaka, Lala, Viri.
    const Place monsters[SceneMenu::MONSTER_COUNT] = {{119, 545}, {919, 478}, {184, 105},
                                                      {146, 384}, {920, 71},  {819, 289}};
    // Looks right after the first frame, before the growth is visible: the monsters start at scale
    // 0 and already carry the idle tag.
    for (int i = 0; i < SceneMenu::MONSTER_COUNT; ++i) {
        EXPECT_EQ(menu->getMonster(i)->getScale(), 0.0f);
        EXPECT_EQ(menu->getMonster(i)->getTag(), SceneMenu::MONSTER_IDLE);
    }
    // Buttons are picked by their index in the container, so rowX below has to follow the
    // container's child order.
    auto button = [this](int i) { return menu->getButtonContainer()->getChildren()[i]; };
    EXPECT_EQ(button(0)->getScale(), 0.0f);
    advance(1.8);  // the last monster has grown in by 1.75 s
    for (int i = 0; i < SceneMenu::MONSTER_COUNT; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(menu->getMonster(i)->getScale(), 1.0f, 1e-3f);
        // Only x gets the centring offset of the wide screen; y is compared as it stands in the
        // table.
        EXPECT_FLOAT_EQ(menu->getMonster(i)->getPositionX(),
                        monsters[i].x + GlobalVar::relativeSize.x);
        EXPECT_FLOAT_EQ(menu->getMonster(i)->getPositionY(), monsters[i].y);
    }
    // Facebook, rate, information and settings stand in a row on the bottom panel.
    const float rowX[4] = {669, 564, 459, 354};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(button(i)->getScale(), 1.0f);
        EXPECT_FLOAT_EQ(button(i)->getPositionX(), rowX[i] + GlobalVar::relativeSize.x);
    }
    // The title has dropped from above the screen.
    engine::Node* title = menu->getChildByName("title");
    ASSERT_NE(title, nullptr);
    EXPECT_FLOAT_EQ(title->getPositionX(), 512 + GlobalVar::relativeSize.x);
    // The tolerance allows for rounding at the end of the drop.
    EXPECT_NEAR(title->getPositionY(), 586, 0.01);
}

TEST_F(Menu, backTwiceWithinTwoSecondsExitsOtherwiseItAsksAgain) {
    openMenu();
    app().keyRelease(engine::KEY_BACK);
    EXPECT_TRUE(toasts().empty()) << "releasing does nothing";
    // A press that counted while frozen would open the two-second window, and the first press
    // after unfreeze would then already exit.
    menu->onfreeze();
    back();
    EXPECT_TRUE(toasts().empty()) << "frozen: nothing";
    menu->unfreeze();

    back();
    EXPECT_EQ(toasts(), std::vector<std::string>{"Tap back again to exit "});
    EXPECT_TRUE(menu->isExitConfirming());
    // 2.1 s is just past the window, so the next press counts as a first one again and brings the
    // second toast.
    advance(2.1);
    EXPECT_FALSE(menu->isExitConfirming());
    back();
    EXPECT_EQ(toasts().size(), 2u) << "too late: asks again";
    EXPECT_FALSE(engine::Director::shared().isEnded());

    // 1.5 s lies inside the window opened by the second toast. The press that exits shows no toast
    // of its own, so the count stays at two.
    advance(1.5);
    back();
    EXPECT_TRUE(engine::Director::shared().isEnded());
    EXPECT_TRUE(audio->ended());
    EXPECT_EQ(toasts().size(), 2u);
}

TEST_F(Menu, eachDialogOpensAndClosesByTheProtocolAndTheBackKeyClosesIt) {
    openMenu();
    // Both rounds use the same menu, so the second one also proves that closing the first dialog
    // left the menu able to open another.
    for (int32_t state : {SceneMenu::STATE_SETTINGS, SceneMenu::STATE_INFO}) {
        SCOPED_TRACE(dialogName(state));
        openDialog(state);
        // Opening sets the shared state to moving, freezes the menu and disables its buttons in
        // the same call. The dialog node is already a child at this point, before it has arrived.
        EXPECT_EQ(BreloGUI::STATE, BreloGUI::STATE_MOVING);
        EXPECT_TRUE(menu->isFrozen());
        EXPECT_FALSE(menu->getButtonContainer()->isEnabled());
        ASSERT_NE(menu->getChildByName(dialogName(state)), nullptr);

        // While it moves, the back key, the other dialog and a second close do nothing.
        back();
        menu->ButtonInfoCallback(nullptr);
        menu->ButtonSettingCallback(nullptr);
        menu->callClose(nullptr);
        EXPECT_EQ(BreloGUI::STATE, BreloGUI::STATE_MOVING);
        // A refused callback must not have added its dialog behind the moving one; the state alone
        // would not show that.
        EXPECT_EQ(menu->getChildByName(state == SceneMenu::STATE_SETTINGS ? BreloGUI::INFO
                                                                          : BreloGUI::SETTINGS),
                  nullptr);

        advance(0.5);
        // Once the dialog has landed, the state names it and the menu thaws so that the back key
        // works again. The buttons underneath stay disabled until the dialog has closed.
        EXPECT_EQ(BreloGUI::STATE, state);
        EXPECT_FALSE(menu->isFrozen());
        EXPECT_FALSE(menu->getButtonContainer()->isEnabled());

        back();
        EXPECT_EQ(BreloGUI::STATE, BreloGUI::STATE_MOVING);
        // The close passes through the moving state too. Only at its end is the dialog removed
        // from the menu and the button container enabled.
        advance(0.5);
        EXPECT_EQ(BreloGUI::STATE, BreloGUI::STATE_NONE);
        EXPECT_TRUE(menu->getButtonContainer()->isEnabled());
        EXPECT_EQ(menu->getChildByName(dialogName(state)), nullptr);
        EXPECT_TRUE(toasts().empty()) << "closing a dialog is no exit request";
        EXPECT_FALSE(menu->isExitConfirming());
    }
    // Open, close, click: every dialog move plays the touch sound.
    EXPECT_EQ(effects(), std::vector<std::string>(4, "sfx/touch.ogg"));
}

TEST_F(Menu, theSettingsButtonOpensTheDialogAndItsCloseButtonClosesIt) {
    hostAnswers("getLoginStatus", true);
    openMenu();
    advance(1.0);
    // 354 is the x of the settings button in the row checked by the first test. The second before
    // it lets the row grow in, so that there is something to hit.
    tapFrame(354, 64);
    EXPECT_EQ(hostCalls("showLoginButton"), 1) << "the host's login button joins the settings";
    advance(0.6);
    // A close is ignored while the dialog moves, so the tap on the close button is only meaningful
    // once this state is reached.
    ASSERT_EQ(BreloGUI::STATE, SceneMenu::STATE_SETTINGS);
    tapFrame(718, 475);
    EXPECT_EQ(BreloGUI::STATE, BreloGUI::STATE_MOVING);
    // The host's button goes at the start of the closing, while the dialog is still on its way
    // out.
    EXPECT_EQ(hostCalls("hideLoginButton"), 1);
    advance(0.6);
    EXPECT_EQ(BreloGUI::STATE, BreloGUI::STATE_NONE);
}

// One row of the table below. The position is a frame position, to which tapFrame adds the
// centring offset.
struct HostButtonCase {
    const char* where;   // "menu" or "info"
    float x, y;          // frame position of the button
    const char* action;  // the analytics action
    const char* method;  // the host call it makes; nullptr: the browser
};

TEST_F(Menu, theHostButtonsLogTheirActionAndCallTheHost) {
    auto opener = std::make_shared<engine::RecordingUrlOpener>();
    // The opener service is shared, so the recording one catches the page address here instead of
    // a browser being started.
    engine::OpenUrl::setService(opener);
    const HostButtonCase cases[] = {
        {"menu", 669, 64, "ShareFB", "share"},       {"menu", 564, 64, "Rate", "showRate"},
        {"info", 508, 426, "Rate", "showRate"},      {"info", 508, 346, "More", "showMore"},
        {"info", 508, 264, "Subscribe", "showMail"}, {"info", 367, 341, "WebPindoGames", nullptr},
    };
    openMenu();
    advance(1.0);
    for (const HostButtonCase& c : cases) {
        SCOPED_TRACE(std::string(c.where) + " " + c.action);
        const bool inInfo = std::string(c.where) == "info";
        if (inInfo) {
            menu->ButtonInfoCallback(nullptr);
            advance(1.0);
        }
        // The records are emptied after the dialog has opened, because opening it plays the touch
        // sound as well. What remains is the work of the one tap.
        host.host->calls.clear();
        audio->clearCalls();
        opener->opened.clear();
        tapFrame(c.x, c.y);
        EXPECT_EQ(effects(), std::vector<std::string>{"sfx/touch.ogg"});
        ASSERT_EQ(hostCalls("logEvent"), 1);
        for (const RecordedCall& call : host.host->calls) {
            // The host call made by the button lands in the same list as the analytics call, so
            // the other methods are skipped.
            if (call.method != "logEvent") continue;
            EXPECT_EQ(std::get<std::string>(call.args[0]), "Button");
            EXPECT_EQ(std::get<std::string>(call.args[1]), c.action);
        }
        if (c.method != nullptr) {
            EXPECT_EQ(hostCalls(c.method), 1);
        } else {
            // The row without a host method has to leave its trace in the opener, as exactly one
            // address.
            EXPECT_EQ(opener->opened, std::vector<std::string>{SceneMenu::STUDIO_PAGE_URL});
        }
        if (inInfo) {
            menu->callClose(nullptr);
            // The next information row opens the dialog again, which is refused until this closing
            // has finished.
            advance(0.6);
        }
    }
    // Takes this test's opener out of the shared service again, so that later tests do not record
    // into it.
    engine::OpenUrl::setService(nullptr);
}

TEST_F(Menu, switchesStopAndRestartTheThemeAndAreStored) {
    openMenu();
    EXPECT_EQ(audio->music(), "sfx/theme.ogg");
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    menu->ButtonSettingCallback(nullptr);
    advance(1.0);
    // The two switches live inside the dialog and can be found only while it is open.
    engine::Node* dialog = menu->getChildByName(BreloGUI::SETTINGS);
    auto* music = find<engine::MenuItemToggle>(dialog, BreloGUI::BUTTON_MUSIC);
    auto* sfx = find<engine::MenuItemToggle>(dialog, BreloGUI::BUTTON_SFX);
    tapOn(music);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // The default is the opposite of what is expected: with nothing stored, getBool would return
    // true and the check would fail. The checks below use the same trick.
    EXPECT_FALSE(engine::Settings::shared().getBool("MUSIC", true));
    EXPECT_EQ(music->getSelectedIndex(), 1u);
    tapOn(music);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(engine::Settings::shared().getBool("MUSIC", false));

    audio->clearCalls();
    tapOn(sfx);
    EXPECT_FALSE(engine::Settings::shared().getBool("EFFECT", true));
    EXPECT_TRUE(effects().empty()) << "switched off: no click";
    tapOn(sfx);
    // Switching off is silent and switching on clicks, so the new setting has to be in force
    // before the click is played.
    EXPECT_EQ(effects(), std::vector<std::string>{"sfx/touch.ogg"});
}

TEST_F(Menu, noThemeWhenMusicIsOffAndAnInterstitialOnEverySecondVisit) {
    // Has to come before openMenu, because opening the menu is what starts the theme.
    BreloAudio::setMusicEnabled(false);
    openMenu();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(hostCalls("showCrossInterstitial"), 0) << "first visit";
    openMenu();
    // The fixture sets the visit counter to 0, and the host's record is not cleared between
    // visits, so these are totals: 0, 1 and 1 after the first, second and third visit.
    EXPECT_EQ(hostCalls("showCrossInterstitial"), 1) << "second visit";
    openMenu();
    EXPECT_EQ(hostCalls("showCrossInterstitial"), 1);
}

TEST_F(Menu, monstersReactToTouchesExceptDuringTheirReaction) {
    openMenu();
    engine::SkeletonAnimation* ruru = menu->getMonster(0);
    ASSERT_NE(ruru, nullptr);
    advance(1.5);
    ruru->stopAllActions();  // the automatic animation is driven by hand below
    // Stopping the actions may cut the growth short. The full scale gives tapBox a proper box and
    // makes the later scale check meaningful.
    ruru->setScale(1.0f);
    ASSERT_EQ(ruru->getTag(), SceneMenu::MONSTER_IDLE);

    tapBox(ruru);
    EXPECT_EQ(ruru->getTag(), SceneMenu::MONSTER_TOUCHED);
    EXPECT_EQ(effects(), std::vector<std::string>{"sfx/monster_1.ogg"});
    // Half a second into the reaction the second tap must be swallowed. About 2.2 s after the
    // first touch the monster is idle again and back at its full scale.
    advance(0.5);
    tapBox(ruru);
    EXPECT_EQ(effects().size(), 1u) << "tag 9: no second reaction";
    advance(1.7);
    EXPECT_EQ(ruru->getTag(), SceneMenu::MONSTER_IDLE);
    EXPECT_FLOAT_EQ(ruru->getScale(), 1.0f);

    // The automatic animation (tag 8) gives way to a touch, and its end leaves the touch alone.
    ruru->stopAllActions();
    menu->aniCharaIdle(0);
    EXPECT_EQ(ruru->getTag(), SceneMenu::MONSTER_AUTO);
    advance(0.5);
    tapBox(ruru);
    EXPECT_EQ(ruru->getTag(), SceneMenu::MONSTER_TOUCHED);
    advance(1.6);  // the automatic animation's 2 s are over
    // Counted from aniCharaIdle, the touch came at 0.5 s and this check at about 2.1 s. An
    // automatic end that reset the tag without looking would show idle here. The touch itself ends
    // by about 2.7 s.
    EXPECT_EQ(ruru->getTag(), SceneMenu::MONSTER_TOUCHED);
    advance(0.6);
    EXPECT_EQ(ruru->getTag(), SceneMenu::MONSTER_IDLE);

    // With a dialog up the monsters do not listen.
    menu->ButtonInfoCallback(nullptr);
    // By now the dialog has landed and the menu is no longer frozen, so it is the open dialog that
    // keeps the monsters quiet.
    advance(0.6);
    audio->clearCalls();
    tapBox(ruru);
    EXPECT_EQ(ruru->getTag(), SceneMenu::MONSTER_IDLE);
}

TEST_F(Menu, monstersPlayTheirAutomaticAnimationOnTheirOwn) {
    openMenu();
    advance(3.3);  // every monster has grown in and started its timer
    int automatic = 0;
    for (int i = 0; i < SceneMenu::MONSTER_COUNT; ++i) {
        // The automatic animation plays on track 1, which is empty for a monster whose turn has
        // not come; hence the null check before the name is read.
        const auto* track = menu->getMonster(i)->getState().getCurrent(1);
        automatic += track != nullptr && track->animation->name == "BayanganAuto" ? 1 : 0;
        EXPECT_NE(menu->getMonster(i)->getTag(), SceneMenu::MONSTER_TOUCHED);
    }
    // One monster is enough: which of them are animating at this moment is not fixed by the test.
    EXPECT_GT(automatic, 0);
}

TEST_F(Menu, theAdCharacterAppearsWhenTheHostHasAnAdAndAnswersOnlyOnceGrown) {
    // Answered before the menu opens, so the character can start growing without waiting for a
    // later poll.
    hostAnswers("isTriggeredAdsReady", true);
    openMenu();
    engine::SkeletonAnimation* ad = menu->getAdCharacter();
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->getScale(), 0.0f);
    advance(0.55);
    // Both limits are asserted so that the tap really meets a visible character below its ready
    // scale. If the growth time changes, the 0.55 s above has to change with it.
    ASSERT_GT(ad->getScale(), 0.0f);
    ASSERT_LT(ad->getScale(), SceneMenu::AD_READY_SCALE);
    tapBox(ad);
    EXPECT_EQ(hostCalls("showTriggeredAds"), 0) << "still growing";

    advance(0.4);
    tapBox(ad);
    EXPECT_EQ(hostCalls("showTriggeredAds"), 1);
    // The accepted tap hides the character at once, without a shrinking phase.
    EXPECT_EQ(ad->getScale(), 0.0f);
    EXPECT_EQ(effects(), std::vector<std::string>{"sfx/touch.ogg"});
    // Measured from the tap, it is still hidden at 9.5 s and fully grown at 11 s, which leaves
    // room for the 10 s pause and the growth after it.
    advance(9.5);
    EXPECT_EQ(ad->getScale(), 0.0f);
    advance(1.5);
    EXPECT_FLOAT_EQ(ad->getScale(), 1.0f) << "back 10 s later, with the next ad";
}

TEST_F(Menu, withoutAnAdTheCharacterStaysHiddenWhileTheMenuPolls) {
    openMenu();
    // Opening the menu may already have asked the host, so only the difference counts: four polls
    // in 2 s, one every half second.
    const int before = hostCalls("isTriggeredAdsReady");
    advance(2.0);
    EXPECT_EQ(hostCalls("isTriggeredAdsReady") - before, 4);
    EXPECT_EQ(menu->getAdCharacter()->getScale(), 0.0f);
}

TEST_F(Menu, theNamePanelShowsTheSavedNameOnlyWhileLoggedIn) {
    CustomVar::saveOfflineName("Sari_321");
    for (bool loggedIn : {false, true}) {
        // The login answer is set before a new menu is opened in each round. The label holds the
        // saved name in both rounds; only the panel's visibility differs.
        hostAnswers("getLoginStatus", loggedIn);
        openMenu();
        engine::Node* panel = menu->getChildByName("PanelUser");
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->isVisible(), loggedIn);
        EXPECT_EQ(find<engine::Label>(panel, "LblUser")->getString(), "Sari_321");
    }
}

TEST_F(Menu, playFadesToThePlayModeScreenWithTheMusicPlaying) {
    openMenu();
    advance(1.0);
    tapOn(find(menu, "buttonPlay"));
    // The target is noted as soon as the button is pressed, while the running scene is still the
    // transition; the new screen is looked for once the fade is over.
    EXPECT_EQ(menu->getNextScreen(), SceneMenu::NEXT_PLAY_SELECTS);
    EXPECT_TRUE(inTransition());
    advance(0.3);
    EXPECT_NE(dynamic_cast<DialogPlaySelects*>(runningScreen()), nullptr);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}

TEST_F(Menu, anOnlineResultRanksTheRoomsRosterAndMarksThisDevicesRow) {
    engine::Layer* screen = runBareScreen();
    // The online roster is static and outlives a test, so it is reset before and after.
    CustomVar::resetWifiVariable();
    CustomVar::w_Players[0].jmlTurn = 41;
    CustomVar::w_Players[1].jmlTurn = 39;
    CustomVar::w_idxPlayer = 0;
    BreloGUI::showResult(screen, BreloGUI::DIALOG_Z, nullptr, 6, true);
    advance(1.5);
    engine::Node* result = screen->getChildByName(BreloGUI::RESULT);
    // Fewer turns rank higher: entry 1 with 39 turns takes row 0, and entry 0 with 41 takes row 1.
    // Row 1 is enlarged because w_idxPlayer is 0. The other entries have no turns and get no row.
    EXPECT_EQ(find<engine::Label>(find(result, "resultRow0"), "turns")->getString(), "+ 39 turn");
    EXPECT_FLOAT_EQ(find(result, "resultRow1")->getScale(), 1.1f);
    EXPECT_EQ(find(result, "resultRow2"), nullptr);
    CustomVar::resetWifiVariable();
}

}  // namespace
