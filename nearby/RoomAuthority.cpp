/*
 * Applies the room master's rules to the one shared room state, CustomVar::w_room. startGame sets
 * up the board; from then on announceTurn opens each turn and takeMove checks and plays the
 * mover's request. Pause requests go through askPause, and tick ends a pause held too long.
 * takeMove and askPause send nothing, so their callers pass the result on, while announceTurn and
 * tick send their own messages.
 */
#include "nearby/RoomAuthority.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "nearby/NearbyVar.h"
#include "nearby/RoomState.h"
#include "state/CustomVar.h"

namespace RoomAuthority {

namespace {

RoomState& room() {
    return CustomVar::w_room;
}

}  // namespace

double now() {
    return engine::Director::shared().getTotalTime();
}

void startGame() {
    RoomState& r = room();
    r.turn = 0;
    r.announcedSeat = 0;
    r.events.clear();
    // Clients stop here with only the turn count, announced seat and event stream reset; the rest
    // belongs to the room master.
    if (!r.roomMaster) return;
    std::array<int32_t, OnlineBoard::SEAT_COUNT> types{};
    // With jmlBermain 3, entries 3 and up stay 0; a seat in the room whose type is not TYPE_NONE
    // enters the board as TYPE_HUMAN.
    for (int32_t k = 0; k < r.jmlBermain && k < OnlineBoard::SEAT_COUNT; ++k) {
        types[k] = r.players[k].type != CustomVar::TYPE_NONE ? CustomVar::TYPE_HUMAN : 0;
    }
    r.board = OnlineBoard::start(types);
    // The first turn opens with the start: each client's next report is the one after its move.
    r.reports.fill(1);
    // A fresh guard forgets the pause counts and times of an earlier game.
    r.pauses = PauseGuard{};
}

bool takeMove(int32_t seat, int32_t pawn, int32_t hole, std::string& why) {
    OnlineBoard& board = room().board;
    if (!board.isStarted()) {
        why = "the game has not started";
        return false;
    }
    if (seat != board.currentSeat) {
        why = "seat " + std::to_string(seat) + " is not to move";
        return false;
    }
    // Tested before legality, so a repeated move gets this reason whatever hole it names.
    if (board.moveTaken) {
        why = "seat " + std::to_string(seat) + " has moved this turn";
        return false;
    }
    if (!board.isLegal(seat, pawn, hole)) {
        why = "seat " + std::to_string(seat) + " cannot move pawn " + std::to_string(pawn) +
              " to hole " + std::to_string(hole);
        return false;
    }
    board.play(pawn, hole);
    return true;
}

std::string digestMessage() {
    const OnlineBoard& board = room().board;
    // The digest goes out as a signed number: 4294967295 is written as -1.
    return std::to_string(CustomVar::CODE_BOARD_DIGEST) + NearbyVar::DV +
           std::to_string(board.turn) + NearbyVar::DV + std::to_string(board.currentSeat) +
           NearbyVar::DV + std::to_string(static_cast<int32_t>(board.digest())) + NearbyVar::LM;
}

std::string boardMessage() {
    return std::to_string(CustomVar::CODE_BOARD_STATE) + NearbyVar::DV + room().board.fieldsText() +
           NearbyVar::LM;
}

void announceTurn(int32_t seat) {
    RoomState& r = room();
    r.currentPlayer = seat;
    r.pawn = -1;
    r.helper = -1;
    r.turn += 1;
    r.announcedSeat = seat;
    r.reports.fill(0);
    r.pauses.newTurn();
    // Must precede digestMessage(), which reads the turn and seat from the board.
    if (r.board.isStarted()) r.board.openTurn(seat);
    NearbyVar::jniSendMessage(CustomVar::getIntMessage(CustomVar::CODE_CURRENT_PLAYER, seat));
    // Sent after the announcement because devices count turns by the announcements they hear.
    if (r.board.isStarted()) NearbyVar::jniSendMessage(digestMessage());
}

bool askPause(int32_t seat, bool pause, std::string& why) {
    RoomState& r = room();
    // The guard books an accepted change itself, which leaves only r.paused to set here.
    switch (r.pauses.ask(seat, pause, r.paused, now())) {
        case PauseGuard::Verdict::CHANGE:
            r.paused = pause;
            return true;
        case PauseGuard::Verdict::NO_CHANGE:
            why = pause ? "the room is paused already" : "the room is not paused";
            return false;
        case PauseGuard::Verdict::TOO_SOON:
            why = "seat " + std::to_string(seat) + " changes the pause too often";
            return false;
        case PauseGuard::Verdict::USED_UP:
            why = "seat " + std::to_string(seat) + " has paused this turn already";
            return false;
    }
    return false;
}

void tick(double at) {
    RoomState& r = room();
    if (!r.roomMaster || !r.pauses.holdExpired(r.paused, at)) return;
    // Logged before release(), which sets pausedBy() to -1.
    engine::log("the pause of seat %d ends after %.0f s", r.pauses.pausedBy(),
                PauseGuard::MAX_PAUSE_SECONDS);
    r.paused = false;
    r.pauses.release();
    NearbyVar::jniSendMessage(CustomVar::getIntMessage(CustomVar::CODE_STATE_RESUME, 0));
}

}  // namespace RoomAuthority
