/*
 * Drives a screen from its build through its opening and dialogs to the hand-over to the next
 * scene, calling virtual hooks where a screen differs. Two values steer it: the screen's own
 * frozen flag and BreloGUI::STATE, which lies outside the screen and tells whether a dialog is up
 * or moving. Opening, closing and dialog moves set the flag first and, except for closing, clear
 * it when done. Touches and the back key are filtered by these values before they reach the
 * screen's own handlers.
 */
#include "frame/Screen.h"

#include "app/GlobalVar.h"
#include "dialogs/BreloGUI.h"
#include "engine/ActionComposite.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventListener.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Transition.h"
#include "frame/BreloAudio.h"
#include "frame/ScreenRegistry.h"
#include "frame/ScreenTransitions.h"

Screen::Screen(std::string screenName, BackKeyRule backKey, FrozenTouches frozenTouches)
    : screenName_(std::move(screenName)), backKey_(backKey), frozenTouches_(frozenTouches) {}

// The selector and the flag are reset before build(), so values that build() sets survive. The
// opening comes last because it may animate what build() made; a failed build skips it.
bool Screen::init() {
    GlobalVar::jniLogEvent(screenName_);
    listenForInput(true);
    nextScreen_ = 0;
    frozen_ = false;
    if (!build()) return false;
    playOpening();
    return true;
}

void Screen::addMenuBackground() {
    addChild(engine::LayerColor::create(MENU_SCENERY_COLOR), -100);
}

// ---- Lifecycle ----

void Screen::playOpening() {
    onfreeze();
    afterOpening();
}

void Screen::afterOpening() {
    unfreeze();
}

void Screen::playClosing() {
    onfreeze();
    afterClosing();
}

void Screen::afterClosing() {
    // Stopping the actions first also cancels a dialog wait still running on this layer, so its
    // callback cannot unfreeze a screen that is leaving.
    stopAllActions();
    BreloAudio::stopAllEffects();
    takeLeave();
    // For example, "SceneMenu" with selector 1 finds the row to "DialogPlaySelects", a 0.25 s
    // fade; with selector 0 it finds none.
    const ScreenTransition* row = findScreenTransition(screenName_, nextScreen_);
    if (row == nullptr) {
        engine::log("%s: no screen follows selector %d", screenName_.c_str(), nextScreen_);
        return;
    }
    if (!runScreenTransition(*row)) {
        engine::log("%s: could not open %s", screenName_.c_str(), row->to);
    }
}

// ---- Dialog protocol ----

bool Screen::openDialog(int32_t dialogState, const std::function<void()>& show) {
    if (frozen_ || BreloGUI::STATE != BreloGUI::STATE_NONE) return false;
    onfreeze();
    if (buttonContainer_ != nullptr) buttonContainer_->setEnabled(false);
    // Until the wait ends, this value makes both openDialog and closeDialog refuse. The wait goes
    // by time alone, so dialogMoveTime() has to cover the movement that show() starts.
    BreloGUI::STATE = BreloGUI::STATE_MOVING;
    if (show) show();
    runAction(engine::Sequence::create(engine::DelayTime::create(dialogMoveTime()),
                                       engine::CallFunc::create([this, dialogState] {
                                           BreloGUI::STATE = dialogState;
                                           unfreeze();
                                       })));
    return true;
}

bool Screen::closeDialog(int32_t dialogState, const std::function<void()>& close) {
    if (frozen_ || BreloGUI::STATE != dialogState) return false;
    onfreeze();
    BreloGUI::STATE = BreloGUI::STATE_MOVING;
    if (close) close();
    runAction(engine::Sequence::create(engine::DelayTime::create(dialogMoveTime()),
                                       engine::CallFunc::create([this] {
                                           BreloGUI::STATE = BreloGUI::STATE_NONE;
                                           // The buttons come back only here: an open dialog
                                           // leaves the screen unfrozen but its button container
                                           // still disabled.
                                           if (buttonContainer_ != nullptr) {
                                               buttonContainer_->setEnabled(true);
                                           }
                                           unfreeze();
                                       })));
    return true;
}

void Screen::goHomeFromDialog() {
    engine::Director& director = engine::Director::shared();
    if (engine::Scene* running = director.getRunningScene()) {
        GlobalVar::layerCleanup(running->getChildByTag(SCREEN_TAG));
    }
    engine::Scene* menu = ScreenRegistry::createScene("SceneMenu");
    if (menu == nullptr) return;
    director.replaceScene(engine::TransitionFade::create(HOME_FADE_TIME, menu));
}

// ---- Input ----

bool Screen::onTouchBegan(const engine::Touch& touch) {
    if (frozen_ && frozenTouches_ == FrozenTouches::NOT_CLAIMED) return false;
    return touchBegan(convertToNodeSpace(touch.getLocation()));
}

// Unlike onTouchBegan, moves and ends are passed on without looking at the frozen flag.
void Screen::onTouchMoved(const engine::Touch& touch) {
    touchMoved(convertToNodeSpace(touch.getLocation()));
}

void Screen::onTouchEnded(const engine::Touch& touch) {
    touchEnded(convertToNodeSpace(touch.getLocation()));
}

void Screen::onKeyPressed(int keyCode) {
    if (keyCode != engine::KEY_BACK) return;
    switch (backKey_) {
        case BackKeyRule::DIALOGS:
            // A frozen screen gets past this test only if it takes the back key in dialogs and
            // STATE is not STATE_NONE. A dialog still moving passes too, but the branches below
            // then do nothing.
            if (frozen_ &&
                !(takesBackInDialogWhileFrozen() && BreloGUI::STATE != BreloGUI::STATE_NONE)) {
                return;
            }
            if (BreloGUI::STATE == BreloGUI::STATE_NONE) {
                onBack();
            } else if (BreloGUI::STATE != BreloGUI::STATE_MOVING) {
                onBackInDialog(BreloGUI::STATE);
            }
            return;
        case BackKeyRule::BUTTON:
            onBack();
            return;
        case BackKeyRule::IGNORED:
            return;
    }
}

void Screen::onKeyReleased(int) {}

void Screen::onAcceleration(const engine::Acceleration&) {}
