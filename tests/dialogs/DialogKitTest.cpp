// The kit's dialogs: what each shows once it has come in, the switches' start states, the pause
// columns by mode, the play-mode choice's gates, and taking a dialog down.
#include <cmath>

#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/MenuItemToggle.h"
#include "engine/Sprite.h"
#include "frame/BreloAudio.h"
#include "tests/dialogs/GameFixture.h"

namespace {

using menutest::GameFixture;
using Callback = BreloGUI::Callback;

// Each test starts on a bare screen. A dialog hangs on it as a child carrying the dialog's name,
// which is how overlay() finds it, and the buttons do nothing but write their names into presses.
class DialogKit : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        screen = runBareScreen();
    }
    // A callback that counts its presses under `name`.
    Callback counting(const std::string& name) {
        // The name is captured by copy because the callback is run long after this call has
        // returned.
        return [this, name](engine::Ref*) { presses.push_back(name); };
    }
    // Picks the dialog by comparing text, so string literals work as well as the kit's constants.
    // An unknown name opens nothing, and overlay() then answers null. Only pause and result take
    // the online flag.
    void open(const std::string& dialog, bool online = false) {
        const int z = BreloGUI::DIALOG_Z;
        if (dialog == BreloGUI::SETTINGS) {
            BreloGUI::showSettings(screen, z, counting("close"), counting("music"),
                                   counting("effects"));
        } else if (dialog == BreloGUI::INFO) {
            BreloGUI::showInfo(screen, z, counting("close"), counting("studio"), counting("rate"),
                               counting("more"), counting("mail"));
        } else if (dialog == BreloGUI::SELECTS) {
            BreloGUI::showSelects(screen, z, counting("new"), counting("load"), counting("join"),
                                  counting("create"));
        } else if (dialog == BreloGUI::PAUSE) {
            BreloGUI::showPause(screen, z, counting("save"), counting("home"), counting("replay"),
                                counting("resume"), counting("music"), counting("effects"), online);
        } else if (dialog == BreloGUI::REPLAY) {
            BreloGUI::showReplay(screen, z, counting("yes"), counting("no"));
        } else if (dialog == BreloGUI::RESULT) {
            BreloGUI::showResult(screen, z, counting("done"), 6, online);
        }
    }
    engine::Node* overlay(const std::string& dialog) const {
        return screen->getChildByName(dialog);
    }

    engine::Layer* screen = nullptr;
    std::vector<std::string> presses;
};

struct SettledCase {
    const char* dialog;
    bool online;
    uint8_t overlayAlpha;  // once it has come in
};

// Every dialog arrives whole: after its entrance every shown part is opaque and at its resting
// size (pictures 1 unless they are panels, buttons 1 except the information dialog's rate
// star), and the overlay has its dim.
TEST_F(DialogKit, everyDialogComesInWholeAndDimsTheScreen) {
    const SettledCase cases[] = {
        {"settings", false, 120}, {"info", false, 120}, {"selects", false, 0},
        {"pause", false, 155},    {"pause", true, 155}, {"replay", false, 155},
        {"result", false, 155},
    };
    CustomVar::Players[0].jmlTurn = 40;
    CustomVar::Players[3].jmlTurn = 38;
    for (const SettledCase& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + (c.online ? " online" : ""));
        open(c.dialog, c.online);
        // The cast covers two checks: it gives null both when no dialog was opened and when the
        // overlay is not a colour layer.
        auto* dim = dynamic_cast<engine::LayerColor*>(overlay(c.dialog));
        ASSERT_NE(dim, nullptr);
        EXPECT_EQ(dim->getLocalZOrder(), BreloGUI::DIALOG_Z);
        EXPECT_EQ(dim->getContentSize().width, GlobalVar::winSize.width);
        // What follows holds only at rest, so the entrance has to be over by now; any earlier and
        // a part could be read halfway through its movement.
        advance(1.5);
        EXPECT_EQ(dim->getOpacity(), c.overlayAlpha);
        int shown = 0;
        for (engine::Node* part : dim->getChildren()) {
            // Parts may be hidden on purpose, such as the pause columns of the other mode, so they
            // are passed over. The count of shown parts below keeps the loop from passing on a
            // dialog that shows next to nothing.
            if (!part->isVisible()) continue;
            ++shown;
            if (auto* menu = dynamic_cast<engine::Menu*>(part)) {
                for (engine::Node* item : menu->getChildren()) {
                    if (!item->isVisible()) continue;
                    // An item of the information dialog may rest at 0.6 instead of 1; in the other
                    // dialogs that scale counts as an error.
                    const bool rateStar = std::string(c.dialog) == "info" &&
                                          std::abs(item->getScale() - 0.6f) < 1e-3f;
                    EXPECT_TRUE(rateStar || std::abs(item->getScale() - 1.0f) < 1e-3f)
                        << item->getName() << " scale " << item->getScale();
                }
                continue;
            }
            EXPECT_EQ(part->getOpacity(), 255) << part->getName();
            // The range leaves room for panels drawn smaller, such as the settings panel at 0.8,
            // and the top allows a little float rounding.
            EXPECT_GE(part->getScaleY(), 0.8f) << part->getName();
            EXPECT_LE(part->getScaleY(), 1.0001f) << part->getName();
        }
        EXPECT_GT(shown, 3);
        BreloGUI::closeDialog(screen, c.dialog);
        // Closing is animated, so frames must run before the overlay is gone. The next round,
        // which may open a dialog of the same name, relies on that.
        advance(0.3);
        EXPECT_EQ(overlay(c.dialog), nullptr) << "taken down";
    }
}

TEST_F(DialogKit, closingShrinksThePartsAndFadesTheOverlayBeforeRemovingIt) {
    open(BreloGUI::REPLAY);
    advance(1.0);
    engine::Node* dim = overlay(BreloGUI::REPLAY);
    BreloGUI::closeDialog(screen, BreloGUI::REPLAY);
    advance(0.2);
    // Compares the pointer, so it has to be the same overlay on its way out and not a new one of
    // that name.
    ASSERT_EQ(overlay(BreloGUI::REPLAY), dim) << "still fading";
    EXPECT_LT(dim->getOpacity(), 60);
    for (engine::Node* part : dim->getChildren()) EXPECT_LT(part->getScale(), 0.4f);
    // This brings the time since closing to 0.3 s. From here the overlay is looked up by name
    // only, since dim points to a node that has been taken down.
    advance(0.1);
    EXPECT_EQ(overlay(BreloGUI::REPLAY), nullptr);

    // Closing a name that isn't open has to leave a line in the log and do nothing worse.
    BreloGUI::closeDialog(screen, "nothing-here");
    EXPECT_TRUE(log.contains("no dialog named nothing-here"));
}

TEST_F(DialogKit, titlesDropIntoPlaceAfterTheirDelay) {
    open(BreloGUI::SETTINGS);
    engine::Node* dim = overlay(BreloGUI::SETTINGS);
    engine::Node* title = nullptr;
    // Before any frame has run, the title is told apart by being a hidden sprite. If several
    // matched, the last would be used.
    for (engine::Node* part : dim->getChildren()) {
        if (!part->isVisible() && dynamic_cast<engine::Sprite*>(part) != nullptr) title = part;
    }
    ASSERT_NE(title, nullptr) << "the title starts hidden";
    // Read before the first frame, so the drop is measured from the title's starting place.
    const float start = title->getPositionY();
    advance(0.1);
    EXPECT_FALSE(title->isVisible());
    advance(1.0);
    EXPECT_TRUE(title->isVisible());
    // The settings title drops 150, the others 100.
    EXPECT_NEAR(title->getPositionY(), start - 150, 0.01);
}

TEST_F(DialogKit, settingsLabelsStayInsideThePanelAndClearOfTheToggles) {
    open(BreloGUI::SETTINGS);
    advance(1.0);
    engine::Node* dim = overlay(BreloGUI::SETTINGS);
    const float rx = GlobalVar::relativeSize.x;
    // The panel is drawn at 0.8 of its 560 units around frame x 512; its rim is 14 wide.
    const float panelInside = rx + 512 - 0.8f * 280 + 14;
    // Without the shared rx, the panel's inside begins at 512 - 224 + 14 = 302 and the toggles at
    // 598 - 65 = 533. With a margin of 4 on both sides, a label has to fit between 306 and 529.
    const float toggleLeft = rx + 598 - 65;
    int labels = 0;
    for (engine::Node* part : dim->getChildren()) {
        auto* label = dynamic_cast<engine::Label*>(part);
        if (label == nullptr) continue;
        ++labels;
        const engine::Rect box = label->getBoundingBox();
        EXPECT_GE(box.getMinX(), panelInside + 4) << label->getString();
        EXPECT_LE(box.getMaxX(), toggleLeft - 4) << label->getString();
    }
    // Without this count the loop would also pass on a dialog that has no labels.
    EXPECT_EQ(labels, 2);
}

struct SwitchCase {
    bool music;
    bool effects;
};

TEST_F(DialogKit, switchesStartOffWhenTheirSettingIsOffAndFlipBeforeCallingBack) {
    for (const SwitchCase c : {SwitchCase{true, true}, SwitchCase{false, true},
                               SwitchCase{true, false}, SwitchCase{false, false}}) {
        SCOPED_TRACE(::testing::Message() << "music " << c.music << " effects " << c.effects);
        // Both settings must be in place before the dialog opens, because the toggles are read
        // straight after it, with no frame run in between.
        BreloAudio::setMusicEnabled(c.music);
        BreloAudio::setEffectEnabled(c.effects);
        for (const char* dialog : {BreloGUI::SETTINGS, BreloGUI::PAUSE}) {
            for (bool online : {false, true}) {
                // The settings dialog takes no online flag, so a second round would only repeat
                // the first. The comparison goes through std::string to compare the text and not
                // the pointers.
                if (dialog == std::string(BreloGUI::SETTINGS) && online) continue;
                open(dialog, online);
                auto* music = find<engine::MenuItemToggle>(overlay(dialog), BreloGUI::BUTTON_MUSIC);
                auto* sfx = find<engine::MenuItemToggle>(overlay(dialog), BreloGUI::BUTTON_SFX);
                ASSERT_NE(music, nullptr);
                ASSERT_NE(sfx, nullptr);
                // Index 0 is the on picture and 1 the off picture.
                EXPECT_EQ(music->getSelectedIndex(), c.music ? 0u : 1u);
                EXPECT_EQ(sfx->getSelectedIndex(), c.effects ? 0u : 1u);
                // Removed directly and not through closeDialog, whose animation would need frames;
                // the next round can reuse the name at once.
                screen->removeChild(overlay(dialog));
            }
        }
    }

    // The last round left music off. It has to be on here so that the toggle starts at 0 and the
    // tap takes it to 1.
    BreloAudio::setMusicEnabled(true);
    open(BreloGUI::SETTINGS);
    advance(1.0);
    auto* music = find<engine::MenuItemToggle>(overlay(BreloGUI::SETTINGS), BreloGUI::BUTTON_MUSIC);
    // 99 is neither state, so a callback that isn't called fails the check as well.
    unsigned seen = 99;
    music->setCallback([&seen](engine::Ref* item) {
        seen = static_cast<engine::MenuItemToggle*>(item)->getSelectedIndex();
    });
    tapOn(music);
    EXPECT_EQ(seen, 1u) << "the callback sees the flipped state";
}

struct PauseCase {
    const char* column;
    int offlinePlace;  // 0..3, or -1 hidden
    int onlinePlace;
};

TEST_F(DialogKit, pauseShowsItsFourColumnsByModeAndDisablesTheOthers) {
    // The centres of the four places, 108 apart, before the shift by relativeSize.x. Offline they
    // hold Save, Home, Replay and Resume, online Music, Sfx, Home and Resume, so Home moves from
    // 458 to 566 while Resume stays at 674.
    const float placeX[4] = {350, 458, 566, 674};
    const PauseCase cases[] = {
        {"Save", 0, -1},  {"Home", 1, 2},   {"Replay", 2, -1},
        {"Resume", 3, 3}, {"Music", -1, 0}, {"Sfx", -1, 1},
    };
    for (bool online : {false, true}) {
        open(BreloGUI::PAUSE, online);
        engine::Node* dim = overlay(BreloGUI::PAUSE);
        ASSERT_NE(dim, nullptr);
        EXPECT_EQ(dim->getChildByName(BreloGUI::BUTTON_MENU)->getLocalZOrder(),
                  BreloGUI::DIALOG_Z + 1);
        for (const PauseCase& c : cases) {
            SCOPED_TRACE(std::string(c.column) + (online ? " online" : " offline"));
            const std::string column = c.column;
            // The two switches go by the button names they share with the settings dialog; the
            // others are named after their column, as in "columnSave".
            auto* button = find<engine::MenuItem>(dim, column == "Music" ? BreloGUI::BUTTON_MUSIC
                                                       : column == "Sfx" ? BreloGUI::BUTTON_SFX
                                                                         : "column" + column);
            auto* label = find<engine::Node>(dim, "label" + column);
            ASSERT_NE(button, nullptr);
            ASSERT_NE(label, nullptr);
            const int place = online ? c.onlinePlace : c.offlinePlace;
            EXPECT_EQ(button->isVisible(), place >= 0);
            // Hiding is not enough: a column that doesn't belong to the mode has to be disabled
            // too.
            EXPECT_EQ(button->isEnabled(), place >= 0);
            EXPECT_EQ(label->isVisible(), place >= 0);
            if (place >= 0) {
                EXPECT_FLOAT_EQ(button->getPositionX(), placeX[place] + GlobalVar::relativeSize.x);
                EXPECT_FLOAT_EQ(label->getPositionX(), placeX[place] + GlobalVar::relativeSize.x);
            }
        }
        screen->removeChild(dim);
    }
}

TEST_F(DialogKit, loadGameIsEnabledOnlyForASaveThatLoadingAccepts) {
    const struct {
        const char* what;
        bool saved;
        bool playable;  // the save passes loading's checks
    } cases[] = {
        {"no save", false, false},
        {"a save of two seats", true, true},
        {"a save with two pawns on one hole", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Settings outlive a round, so the mark of the previous save is removed first; otherwise
        // the case without a save could find one.
        engine::Settings::shared().remove(CustomVar::VAR_SAVE_EXIST);
        if (c.saved) {
            const int32_t types[CustomVar::SEAT_COUNT] = {CustomVar::TYPE_HUMAN, 0, 0,
                                                          CustomVar::TYPE_COMP,  0, 0};
            CustomVar::setupRoster(types);
            // Puts the first pawn of seat 3 on the hole of seat 0's first pawn. It has to happen
            // before saveGame so that the clash ends up in the save.
            if (!c.playable) CustomVar::Players[3].posPawn[0] = CustomVar::Players[0].posPawn[0];
            CustomVar::saveGame();
            // Clears the game in memory, so that what follows depends on the save and not on the
            // roster just set up.
            CustomVar::resetGame();
        }
        // Ties the button to loading itself: both are held to the same expected answer, so a check
        // added to only one of them shows up here. The reset after it keeps the loaded game from
        // reaching the dialog.
        EXPECT_EQ(CustomVar::loadGame(), c.playable) << "the same checks as loading";
        CustomVar::resetGame();
        open(BreloGUI::SELECTS);
        advance(1.0);
        auto* load =
            find<engine::MenuItemSprite>(overlay(BreloGUI::SELECTS), BreloGUI::BUTTON_LOAD_GAME);
        ASSERT_NE(load, nullptr);
        EXPECT_EQ(load->isEnabled(), c.playable);
        ASSERT_NE(load->getDisabledImage(), nullptr);
        // Exactly one of the two pictures may show, and it must agree with the enabled state.
        EXPECT_EQ(load->getDisabledImage()->isVisible(), !c.playable);
        EXPECT_EQ(load->getNormalImage()->isVisible(), c.playable);
        presses.clear();
        // A tap on the disabled button must call nothing, so presses has to stay empty then.
        tapOn(load);
        EXPECT_EQ(presses,
                  c.playable ? std::vector<std::string>{"load"} : std::vector<std::string>{});
        screen->removeChild(overlay(BreloGUI::SELECTS));
    }
}

TEST_F(DialogKit, roomButtonsShowOnlyToAPlayerLoggedInWithFacebook) {
    for (bool loggedIn : {false, true}) {
        SCOPED_TRACE(loggedIn ? "logged in" : "logged out");
        // The answer must be set before the dialog opens, as the buttons are checked without
        // running a frame.
        hostAnswers("getLoginStatus", loggedIn);
        open(BreloGUI::SELECTS);
        engine::Node* dim = overlay(BreloGUI::SELECTS);
        EXPECT_EQ(find(dim, BreloGUI::BUTTON_JOIN_ROOM)->isVisible(), loggedIn);
        EXPECT_EQ(find(dim, BreloGUI::BUTTON_CREATE_ROOM)->isVisible(), loggedIn);
        EXPECT_EQ(find(dim, BreloGUI::BUTTON_LOGIN_FB)->isVisible(), !loggedIn);
        // Logged in, join, create and help share the online panel (centre 350, 352 high at its
        // scale): each 90-high button lies wholly inside it.
        EXPECT_FLOAT_EQ(find(dim, BreloGUI::BUTTON_HELP)->getPositionY(), loggedIn ? 250 : 303);
        if (loggedIn) {
            for (const char* button : {BreloGUI::BUTTON_JOIN_ROOM, BreloGUI::BUTTON_CREATE_ROOM,
                                       BreloGUI::BUTTON_HELP}) {
                // The panel reaches from 174 to 526 and a button 45 to each side of its centre.
                // Help at 250 covers 205 to 295 and so fits.
                const float y = find(dim, button)->getPositionY();
                EXPECT_GE(y - 45, 350 - 176) << button;
                EXPECT_LE(y + 45, 350 + 176) << button;
            }
        }
        // Home shifts by twice relativeSize.x, where the pause columns shift by it once.
        EXPECT_FLOAT_EQ(find(dim, BreloGUI::BUTTON_HOME)->getPositionX(),
                        944 + 2 * GlobalVar::relativeSize.x);
        screen->removeChild(dim);
    }
}

// The first three fields set the scene; touch, toast and login are what one press must then cause.
struct FacebookCase {
    bool helpShown;
    bool loggedIn;
    bool internet;
    bool touch;
    const char* toast;  // nullptr: none
    bool login;
};

TEST_F(DialogKit, facebookButtonLogsInOnlyWhenItCan) {
    // Each row stops at a later gate. An open help swallows the press without even a sound, a
    // player already logged in gets only the sound, a missing connection adds the toast, and only
    // the last row reaches the login.
    const FacebookCase cases[] = {
        {true, false, true, false, nullptr, false},
        {false, true, true, true, nullptr, false},
        {false, false, false, true, "No Internet, facebook login failed", false},
        {false, false, true, true, nullptr, true},
    };
    for (const FacebookCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "help " << c.helpShown << " logged in " << c.loggedIn
                                          << " internet " << c.internet);
        // Calls and sounds pile up over the rounds, so both lists are emptied for the counts to
        // cover one press.
        host.host->calls.clear();
        audio->clearCalls();
        // Set again each round, because the check at the end can notice the mark being cleared
        // only if it was there before the press.
        engine::Settings::shared().setBool(CustomVar::VAR_HAS_SAVED_OFFLINE_NAME, true);
        BreloGUI::HELP_SHOWN = c.helpShown;
        hostAnswers("getLoginStatus", c.loggedIn);
        hostAnswers("hasInternetAccess", c.internet);
        BreloGUI::FBCallback(nullptr);
        EXPECT_EQ(effects().size(), c.touch ? 1u : 0u);
        EXPECT_EQ(toasts(),
                  c.toast ? std::vector<std::string>{c.toast} : std::vector<std::string>{});
        EXPECT_EQ(hostCalls("login"), c.login ? 1 : 0);
        // A login about to start makes the next name come from Facebook.
        EXPECT_EQ(CustomVar::hasSavedOfflineName(), !c.login);
    }
}

}  // namespace
