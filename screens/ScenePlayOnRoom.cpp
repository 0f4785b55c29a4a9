// The online play scene's room: the waits that keep the devices in step, the network turn
// change, the room listener that mirrors remote moves and the pause, and lost players.
#include <algorithm>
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
#include "nearby/RoomAuthority.h"
#include "nearby/RoomState.h"
#include "rules/TurnLogic.h"
#include "screens/PlayBoard.h"
#include "screens/ScenePlayOn.h"

namespace {

constexpr const char* ROOM_TICK_KEY = "listenRoomState";
// How long the board stays dimmed before a lost game returns to the menu.
constexpr double LEAVE_AFTER_LOSS = 2.0;
// How far the statistics tiles close up over a lost seat's tile.
constexpr float STATISTICS_SLOT_WIDTH = 60.0f;
// The action that ends the game a second after the last turn.
constexpr int END_ACTION_TAG = 0x454e44;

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
    askTicks_ = 0;
    if (!waitLoopRunning_) waitStep();
}

void ScenePlayOn::waitStep() {
    waitLoopRunning_ = false;
    const Wait wait = wait_;
    if (wait == Wait::NONE || leaving_) return;
    ++waitTicks_;
    if (wait != Wait::PLAY_AGAIN) CustomVar::addLoadingIcon(this);
    if (CustomVar::w_roomMaster) {
        const std::array<bool, SEAT_COUNT>& flags =
            wait == Wait::START ? CustomVar::w_readyToPlay : CustomVar::w_doneListen;
        engine::logDebug("wait: %d %d %d %d %d %d", flags[0], flags[1], flags[2], flags[3],
                         flags[4], flags[5]);
    } else if (wait == Wait::END_TURN) {
        engine::logDebug("w_currentPlayer: %d", CustomVar::w_currentPlayer);
    }
    if (waitSatisfied(wait)) {
        wait_ = Wait::NONE;
        completeWait(wait);
        return;
    }
    countMisses(wait);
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

bool ScenePlayOn::waitSatisfied(Wait wait) const {
    if (!CustomVar::w_roomMaster) {
        // A client goes on at once, except after a move: then the room master's announcement
        // of the next seat ends the wait (takeEvent).
        return wait != Wait::END_TURN;
    }
    const RoomState& room = CustomVar::w_room;
    for (int i = 1; i < SEAT_COUNT; ++i) {
        if (!answersWaits(i)) continue;
        // After a move each client has reported twice since the announcement: its turn change,
        // then the move.
        const bool answered = wait == Wait::START      ? CustomVar::w_readyToPlay[i]
                              : wait == Wait::END_TURN ? room.reports[i] >= 2
                                                       : room.reports[i] >= 1;
        if (!answered) return false;
    }
    return true;
}

void ScenePlayOn::countMisses(Wait wait) {
    const double limitTicks = waitLimits.missSeconds / NearbyVar::DELAY_NORMAL;
    if (!CustomVar::w_roomMaster) {
        // Long without the next seat: ask the room master for what this device missed.
        if (wait != Wait::END_TURN || ++askTicks_ < limitTicks) return;
        askTicks_ = 0;
        // The report again, in case it was lost (the room master counts it once), then the ask.
        send(CustomVar::getIntMessage(CustomVar::CODE_STATE_DONE_LISTEN + ownSeat_, 1));
        send(CustomVar::getIntMessage(CustomVar::CODE_STATE_DONE_LISTEN + ownSeat_, 0));
        return;
    }
    if (waitTicks_ < limitTicks) return;
    const RoomState& room = CustomVar::w_room;
    std::vector<int> dropped;
    for (int i = 1; i < SEAT_COUNT; ++i) {
        if (!answersWaits(i)) continue;
        const bool answered = wait == Wait::START      ? CustomVar::w_readyToPlay[i]
                              : wait == Wait::END_TURN ? room.reports[i] >= 2
                                                       : room.reports[i] >= 1;
        if (answered) continue;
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
}

void ScenePlayOn::completeWait(Wait wait) {
    clearWaitMisses();
    CustomVar::w_doneListen.fill(false);
    switch (wait) {
        case Wait::START:
        case Wait::PLAY_AGAIN:
            CustomVar::removeLoadingIcon(this);
            if (currentSeat_ != ownSeat_ &&
                seats_[currentSeat_].player.type == CustomVar::TYPE_NONE) {
                // The seat announced was lost before its turn opened here (its loss came
                // while the announcement still waited): nobody will move for it, so the turn
                // passes as it passes for a mover lost during its turn.
                engine::log("ScenePlayOn: seat %d was lost before its turn opened", currentSeat_);
                passLostTurn();
                return;
            }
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
                RoomAuthority::announceTurn(seat);
                sceneTurn_ = CustomVar::w_room.turn;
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
    moving_ = false;
    reportDone(true);
    waitToEndTurn();
}

void ScenePlayOn::endTurn() {
    turnOpen_ = false;
    selectedPawn_ = -1;
    targetHole_ = -1;
    // The room's events keep what already arrived for the next turn: nothing of it is cleared.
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
        // Tagged: a board that differs from the room master's (its digest follows) takes the
        // room master's board instead of ending here.
        engine::Action* end = engine::Sequence::create(
            engine::DelayTime::create(1.0), engine::CallFunc::create([this] { endGame(); }));
        end->setTag(END_ACTION_TAG);
        runAction(end);
        return;
    }
    engine::log("stil play, prev: %d | next: %d", currentSeat_, next);
    if (next < 0 || next >= SEAT_COUNT) return;
    currentSeat_ = next;
    changingTurn_ = true;
    runTurnChange([this] {
        changingTurn_ = false;
        // The turn change is shown: reported even when the mover was lost meanwhile, so that
        // every client reports twice in every turn (the turn change, then the move or the
        // pass) whenever the loss came.
        reportDone(false);
        // A lost mover's turn is already passing on: that wait goes on instead.
        if (wait_ == Wait::END_TURN) return;
        waitToPlayAgain();
    });
}

// ---- The room's events, every frame ----

void ScenePlayOn::roomFrame(float) {
    if (leaving_) return;
    // The pause follows the room's at once, on every device.
    if (CustomVar::w_paused && BreloGUI::STATE == STATE_PLAYING) simulateButtonPauseCallback();
    if (!CustomVar::w_paused && BreloGUI::STATE == STATE_PAUSE) {
        simulateButtonClosePausedCallback();
    }
    CustomVar::w_room.events.drain([this](const RoomEvent& event) { return takeEvent(event); });
    if (wait_ != Wait::NONE && !leaving_ && waitSatisfied(wait_)) {
        const Wait wait = wait_;
        wait_ = Wait::NONE;
        completeWait(wait);
    }
}

RoomEvents::Taken ScenePlayOn::takeEvent(const RoomEvent& event) {
    using Taken = RoomEvents::Taken;
    if (leaving_) return Taken::WAIT;
    switch (event.kind) {
        case RoomEvent::Kind::SELECT:
        case RoomEvent::Kind::MOVE: {
            const bool isMove = event.kind == RoomEvent::Kind::MOVE;
            if (event.turn < sceneTurn_ || movePlayedTurn_ == event.turn) {
                if (isMove) engine::log("ScenePlayOn: a move of turn %d came late", event.turn);
                return Taken::DONE;
            }
            // Its turn is not open here yet: it waits, and so does everything after it.
            if (event.turn > sceneTurn_ || !turnOpen_) return Taken::WAIT;
            if (event.seat != currentSeat_ || currentSeat_ == ownSeat_ ||
                seats_[currentSeat_].player.type != CustomVar::TYPE_HUMAN) {
                return Taken::DONE;
            }
            if (isMove) {
                playRemoteMove(event.pawn, event.hole);
            } else if (event.pawn >= 0 && event.pawn != selectedPawn_) {
                // A deselection (-1) is not shown.
                resetStateTile();
                selectPawn(event.pawn);
            }
            return Taken::DONE;
        }
        case RoomEvent::Kind::TURN:
            if (wait_ == Wait::END_TURN && !busy()) {
                sceneTurn_ = event.turn;
                CustomVar::w_currentPlayer = event.seat;
                wait_ = Wait::NONE;
                completeWait(Wait::END_TURN);
                return Taken::DONE;
            }
            // The turn shown already, announced again.
            if (turnOpen_ && event.seat == currentSeat_ && movePlayedTurn_ != sceneTurn_) {
                return Taken::DONE;
            }
            return Taken::WAIT;
        case RoomEvent::Kind::DIGEST: {
            if (busy()) return Taken::WAIT;
            // Players the room has lost leave this board first, as they left the room's.
            takeLostPlayers();
            if (leaving_) return Taken::WAIT;
            if (lostSinceDigest(event.seatsInGame)) {
                // The digested board still has a seat this one has taken off since: the two
                // cannot agree, and nothing says this board is wrong. The next announcement
                // brings the digest of the board without it.
                engine::log("ScenePlayOn: the digest of turn %d is older than a loss, not compared",
                            event.roomTurn);
                return Taken::DONE;
            }
            const uint32_t own = boardNow().digest();
            if (own != event.digest) {
                engine::log(
                    "ScenePlayOn: the board differs from the room master's at turn %d "
                    "(%08x here, %08x there)",
                    event.roomTurn, own, event.digest);
                askForBoard("the digests differ");
            }
            return Taken::DONE;
        }
        case RoomEvent::Kind::BOARD:
            if (busy()) return Taken::WAIT;
            sceneTurn_ = event.turn;
            adoptBoard(event.board);
            return Taken::DONE;
    }
    return Taken::DONE;
}

void ScenePlayOn::playRemoteMove(int pawn, int hole) {
    const bool selected = pawn == selectedPawn_;
    if (!selected) {
        resetStateTile();
        selectPawn(pawn);
    }
    if (tiles_[hole].getState() != TILE_HELPER) {
        // This board does not allow the move the room took: the boards differ.
        engine::log("ScenePlayOn: seat %d cannot move pawn %d to hole %d", currentSeat_, pawn,
                    hole);
        resetStateTile();
        selectedPawn_ = -1;
        // Taken again if the room master sends it again, until its board has come.
        CustomVar::w_room.moveHeard = false;
        askForBoard("a move this board does not allow");
        return;
    }
    // Taken now, so that the move is played once.
    targetHole_ = hole;
    turnOpen_ = false;
    moving_ = true;
    movePlayedTurn_ = sceneTurn_;
    if (selected) {
        selectHelper(hole);
        return;
    }
    // A move whose selection never arrived: the selection shows for one unit first.
    background_->runAction(
        engine::Sequence::create(engine::DelayTime::create(units(1.0)),
                                 engine::CallFunc::create([this, hole] { selectHelper(hole); })));
}

// ---- The board the room compares ----

OnlineBoard ScenePlayOn::boardNow() const {
    OnlineBoard board;
    board.currentSeat = currentSeat_;
    for (int k = 0; k < SEAT_COUNT; ++k) {
        const CustomVar::Player& p = seats_[k].player;
        OnlineBoard::Seat& seat = board.seats[k];
        seat.type = p.type;
        seat.jmlFinish = p.jmlFinish;
        seat.jmlJump = p.jmlJump;
        seat.jmlTurn = p.jmlTurn;
        seat.onBoard =
            seats_[k].pawns[0] != nullptr && (p.type != CustomVar::TYPE_NONE || p.jmlTurn > 0);
        for (int l = 0; l < PAWN_COUNT; ++l) seat.posPawn[l] = p.posPawn[l];
    }
    return board;
}

void ScenePlayOn::askForBoard(const char* why) {
    if (CustomVar::w_roomMaster) return;
    engine::log("ScenePlayOn: asking the room master for its board (%s)", why);
    send(CustomVar::getIntMessage(CustomVar::CODE_ASK_BOARD, sceneTurn_));
}

void ScenePlayOn::adoptBoard(const OnlineBoard& board) {
    engine::log("ScenePlayOn: took the room master's board of turn %d, seat %d to move", board.turn,
                board.currentSeat);
    background_->stopAllActions();
    resetStateTile();
    selectedPawn_ = -1;
    targetHole_ = -1;
    for (int h = 0; h < NuviTile::jmlTile; ++h) tiles_[h].changeState(TILE_EMPTY);
    for (int k = 0; k < SEAT_COUNT; ++k) {
        SeatRecord& record = seats_[k];
        const OnlineBoard::Seat& seat = board.seats[k];
        record.player.type = seat.type;
        record.player.jmlFinish = seat.jmlFinish;
        record.player.jmlJump = seat.jmlJump;
        record.player.jmlTurn = seat.jmlTurn;
        record.player.posPawn = seat.posPawn;
        CustomVar::w_Players[k].jmlJump = seat.jmlJump;
        for (int l = 0; l < PAWN_COUNT; ++l) {
            engine::SkeletonAnimation* pawn = record.pawns[l];
            if (pawn == nullptr) continue;
            pawn->stopAllActions();
            if (!seat.onBoard) {
                pawn->setPosition({-100, -100});
                continue;
            }
            pawn->setPosition(holeScreenPosition(seat.posPawn[l]));
            tiles_[seat.posPawn[l]].changeState(TILE_PAWN);
        }
        if (record.arrivalLabel != nullptr) {
            GlobalVar::setLabelWithValue(record.arrivalLabel, seat.jmlFinish, 1);
        }
    }
    currentSeat_ = board.currentSeat;
    CustomVar::w_currentPlayer = board.currentSeat;
    showTurnTexts();
    moving_ = false;
    if (board.moveTaken) {
        // The turn's move is on the board: shown, as far as the room is concerned.
        turnOpen_ = false;
        movePlayedTurn_ = sceneTurn_;
        reportDone(true);
        waitToEndTurn();
        return;
    }
    bool anyPlaying = false;
    for (const OnlineBoard::Seat& seat : board.seats)
        anyPlaying |= seat.type == CustomVar::TYPE_HUMAN;
    if (!anyPlaying) {
        // The room master's game is over: so is this one.
        wait_ = Wait::NONE;
        CustomVar::w_currentPlayer = currentSeat_;
        endTurn();
        return;
    }
    // The turn is open: the turn change counts as shown.
    wait_ = Wait::NONE;
    movePlayedTurn_ = -1;
    reportDone(false);
    CustomVar::removeLoadingIcon(this);
    if (board.seats[currentSeat_].type == CustomVar::TYPE_NONE) {
        // The room lost the mover before its move: nobody will move for it, so its turn passes
        // here as on the room master's board, and the pass is this device's second report.
        engine::log("ScenePlayOn: seat %d to move was lost, its turn passes", currentSeat_);
        passLostTurn();
        return;
    }
    unfreeze();
    turnOpen_ = true;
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
    RoomAuthority::tick(RoomAuthority::now());
    if (!CustomVar::w_roomMaster && turnOpen_ && currentSeat_ != ownSeat_) {
        // Long without the mover's move: ask the room master whether it was lost on the way.
        openTurnTicks_ += 1;
        if (openTurnTicks_ * NearbyVar::DELAY_URGENT >= waitLimits.missSeconds) {
            openTurnTicks_ = 0;
            send(CustomVar::getIntMessage(CustomVar::CODE_STATE_DONE_LISTEN + ownSeat_, 0));
        }
    } else {
        openTurnTicks_ = 0;
    }
    if (NearbyVar::state == NearbyVar::STATE_IDLE || !NearbyVar::jniIsServiceAvailable()) {
        roomLost();
        return;
    }
    takeLostPlayers();
}

// ---- Lost players ----

bool ScenePlayOn::lostSinceDigest(uint32_t seatsInGame) const {
    for (int k = 0; k < SEAT_COUNT; ++k) {
        const bool wasIn = (seatsInGame >> k & 1u) != 0;
        if (wasIn && CustomVar::w_Players[k].type == CustomVar::TYPE_NONE) return true;
    }
    return false;
}

bool ScenePlayOn::takeLostPlayers() {
    if (!CustomVar::w_roomMaster && !leaving_ &&
        CustomVar::w_Players[ownSeat_].type == CustomVar::TYPE_NONE) {
        // The room master has taken this device's own seat out of the game (508 for it): the
        // room plays on without it, so its game ends as when the others have left.
        engine::log("ScenePlayOn: the room master took this device's seat %d out of the game",
                    ownSeat_);
        endForLackOfPlayers();
        return true;
    }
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
        CustomVar::w_room.pauses.release();
    }
    if (isAllDC()) {
        endForLackOfPlayers();
        return true;
    }
    closeUpStatistics(lost);
    if (lost[currentSeat_] && wait_ != Wait::END_TURN) {
        // The mover is gone: its turn passes once the others have answered. (A device already
        // waiting after the mover's move has answered for this turn; one still waiting for the
        // announcement of the lost seat passes it when that turn would open.)
        passLostTurn();
    }
    return true;
}

void ScenePlayOn::passLostTurn() {
    onfreeze();
    turnOpen_ = false;
    moving_ = false;
    resetStateTile();
    // The pass is this device's second report of the turn, as the move would have been: the
    // room master waits for both of every client, in whichever order they come.
    reportDone(true);
    waitToEndTurn();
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
