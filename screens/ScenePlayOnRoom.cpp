// The online play scene's room: the waits that keep the devices in step, the network turn
// change, the room listener that mirrors remote moves and the pause, and lost players.
#include <cstdio>
#include <vector>

#include "app/GlobalVar.h"
#include "dialogs/BreloGUI.h"
#include "engine/ActionComposite.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "nearby/NearbyVar.h"
#include "rules/TurnLogic.h"
#include "screens/ScenePlayOn.h"

namespace {

constexpr const char* ROOM_TICK_KEY = "listenRoomState";
// How long the board stays dimmed before a lost game returns to the menu.
constexpr double LEAVE_AFTER_LOSS = 2.0;
// How far the statistics tiles close up over a lost seat's tile.
constexpr float STATISTICS_SLOT_WIDTH = 60.0f;

}  // namespace

// ---- The waits ----

void ScenePlayOn::waitToStartGame() {
    startWait(Wait::START);
}

void ScenePlayOn::waitToEndTurn() {
    startWait(Wait::END_TURN);
}

void ScenePlayOn::waitToPlayAgain() {
    startWait(Wait::PLAY_AGAIN);
}

void ScenePlayOn::startWait(Wait wait) {
    // One loop at a time: a wait that starts while another is pending takes its place (a lost
    // mover's turn passing while the devices still meet after a turn change).
    wait_ = wait;
    if (!waitLoopRunning_) waitStep();
}

void ScenePlayOn::waitStep() {
    waitLoopRunning_ = false;
    const Wait wait = wait_;
    if (wait == Wait::NONE || leaving_) return;
    ++waitTicks_;
    if (wait != Wait::PLAY_AGAIN) CustomVar::addLoadingIcon(this);

    bool complete = true;
    if (CustomVar::w_roomMaster) {
        complete = masterWaitComplete(wait);
    } else if (wait != Wait::START && CustomVar::w_currentPlayer < 0) {
        engine::logDebug("w_currentPlayer: %d", CustomVar::w_currentPlayer);
        complete = false;
    }
    if (complete) {
        wait_ = Wait::NONE;
        completeWait(wait);
        return;
    }
    waitLoopRunning_ = true;
    runAction(engine::Sequence::create(engine::DelayTime::create(NearbyVar::DELAY_NORMAL),
                                       engine::CallFunc::create([this] { waitStep(); })));
}

bool ScenePlayOn::answersWaits(int seat) const {
    const CustomVar::Player& record = seats_[seat].player;
    const bool inGame = record.type != CustomVar::TYPE_NONE || record.jmlJump != 0;
    // A finished player who has left is out of the waits at once: the board does not announce
    // it (its seat is already done), but nobody must wait for it.
    return inGame && CustomVar::w_Players[seat].type != CustomVar::TYPE_NONE;
}

bool ScenePlayOn::masterWaitComplete(Wait wait) {
    const std::array<bool, SEAT_COUNT>& flags =
        wait == Wait::START ? CustomVar::w_readyToPlay : CustomVar::w_doneListen;
    engine::logDebug("wait: %d %d %d %d %d %d", flags[0], flags[1], flags[2], flags[3], flags[4],
                     flags[5]);
    const double limitTicks = waitLimits.missSeconds / NearbyVar::DELAY_NORMAL;
    const bool missNow = waitTicks_ >= limitTicks;
    bool complete = true;
    std::vector<int> dropped;
    for (int i = 1; i < SEAT_COUNT; ++i) {
        if (!answersWaits(i) || flags[i]) continue;
        complete = false;
        if (!missNow) continue;
        waitTicks_ = 0;
        waitMiss_[i] += 1;
        if (waitMiss_[i] > waitLimits.maxMisses) dropped.push_back(i);
    }
    // Dropping a player changes the roster: done after looking at every seat.
    for (int i : dropped) {
        engine::log("ScenePlayOn: player %d stopped answering", i);
        NearbyVar::jniRemoveClient(CustomVar::w_playerId[i]);
        CustomVar::handleDisconnected(i);
    }
    return complete;
}

void ScenePlayOn::completeWait(Wait wait) {
    clearWaitMisses();
    CustomVar::w_doneListen.fill(false);
    switch (wait) {
        case Wait::START:
        case Wait::PLAY_AGAIN:
            CustomVar::removeLoadingIcon(this);
            unfreeze();
            // The next turn begins.
            turnOpen_ = true;
            return;
        case Wait::END_TURN:
            if (CustomVar::w_roomMaster) {
                Roster players;
                for (int seat = 0; seat < SEAT_COUNT; ++seat) players[seat] = seats_[seat].player;
                const rules::NextTurn next = rules::nextSeat(players, currentSeat_);
                // Back to the current seat when no other plays: it moves again, or the game
                // is over.
                const int seat = next.kind == rules::NextTurn::NEXT_SEAT ? next.seat : currentSeat_;
                CustomVar::w_currentPlayer = seat;
                send(CustomVar::getIntMessage(CustomVar::CODE_CURRENT_PLAYER, seat));
            }
            endTurn();
            return;
        case Wait::NONE:
            return;
    }
}

void ScenePlayOn::resetWaitMiss(int32_t player) {
    if (player >= 0 && player < SEAT_COUNT) waitMiss_[player] = 0;
}

void ScenePlayOn::reportDone(bool awaitNextSeat) {
    if (!CustomVar::w_roomMaster && awaitNextSeat) CustomVar::w_currentPlayer = -1;
    CustomVar::w_doneListen[ownSeat_] = true;
    if (!CustomVar::w_roomMaster) {
        send(CustomVar::getIntMessage(CustomVar::CODE_STATE_DONE_LISTEN + ownSeat_, 1));
    }
}

// ---- The network turn change ----

void ScenePlayOn::afterMove() {
    reportDone(true);
    waitToEndTurn();
}

void ScenePlayOn::endTurn() {
    turnOpen_ = false;
    selectedPawn_ = -1;
    targetHole_ = -1;
    CustomVar::w_pawn = -1;
    CustomVar::w_helper = -1;
    const int next = CustomVar::w_currentPlayer;
    if (next == currentSeat_) {
        if (seats_[currentSeat_].player.type != CustomVar::TYPE_NONE) {
            // The only seat still playing moves again.
            reportDone(false);
            waitToPlayAgain();
            return;
        }
        engine::log("this is the end");
        CustomVar::removeLoadingIcon(this);
        unfreeze();
        runAction(engine::Sequence::create(engine::DelayTime::create(1.0),
                                           engine::CallFunc::create([this] { endGame(); })));
        return;
    }
    engine::log("stil play, prev: %d | next: %d", currentSeat_, next);
    if (next < 0 || next >= SEAT_COUNT) return;
    currentSeat_ = next;
    runTurnChange([this] {
        // A lost mover's turn is already passing on: that wait goes on instead.
        if (wait_ == Wait::END_TURN) return;
        reportDone(false);
        waitToPlayAgain();
    });
}

// ---- The room tick and listener ----

void ScenePlayOn::listenRoomState(float) {
    if (leaving_) return;
    if (isAllDC()) {
        engine::log("All DC");
        endForLackOfPlayers();
    } else if (isGameOver()) {
        // The result follows from the last turn's end.
        engine::logDebug("game over");
    } else {
        listenRoomState();
    }
}

bool ScenePlayOn::isGameOver() const {
    for (const SeatRecord& seat : seats_) {
        if (seat.player.type == CustomVar::TYPE_HUMAN) return false;
    }
    return true;
}

bool ScenePlayOn::isAllDC() const {
    int inGame = 0;
    for (const SeatRecord& seat : seats_) {
        const CustomVar::Player& p = seat.player;
        if (p.type == CustomVar::TYPE_HUMAN || (p.jmlJump > 0 && p.jmlTurn > 0)) ++inGame;
    }
    return inGame < 2;
}

void ScenePlayOn::listenRoomState() {
    engine::logDebug("listening");
    if (CustomVar::w_paused && BreloGUI::STATE == STATE_PLAYING) simulateButtonPauseCallback();
    if (!CustomVar::w_paused && BreloGUI::STATE == STATE_PAUSE) {
        simulateButtonClosePausedCallback();
    }
    if (currentSeat_ != ownSeat_ && CustomVar::w_currentPlayer >= 0) mirrorRemoteMove();

    if (NearbyVar::state == NearbyVar::STATE_IDLE || !NearbyVar::jniIsServiceAvailable()) {
        roomLost();
        return;
    }
    takeLostPlayers();
}

void ScenePlayOn::mirrorRemoteMove() {
    engine::logDebug("idxHelper: %d | %d", targetHole_, CustomVar::w_helper);
    engine::logDebug("idxPawn: %d | %d", selectedPawn_, CustomVar::w_pawn);
    // Only a turn that is open here is replayed: the devices meet before every turn.
    if (!turnOpen_ || seats_[currentSeat_].player.type != CustomVar::TYPE_HUMAN) return;
    const int pawn = CustomVar::w_pawn;
    const int hole = CustomVar::w_helper;
    if (pawn >= PAWN_COUNT) return;

    if (hole < 0 || hole == targetHole_) {
        // A selection; a deselection (-1) is not shown.
        if (pawn >= 0 && pawn != selectedPawn_) {
            resetStateTile();
            selectPawn(pawn);
        }
        return;
    }
    if (pawn == refusedPawn_ && hole == refusedHole_) return;
    if (pawn < 0 || hole >= NuviTile::jmlTile) {
        engine::log("ScenePlayOn: seat %d sent no pawn for hole %d", currentSeat_, hole);
        refusedPawn_ = pawn;
        refusedHole_ = hole;
        return;
    }
    const bool selected = pawn == selectedPawn_;
    if (!selected) {
        resetStateTile();
        selectPawn(pawn);
    }
    if (tiles_[hole].getState() != TILE_HELPER) {
        // This board does not allow that move: it is not played, and the device waits for one
        // it allows.
        engine::log("ScenePlayOn: seat %d cannot move pawn %d to hole %d", currentSeat_, pawn,
                    hole);
        refusedPawn_ = pawn;
        refusedHole_ = hole;
        return;
    }
    // Set first, so that later ticks do not replay the move.
    targetHole_ = hole;
    turnOpen_ = false;
    if (selected) {
        selectHelper(hole);
        return;
    }
    // A move whose selection never arrived: the selection shows for one unit first.
    background_->runAction(
        engine::Sequence::create(engine::DelayTime::create(units(1.0)),
                                 engine::CallFunc::create([this, hole] { selectHelper(hole); })));
}

// ---- Lost players ----

bool ScenePlayOn::takeLostPlayers() {
    std::array<bool, SEAT_COUNT> lost{};
    bool anyLost = false;
    for (int j = 0; j < SEAT_COUNT; ++j) {
        if (isAllDC() || NearbyVar::state == NearbyVar::STATE_IDLE) break;
        if (j == ownSeat_) continue;
        const CustomVar::Player& roster = CustomVar::w_Players[j];
        if (seats_[j].player.type == roster.type || roster.type != CustomVar::TYPE_NONE) continue;
        engine::log("DC: %d : %s", j, roster.name.c_str());
        char toast[128];
        std::snprintf(toast, sizeof toast, TOAST_PLAYER_LOST, roster.name.c_str());
        GlobalVar::jniDisplayToast(toast, 0);
        removeLostSeat(j);
        lost[j] = true;
        anyLost = true;
    }
    if (!anyLost) return false;

    if (CustomVar::w_paused && CustomVar::w_roomMaster) {
        // A pause nobody may be left to lift ends with the loss.
        send(CustomVar::getIntMessage(CustomVar::CODE_STATE_RESUME, 0));
        if (BreloGUI::STATE == STATE_PAUSE) simulateButtonClosePausedCallback();
        CustomVar::w_paused = false;
    }
    if (isAllDC()) {
        endForLackOfPlayers();
        return true;
    }
    closeUpStatistics(lost);
    if (lost[currentSeat_]) {
        // The mover is gone: its turn passes once the others have answered.
        onfreeze();
        turnOpen_ = false;
        resetStateTile();
        reportDone(true);
        waitToEndTurn();
    }
    return true;
}

void ScenePlayOn::removeLostSeat(int seat) {
    SeatRecord& record = seats_[seat];
    record.player.type = CustomVar::TYPE_NONE;
    // A replayed move of the lost mover still waiting for its unit of selection is not played.
    if (seat == currentSeat_) background_->stopAllActions();
    for (int l = 0; l < PAWN_COUNT; ++l) {
        engine::SkeletonAnimation* pawn = record.pawns[l];
        if (pawn == nullptr) continue;
        pawn->stopAllActions();
        pawn->clearTracks();
        pawn->setToSetupPose();
        pawn->setAnimation(0, "Sedih", true);
        pawn->runAction(
            engine::Sequence::create(engine::DelayTime::create(1.5),
                                     engine::Spawn::create(engine::ScaleTo::create(0.75, 1.5f),
                                                           engine::FadeOut::create(0.5)),
                                     engine::Place::create({-100, -100})));
        tiles_[record.player.posPawn[l]].changeState(TILE_EMPTY);
    }
    record.player.jmlJump = 0;
    record.player.jmlTurn = 0;
}

void ScenePlayOn::closeUpStatistics(const std::array<bool, SEAT_COUNT>& lost) {
    int slots = 0;
    for (const SeatRecord& seat : seats_) slots += seat.statisticsTile != nullptr ? 1 : 0;
    engine::log("JML bermain: %d", slots);
    for (int gone = 0; gone < SEAT_COUNT; ++gone) {
        if (!lost[gone] || seats_[gone].statisticsTile == nullptr) continue;
        engine::log("REMOVE: %d", gone);
        const int goneSlot = seats_[gone].player.idx;
        for (SeatRecord& seat : seats_) {
            if (seat.statisticsTile == nullptr || seat.player.idx <= goneSlot) continue;
            engine::log("PINDAH %d ke %d", seat.player.idx, seat.player.idx - 1);
            const engine::Vec2 at = seat.statisticsTile->getPosition();
            seat.statisticsTile->setPosition(at.x - STATISTICS_SLOT_WIDTH, at.y);
        }
        seats_[gone].statisticsTile->setVisible(false);
    }
}

// ---- Losing the game ----

void ScenePlayOn::stopRoomTick() {
    if (isScheduled(ROOM_TICK_KEY)) unschedule(ROOM_TICK_KEY);
}

void ScenePlayOn::endForLackOfPlayers() {
    if (leaving_) return;
    stopRoomTick();
    if (CustomVar::w_roomMaster) {
        GlobalVar::jniDisplayToast(TOAST_ALL_LOST, 1);
    } else {
        GlobalVar::jniDisplayToast(TOAST_LEFT_ROOM, 0);
    }
    leaveAfterLoss();
}

void ScenePlayOn::roomLost() {
    if (leaving_) return;
    stopRoomTick();
    engine::log("DC listen");
    const char* toast = !CustomVar::w_isRoomStarted ? TOAST_ROOM_LOST_BEFORE_START
                        : CustomVar::w_roomMaster   ? TOAST_ROOM_LOST
                                                    : TOAST_LEFT_ROOM;
    GlobalVar::jniDisplayToast(toast, 0);
    if (CustomVar::w_paused && BreloGUI::STATE == STATE_PAUSE) {
        simulateButtonClosePausedCallback();
    }
    leaveAfterLoss();
}

void ScenePlayOn::leaveAfterLoss() {
    leaving_ = true;
    turnOpen_ = false;
    NearbyVar::jniDisconnectService();
    NearbyVar::jniConnectService();
    onfreeze();
    setNextScreen(NEXT_MENU);
    // The dimmed layer replaces a waiting spinner: only one overlay shows at a time.
    CustomVar::removeLoadingIcon(this);
    CustomVar::addLoadingLayer(this);
    runAction(engine::Sequence::create(engine::DelayTime::create(LEAVE_AFTER_LOSS),
                                       engine::CallFunc::create([this] { playClosing(); })));
}
