// The online play scene: building from the room's roster, opening, the own player's moves as
// messages, the pause mirrored on every device, the end of the game and leaving the room. The
// waits, the room listener and lost players are in ScenePlayOnRoom.cpp.
#include "screens/ScenePlayOn.h"

#include "app/GlobalVar.h"
#include "dialogs/BreloGUI.h"
#include "engine/ActionComposite.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "frame/BreloAudio.h"
#include "nearby/NearbyVar.h"

namespace {

constexpr const char* SEND_PAWN_KEY = "timerSendPawn";

}  // namespace

ScenePlayOn::WaitLimits ScenePlayOn::waitLimits;

ScenePlayOn::ScenePlayOn() : PlayScene(NAME, rules::ONLINE_SEAT_TABLE, true) {}

engine::Scene* ScenePlayOn::scene() {
    // The message handling knows this screen by its layer's name.
    return Screen::scene<ScenePlayOn>(NAME);
}

// ---- Build ----

bool ScenePlayOn::build() {
    NearbyVar::state = NearbyVar::STATE_PLAYING;
    ownSeat_ = CustomVar::w_idxPlayer;
    if (ownSeat_ < 0 || ownSeat_ >= SEAT_COUNT) {
        engine::log("ScenePlayOn: this device has no seat (%d)", ownSeat_);
        return false;
    }
    // Every seat starts on the holes of its own point, whatever the roster last held.
    Roster roster = CustomVar::w_Players;
    for (int seat = 0; seat < SEAT_COUNT; ++seat) {
        CustomVar::Player& player = roster[seat];
        for (int l = 0; l < PAWN_COUNT; ++l) {
            player.posPawn[l] = NuviTile::idPosStart[startPointOf(seat)][l];
        }
        player.jmlFinish = 0;
        player.jmlJump = 0;
        player.jmlTurn = 0;
    }
    const int first = CustomVar::w_currentPlayer >= 0 ? CustomVar::w_currentPlayer : 0;
    if (!buildBoard(roster, first)) return false;
    seats_[ownSeat_].nameLabel->setString(OWN_SEAT_NAME);
    return true;
}

std::string ScenePlayOn::turnOwnerName(int seat) const {
    return seat == ownSeat_ ? OWN_TURN_NAME : seats_[seat].player.name;
}

// ---- Lifecycle ----

void ScenePlayOn::playOpening() {
    onfreeze();
    BreloAudio::stopBackgroundMusic();
    if (BreloAudio::isMusicEnabled()) BreloAudio::playGameTheme(1, 2);
    afterOpening();
}

void ScenePlayOn::afterOpening() {
    if (!CustomVar::w_roomMaster) {
        CustomVar::w_readyToPlay[ownSeat_] = true;
        send(CustomVar::getIntMessage(CustomVar::CODE_READY_TO_PLAY + ownSeat_, 1));
    }
    currentSeat_ = 0;
    CustomVar::w_currentPlayer = 0;
    waitToStartGame();
    schedule([this](float dt) { listenRoomState(dt); }, NearbyVar::DELAY_URGENT, "listenRoomState");
}

// ---- The own player's moves ----

bool ScenePlayOn::acceptsTouches() const {
    return turnOpen_ && !leaving_ && currentSeat_ == ownSeat_ && BreloGUI::STATE == STATE_PLAYING;
}

void ScenePlayOn::onPawnSelected() {
    if (currentSeat_ == ownSeat_) scheduleSendPawn();
}

void ScenePlayOn::scheduleSendPawn() {
    pawnSendPending_ = 1;
    scheduleOnce([this](float dt) { timerSendPawn(dt); }, NearbyVar::DELAY_URGENT, SEND_PAWN_KEY);
}

void ScenePlayOn::timerSendPawn(float) {
    if (pawnSendPending_ == 1) send(CustomVar::getIntMessage(CustomVar::CODE_PAWN, selectedPawn_));
    pawnSendPending_ = 0;
}

void ScenePlayOn::onMoveChosen(int hole) {
    turnOpen_ = false;
    if (currentSeat_ != ownSeat_) return;
    pawnSendPending_ = 0;
    unschedule(SEND_PAWN_KEY);
    send(CustomVar::getMoveMessage(selectedPawn_, hole));
}

void ScenePlayOn::onHopCounted() {
    // The room's roster keeps the hops for the result dialog.
    CustomVar::w_Players[currentSeat_].jmlJump += 1;
}

void ScenePlayOn::endGame() {
    gameOver_ = true;
    NearbyVar::jniSetGameEnded(true);
    engine::log("END");
    finishGame(CustomVar::w_Players);
}

// ---- Pause on every device ----

void ScenePlayOn::ButtonPauseCallback(engine::Ref*) {
    if (isFrozen() || BreloGUI::STATE != STATE_PLAYING) return;
    // Every device's listener opens the dialog, this one's included.
    CustomVar::w_paused = true;
    send(CustomVar::getIntMessage(CustomVar::CODE_STATE_PAUSE, 1));
}

void ScenePlayOn::callResume(engine::Ref*) {
    if (isFrozen() || BreloGUI::STATE != STATE_PAUSE) return;
    CustomVar::w_paused = false;
    send(CustomVar::getIntMessage(CustomVar::CODE_STATE_RESUME, 1));
}

void ScenePlayOn::simulateButtonPauseCallback() {
    // Unlike offline nothing is held: the room's game goes on under the dialog.
    openPauseDialog(
        nullptr, [this](engine::Ref* item) { callHome(item); }, nullptr,
        [this](engine::Ref* item) { callResume(item); },
        [this](engine::Ref* item) { callMusic(item); },
        [this](engine::Ref* item) { callSfx(item); });
}

void ScenePlayOn::simulateButtonClosePausedCallback() {
    closePauseDialog();
}

void ScenePlayOn::callMusic(engine::Ref*) {
    BreloAudio::toggleMusic(BreloAudio::Theme::GAME);
}

void ScenePlayOn::callSfx(engine::Ref*) {
    BreloAudio::toggleEffect();
}

void ScenePlayOn::onBackInDialog(int32_t dialogState) {
    if (dialogState == STATE_PAUSE) callResume(nullptr);
    if (dialogState == STATE_RESULT) callDone(nullptr);
}

// ---- Leaving ----

void ScenePlayOn::callHome(engine::Ref*) {
    if (isFrozen() || BreloGUI::STATE != STATE_PAUSE) return;
    leave();
}

void ScenePlayOn::callDone(engine::Ref*) {
    if (isFrozen() || BreloGUI::STATE != STATE_RESULT) return;
    leave();
}

void ScenePlayOn::leave() {
    stopRoomTick();
    setNextScreen(NEXT_MENU);
    playClosing();
    BreloAudio::playEffect(BreloAudio::TOUCH);
}

void ScenePlayOn::leaveRoom() {
    NearbyVar::state = NearbyVar::STATE_IDLE;
    NearbyVar::jniLeaveRoom();
    CustomVar::resetWifiVariable();
}

bool ScenePlayOn::onCloseRequest() {
    stopRoomTick();
    leaveRoom();
    return false;
}

void ScenePlayOn::takeLeave() {
    GlobalVar::jniHideBannerAds();
    leaveRoom();
    // Every second interstitial request shows nothing, as the host counts them.
    const bool skipAd =
        GlobalVar::interstitialCounter >= 1 && GlobalVar::interstitialCounter % 2 == 1;
    if (!skipAd) {
        if (gameOver_ && GlobalVar::jniIsInterstitialVideoAvailable()) {
            GlobalVar::jniShowInterstitialVideoAds();
        } else {
            GlobalVar::jniShowCloseAdsMust();
        }
    }
    if (BreloAudio::isBackgroundMusicPlaying()) BreloAudio::stopBackgroundMusic();
}

void ScenePlayOn::send(const std::string& text) const {
    NearbyVar::jniSendMessage(text);
}
