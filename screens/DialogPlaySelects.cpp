/*
 * Shows the play-mode choice over an animated background and leads on to offline play, a saved
 * game, or the views for joining and creating a room. The offline handlers name the next screen
 * and play the closing, while the online ones must pass the login gate and then open a room view
 * within this screen. BreloGUI::STATE and the frozen flag tie this together: they mark a move in
 * progress, and STATE tells the close handler whether to leave the screen or only the room view.
 */
#include "screens/DialogPlaySelects.h"

#include <cstdio>

#include "app/GlobalVar.h"
#include "dialogs/BreloGUI.h"
#include "dialogs/LayoutFrame.h"
#include "engine/ActionComposite.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "frame/BreloAudio.h"
#include "frame/BreloRes.h"
#include "frame/ScreenRegistry.h"
#include "host/BreloFacebook.h"
#include "host/BreloGMSListener.h"
#include "nearby/NearbyVar.h"
#include "state/CustomVar.h"

namespace {

constexpr float ELASTIC_PERIOD = 0.3f;

// One background character: scale is its size at load and delay the seconds before it pops in, so
// Viri at 0.2 starts first and Coco at 0.45 last.
struct CharacterPlace {
    const char* skeleton;
    float scale;
    float x, y;
    double delay;
};
// The menu's monsters again, standing a little differently.
constexpr CharacterPlace CHARACTERS[6] = {
    {"spine/Ruru", 0.35f, 119, 545, 0.25}, {"spine/Coco", 0.6f, 919, 478, 0.45},
    {"spine/Nana", 0.6f, 184, 105, 0.35},  {"spine/Kaka", 1.0f, 126, 384, 0.3},
    {"spine/Lala", 0.5f, 890, 71, 0.4},    {"spine/Viri", 0.7f, 879, 289, 0.2},
};

// Replaces the running screen by a fresh play-mode screen, at once.
void reloadPlaySelects(engine::Node* layer) {
    // The cleanup comes before the new screen is requested, so it runs even when the registry
    // returns none.
    GlobalVar::layerCleanup(layer);
    if (engine::Scene* fresh = ScreenRegistry::createScene(DialogPlaySelects::NAME)) {
        engine::Director::shared().replaceScene(fresh);
    }
}

}  // namespace

DialogPlaySelects::DialogPlaySelects()
    : Screen(NAME, BackKeyRule::BUTTON, FrozenTouches::NOT_CLAIMED) {}

engine::Scene* DialogPlaySelects::scene() {
    return Screen::scene<DialogPlaySelects>();
}

bool DialogPlaySelects::build() {
    // STATE is static and outlives a screen, so a value left by an earlier one is dropped here.
    BreloGUI::STATE = BreloGUI::STATE_NONE;
    addMenuBackground();
    struct Decor {
        const char* frame;
        float y;
    };
    for (const Decor& decor : {Decor{"OrnamenAwan.png", 620}, Decor{"FGMenu.png", 252}}) {
        if (engine::Sprite* picture = BreloRes::createSprite(decor.frame)) {
            picture->setPosition(LayoutFrame::centred(512, decor.y));
            addChild(picture);
        }
    }
    for (const CharacterPlace& place : CHARACTERS) {
        const std::string base = place.skeleton;
        auto* chara = engine::SkeletonAnimation::createWithJsonFile(base + ".json", base + ".atlas",
                                                                    place.scale);
        // A character that fails to load is left out and the screen is still built.
        if (chara == nullptr) continue;
        chara->setAnimation(0, "BayanganIdle", true);
        chara->setPosition(LayoutFrame::centred(place.x, place.y));
        // The node grows from 0 to 1 because the character's own size was already given at load.
        chara->setScale(0.0f);
        chara->runAction(engine::Sequence::create(
            engine::DelayTime::create(place.delay),
            engine::EaseElasticOut::create(engine::ScaleTo::create(0.75, 1.0f), ELASTIC_PERIOD)));
        addChild(chara);
    }
    CustomVar::addPanelPlayerName(this);
    buildGroundBelow();
    buildJoinView();
    buildCreateView();
    buildButtons();
    return true;
}

void DialogPlaySelects::showPlayModes() {
    // Turns a member handler into a callback. It captures this as a plain pointer, so it must not
    // be called after the screen is gone.
    auto bind = [this](void (DialogPlaySelects::*handler)(engine::Ref*)) {
        return [this, handler](engine::Ref* item) { (this->*handler)(item); };
    };
    BreloGUI::showSelects(this, BreloGUI::DIALOG_Z, bind(&DialogPlaySelects::callNew),
                          bind(&DialogPlaySelects::callLoad), bind(&DialogPlaySelects::callJoin),
                          bind(&DialogPlaySelects::callCreate));
}

void DialogPlaySelects::playOpening() {
    onfreeze();
    // Until the delayed callback restores STATE_NONE, passOnlineGate() refuses to open a room view
    // and callClose() does not leave the screen.
    BreloGUI::STATE = BreloGUI::STATE_MOVING;
    BreloAudio::playEffect(BreloAudio::TOUCH);
    showPlayModes();
    runAction(engine::Sequence::create(engine::DelayTime::create(dialogMoveTime()),
                                       engine::CallFunc::create([this] {
                                           BreloGUI::STATE = BreloGUI::STATE_NONE;
                                           afterOpening();
                                       })));
    setNameWithFBName();
}

void DialogPlaySelects::setNameWithFBName() {
    engine::Node* panel = getChildByName("PanelUser");
    if (panel == nullptr) return;
    if (BreloFacebook::FBgetLoginStatus()) {
        CustomVar::setPanelPlayerName(this, CustomVar::getSavedOfflineName());
        panel->setVisible(true);
    } else {
        panel->setVisible(false);
    }
}

// ---- Offline ----

void DialogPlaySelects::callNew(engine::Ref*) {
    if (BreloGUI::HELP_SHOWN) return;
    // The target is named before the closing starts, because takeLeave() reads it to decide what
    // to shut down.
    setNextScreen(NEXT_PLAYER_SELECTS);
    playClosing();
    BreloAudio::playEffect(BreloAudio::TOUCH);
}

void DialogPlaySelects::callLoad(engine::Ref*) {
    if (BreloGUI::HELP_SHOWN) return;
    // A save that cannot be played is reported like a missing one, and the screen stays.
    if (CustomVar::isSavedGameExist() && CustomVar::loadGame()) {
        setNextScreen(NEXT_PLAY_OFF);
        playClosing();
    } else {
        GlobalVar::jniDisplayToast("No saved game exists", 1);
    }
    BreloAudio::playEffect(BreloAudio::TOUCH);
}

// ---- Online ----

std::string DialogPlaySelects::makeOnlineName() {
    // Joins the first name and a three-digit number, as in Ana_417, so equal first names seldom
    // clash. snprintf cuts the result at 127 characters, so a very long first name would lose the
    // number.
    facebookFirstName_ = BreloFacebook::FBgetFirstName();
    char name[128];
    std::snprintf(name, sizeof name, "%s_%d", facebookFirstName_.c_str(),
                  engine::Random::shared().intInRange(100, 999));
    return name;
}

// Returns true only when a room view may open now. A tap that has to start the login returns false
// without waiting for it, so the player taps again once logged in.
bool DialogPlaySelects::passOnlineGate(bool create) {
    if (!BreloFacebook::FBgetLoginStatus()) {
        if (!GlobalVar::jniHasInternet()) {
            GlobalVar::jniDisplayToast("No Internet, facebook login failed", 2000);
            return false;
        }
        GlobalVar::jniDisplayToast("Please login with Facebook", 2000);
        // The coming login derives a new player name.
        engine::Settings::shared().setBool(CustomVar::VAR_HAS_SAVED_OFFLINE_NAME, false);
        BreloFacebook::FBlogin();
        return false;
    }
    // Joining needs the name as much as creating: a room would otherwise list the placeholder
    // "your_name" for every player who logged in before a name was made.
    (void)create;
    if (!CustomVar::hasSavedOfflineName()) {
        CustomVar::saveOfflineName(makeOnlineName());
        setNameWithFBName();
    }
    // The name goes into messages as one field: cleaned of the characters that end one.
    CustomVar::playerName = CustomVar::cleanString(CustomVar::getSavedOfflineName());
    engine::log("playerName: %s", CustomVar::playerName.c_str());
    // Tested last, so login and naming go ahead even during a move, but no room view opens until
    // the screen is at rest.
    return !isFrozen() && BreloGUI::STATE == BreloGUI::STATE_NONE;
}

void DialogPlaySelects::callJoin(engine::Ref*) {
    if (BreloGUI::HELP_SHOWN) return;
    if (!passOnlineGate(false)) return;
    // The listener's role is set before the view opens; takeLeave() puts it back to idle.
    BreloGMSListener::state = BreloGMSListener::STATE_JOIN_ROOM;
    openRoomView(VIEW_JOIN);
    BreloAudio::playEffect(BreloAudio::TOUCH);
}

void DialogPlaySelects::callCreate(engine::Ref*) {
    if (BreloGUI::HELP_SHOWN) return;
    if (!passOnlineGate(true)) return;
    BreloGMSListener::state = BreloGMSListener::STATE_CREATE_ROOM;
    openRoomView(VIEW_CREATE);
    BreloAudio::playEffect(BreloAudio::TOUCH);
}

bool DialogPlaySelects::openRoomView(int view) {
    // Checked before anything changes, so when nearby play is not ready the play-mode choice stays
    // up and usable.
    if (!CustomVar::isNearbyReady()) return false;
    CustomVar::resetWifiVariable();
    onfreeze();
    BreloGUI::STATE = BreloGUI::STATE_MOVING;
    // The old dialog leaves while the room view comes in, and the single delay below covers both.
    // Only then are the buttons enabled and the view's own state set, which callClose() needs to
    // recognise an open room view.
    BreloGUI::closeDialog(this, BreloGUI::SELECTS);
    updateView(view);
    const bool create = view == VIEW_CREATE;
    runAction(engine::Sequence::create(
        engine::DelayTime::create(dialogMoveTime()), engine::CallFunc::create([this, create] {
            if (getButtonContainer() != nullptr) getButtonContainer()->setEnabled(true);
            BreloGUI::STATE = create ? STATE_CREATE_VIEW : STATE_JOIN_VIEW;
            // The join view's first search releases the screen when it ends.
            if (create) unfreeze();
        })));
    return true;
}

void DialogPlaySelects::onFBConnected() {
    // With a name already saved there is nothing new to show, so the screen is not reloaded.
    if (CustomVar::hasSavedOfflineName()) return;
    // Saved before the reload, because the fresh screen reads the saved name for its panel in
    // setNameWithFBName().
    CustomVar::saveOfflineName(makeOnlineName());
    // Reloaded, the play-mode choice shows its logged-in layout and the panel the new name.
    runAction(
        engine::Sequence::create(engine::DelayTime::create(0.5),
                                 engine::CallFunc::create([this] { reloadPlaySelects(this); })));
}

// ---- Closing ----

void DialogPlaySelects::callClose(engine::Ref*) {
    if (isFrozen()) return;
    if (BreloGUI::HELP_SHOWN) {
        // A help panel that is not ready to close swallows the tap, so closing cannot start too
        // early.
        if (!BreloGUI::HELP_READY_CLOSE) return;
        engine::Node* panel = getChildByName(BreloGUI::HELP_PANEL);
        engine::Node* closeMenu = getChildByName(BreloGUI::HELP_CLOSE_MENU);
        engine::log("PanelHelp: %d    | PanelHelpButtonClose: %d", panel != nullptr ? 1 : 0,
                    closeMenu != nullptr ? 1 : 0);
        if (panel != nullptr && closeMenu != nullptr) {
            BreloGUI::closeHelp(this);
        } else {
            // With either help node missing, closeHelp() is not used. The flags are cleared by
            // hand, since HELP_SHOWN left true would keep all four play-mode buttons blocked, and
            // the reload gives a fresh screen.
            BreloGUI::HELP_SHOWN = false;
            BreloGUI::HELP_READY_CLOSE = false;
            reloadPlaySelects(this);
        }
        return;
    }
    // Closing goes one step at a time: from the play-mode choice to the menu, from a room view
    // back to the choice. In any other state, such as STATE_MOVING, only the sound plays.
    if (BreloGUI::STATE == BreloGUI::STATE_NONE) {
        setNextScreen(NEXT_MENU);
        playClosing();
    } else if (BreloGUI::STATE == STATE_JOIN_VIEW || BreloGUI::STATE == STATE_CREATE_VIEW) {
        // Discovery goes on and the nearby state stays: the next search starts afresh.
        closeRoomView();
    }
    BreloAudio::playEffect(BreloAudio::TOUCH);
}

void DialogPlaySelects::takeLeave() {
    BreloGMSListener::state = BreloGMSListener::STATE_IDLE;
    // Discovery is stopped only on the way to the waiting room; for any other next screen it is
    // left as it is.
    if (getNextScreen() == NEXT_WAITING_ROOM) NearbyVar::jniStopRoomDiscovery();
}
