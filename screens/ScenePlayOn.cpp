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
#include "nearby/RoomAuthority.h"
#include "nearby/RoomState.h"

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
    RoomAuthority::startGame();
    waitToStartGame();
    schedule([this](float dt) { listenRoomState(dt); }, NearbyVar::DELAY_URGENT, "listenRoomState");
    // What other devices do shows on the frame it arrives.
    schedule([this](float dt) { roomFrame(dt); }, 0.0, "roomFrame");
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
    moving_ = true;
    movePlayedTurn_ = sceneTurn_;
    if (currentSeat_ != ownSeat_) return;
    pawnSendPending_ = 0;
    unschedule(SEND_PAWN_KEY);
    CustomVar::w_room.moveHeard = true;
    if (CustomVar::w_roomMaster) {
        // The room master's own move goes onto the room's board like any other.
        std::string why;
        if (!RoomAuthority::takeMove(ownSeat_, selectedPawn_, hole, why)) {
            engine::log("ScenePlayOn: the room's board refused the own move: %s", why.c_str());
        }
    }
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
    askPause(true);
}

void ScenePlayOn::callResume(engine::Ref*) {
    // The dialog's buttons answer whenever it is up, also while a move plays under it.
    if (BreloGUI::STATE != STATE_PAUSE) return;
    askPause(false);
}

void ScenePlayOn::askPause(bool pause) {
    const int32_t code = pause ? CustomVar::CODE_STATE_PAUSE : CustomVar::CODE_STATE_RESUME;
    if (CustomVar::w_roomMaster) {
        // The room master's own press keeps the limits every device keeps.
        std::string why;
        if (!RoomAuthority::askPause(ownSeat_, pause, why)) {
            engine::log("ScenePlayOn: %s not taken: %s", pause ? "pause" : "resume", why.c_str());
            return;
        }
    }
    // Every device's dialog follows the room's pause, this one's included; the room master
    // answers a client's press it does not take with the room's pause.
    CustomVar::w_paused = pause;
    send(CustomVar::getIntMessage(code, 1));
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
    if (BreloGUI::STATE != STATE_PAUSE) return;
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
