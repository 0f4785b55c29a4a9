// The offline play scene: opening and closing, who moves next, the computer's turn, and the
// pause, replay and result dialogs. The board and the turn cycle are PlayScene's.
#include "screens/ScenePlayOff.h"

#include <optional>

#include "app/GlobalVar.h"
#include "dialogs/BreloGUI.h"
#include "engine/ActionComposite.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "frame/BreloAudio.h"
#include "rules/ComputerPlayer.h"
#include "rules/TileBoard.h"
#include "rules/TurnLogic.h"

ScenePlayOff::ScenePlayOff() : PlayScene(NAME, rules::OFFLINE_SEAT_TABLE, false) {}

engine::Scene* ScenePlayOff::scene() {
    return Screen::scene<ScenePlayOff>();
}

bool ScenePlayOff::build() {
    if (!buildBoard(CustomVar::Players, CustomVar::currentPlayer)) return false;
    addNumberCompleteForSavedGame();
    return true;
}

// ---- Lifecycle ----

void ScenePlayOff::playOpening() {
    onfreeze();
    if (GlobalVar::jniIsInterstitialVideoAvailable()) {
        GlobalVar::jniShowInterstitialVideoAds();
    } else {
        GlobalVar::jniShowCloseAdsMust();
    }
    BreloAudio::stopBackgroundMusic();
    if (BreloAudio::isMusicEnabled()) BreloAudio::playGameTheme(1, 2);
    afterOpening();
}

void ScenePlayOff::afterOpening() {
    unfreeze();
    scheduleComputer(1.0);
}

void ScenePlayOff::scheduleComputer(double multiple) {
    if (seats_[currentSeat_].player.type != CustomVar::TYPE_COMP) return;
    background_->runAction(
        engine::Sequence::create(engine::DelayTime::create(units(multiple)),
                                 engine::CallFunc::create([this] { aiTurn(); })));
}

bool ScenePlayOff::acceptsTouches() const {
    // The computer's turn takes no touches, and neither does the board under an open dialog.
    return seats_[currentSeat_].player.type != CustomVar::TYPE_COMP &&
           BreloGUI::STATE == STATE_PLAYING;
}

void ScenePlayOff::takeLeave() {
    GlobalVar::jniHideBannerAds();
    if (BreloAudio::isBackgroundMusicPlaying()) BreloAudio::stopBackgroundMusic();
}

void ScenePlayOff::leave(int32_t selector) {
    setNextScreen(selector);
    playClosing();
    BreloAudio::playEffect(BreloAudio::TOUCH);
}

// ---- Dialogs ----

void ScenePlayOff::openPause() {
    openPauseDialog([this](engine::Ref* item) { callSave(item); },
                    [this](engine::Ref* item) { callHome(item); },
                    [this](engine::Ref* item) { callReplay(item); },
                    [this](engine::Ref* item) { callResume(item); },
                    [this](engine::Ref* item) { callMusic(item); },
                    [this](engine::Ref* item) { callSfx(item); });
}

void ScenePlayOff::ButtonPauseCallback(engine::Ref*) {
    if (isFrozen() || BreloGUI::STATE != STATE_PLAYING) return;
    openPause();
    // Holds a pending computer move until the game resumes.
    background_->pause();
}

bool ScenePlayOff::onCloseRequest() {
    static const std::string PAUSE_ON_CLOSE = "pauseOnClose";
    if (BreloGUI::STATE != STATE_PLAYING || isScheduled(PAUSE_ON_CLOSE)) return false;
    if (!isFrozen()) {
        ButtonPauseCallback(nullptr);
        return true;
    }
    // A move or a turn change is running: the pause opens as soon as the pause button would.
    // On the scene itself, which the pause does not stop.
    schedule(
        [this](float) {
            if (BreloGUI::STATE != STATE_PLAYING) {
                unschedule(PAUSE_ON_CLOSE);  // the game ended meanwhile: the result is shown
            } else if (!isFrozen()) {
                unschedule(PAUSE_ON_CLOSE);
                ButtonPauseCallback(nullptr);
            }
        },
        0.0, PAUSE_ON_CLOSE);
    return true;
}

void ScenePlayOff::callResume(engine::Ref*) {
    if (isFrozen() || BreloGUI::STATE != STATE_PAUSE) return;
    closePauseDialog([this] { background_->resume(); });
}

void ScenePlayOff::callReplay(engine::Ref*) {
    if (isFrozen() || BreloGUI::STATE != STATE_PAUSE) return;
    onfreeze();
    BreloGUI::STATE = BreloGUI::STATE_MOVING;
    BreloGUI::closeDialog(this, BreloGUI::PAUSE);
    BreloGUI::showReplay(
        this, DIALOG_Z, [this](engine::Ref* item) { callYes(item); },
        [this](engine::Ref* item) { callNo(item); });
    BreloAudio::playEffect(BreloAudio::TOUCH);
    runAfterDialogMove([this] {
        BreloGUI::STATE = STATE_REPLAY;
        unfreeze();
    });
}

void ScenePlayOff::callNo(engine::Ref*) {
    if (isFrozen() || BreloGUI::STATE != STATE_REPLAY) return;
    onfreeze();
    BreloGUI::STATE = BreloGUI::STATE_MOVING;
    BreloGUI::closeDialog(this, BreloGUI::REPLAY);
    openPause();
}

void ScenePlayOff::callYes(engine::Ref*) {
    if (isFrozen() || BreloGUI::STATE != STATE_REPLAY) return;
    std::array<CustomVar::Player, SEAT_COUNT> running;
    for (int seat = 0; seat < SEAT_COUNT; ++seat) running[seat] = seats_[seat].player;
    // Only the seats still playing now sit the new game.
    CustomVar::setupReplay(running);
    leave(NEXT_REPLAY);
}

void ScenePlayOff::callSave(engine::Ref*) {
    if (BreloGUI::STATE != STATE_PAUSE) return;
    BreloAudio::playEffect(BreloAudio::TOUCH);
    saveGame();
}

void ScenePlayOff::saveGame() {
    CustomVar::currentPlayer = currentSeat_;
    for (int seat = 0; seat < SEAT_COUNT; ++seat) CustomVar::Players[seat] = seats_[seat].player;
    // The player may quit next: say so when the save did not reach the disk.
    if (CustomVar::saveGame()) {
        GlobalVar::jniDisplayToast(TOAST_SAVED, 0);
    } else {
        GlobalVar::jniDisplayToast(TOAST_NOT_SAVED, 1);
    }
}

void ScenePlayOff::callHome(engine::Ref*) {
    if (isFrozen() || BreloGUI::STATE != STATE_PAUSE) return;
    leave(NEXT_MENU);
}

void ScenePlayOff::callDone(engine::Ref*) {
    if (isFrozen() || BreloGUI::STATE != STATE_RESULT) return;
    leave(NEXT_MENU);
}

void ScenePlayOff::callMusic(engine::Ref*) {
    BreloAudio::toggleMusic(BreloAudio::Theme::GAME);
}

void ScenePlayOff::callSfx(engine::Ref*) {
    BreloAudio::toggleEffect();
}

void ScenePlayOff::onBackInDialog(int32_t dialogState) {
    switch (dialogState) {
        case STATE_PAUSE:
            callResume(nullptr);
            return;
        case STATE_REPLAY:
            callNo(nullptr);
            return;
        case STATE_RESULT:
            callDone(nullptr);
            return;
        default:
            return;
    }
}

// ---- Passing the turn ----

void ScenePlayOff::endTurn() {
    selectedPawn_ = -1;
    targetHole_ = -1;
    Roster players;
    for (int seat = 0; seat < SEAT_COUNT; ++seat) players[seat] = seats_[seat].player;
    const rules::NextTurn next = rules::nextSeat(players, currentSeat_);

    switch (next.kind) {
        case rules::NextTurn::NEXT_SEAT:
            currentSeat_ = next.seat;
            runTurnChange([this] { unfreeze(); });
            break;
        case rules::NextTurn::SAME_SEAT:
            // The only seat still playing moves again.
            unfreeze();
            break;
        case rules::NextTurn::GAME_OVER:
            // The board stays frozen through the last second so that no dialog can open under
            // the result.
            runAction(engine::Sequence::create(engine::DelayTime::create(1.0),
                                               engine::CallFunc::create([this] { endGame(); })));
            return;
    }
    scheduleComputer(1.2);
}

void ScenePlayOff::endGame() {
    finishGame(CustomVar::Players);
}

// ---- The computer ----

void ScenePlayOff::aiTurn() {
    const std::optional<rules::AiEntry> move =
        computerChoice([](int lo, int hi) { return engine::Random::shared().intInRange(lo, hi); });
    if (!move) {
        // Not one pawn can move: the turn passes.
        engine::log("ScenePlayOff: seat %d cannot move and passes", currentSeat_);
        onfreeze();
        endTurn();
        return;
    }
    selectedPawn_ = -1;
    selectPawn(move->pawn);
    const int hole = move->hole;
    background_->runAction(
        engine::Sequence::create(engine::DelayTime::create(units(1.0)),
                                 engine::CallFunc::create([this, hole] { selectHelper(hole); })));
}
