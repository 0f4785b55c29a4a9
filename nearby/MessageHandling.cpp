// Receiving nearby messages: every code's action on the room master and on a client.
//
// Messages come from other devices, so nothing in them is trusted: each field is range-checked
// before it is used, and on the room master a message that speaks for a player is taken only
// from that player's own device. Anything that fails is logged and dropped; the game goes on.
// What is sent back stays exactly the texts every device of a room speaks.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "nearby/MessageFields.h"
#include "nearby/NearbyVar.h"
#include "nearby/OnlinePlayActions.h"
#include "nearby/RoomAuthority.h"
#include "nearby/RoomState.h"
#include "state/CustomVar.h"

namespace {

constexpr int32_t MAX_PAWN = CustomVar::PAWN_COUNT - 1;
constexpr int32_t MAX_HOLE = 120;

using MessageFields::intField;

struct Message {
    int32_t code;
    std::vector<std::string> fields;
    const std::string& sender;
};

void drop(const Message& m, const char* why) {
    engine::log("msg_code %d dropped: %s", m.code, why);
}

void reply(const std::string& text, const Message& m) {
    NearbyVar::jniSendMessageWithTarget(text, m.sender);
}

void relay(const std::string& text, const Message& m) {
    NearbyVar::jniRelayMessage(text, m.sender);
}

bool isRoomMaster() {
    return CustomVar::w_roomMaster;
}

// Field i as an integer in [low, high]; logs and answers nothing when it is missing or outside.
std::optional<int32_t> fieldIn(const Message& m, size_t i, int32_t low, int32_t high) {
    std::optional<int32_t> value = intField(m.fields, i);
    if (!value) {
        drop(m, "missing field");
        return std::nullopt;
    }
    if (*value < low || *value > high) {
        engine::log("msg_code %d dropped: field %zu is %d, not %d to %d", m.code, i, *value, low,
                    high);
        return std::nullopt;
    }
    return value;
}

// Field i as an integer of any value, or nothing (logged) when missing.
std::optional<int32_t> anyField(const Message& m, size_t i) {
    std::optional<int32_t> value = intField(m.fields, i);
    if (!value) drop(m, "missing field");
    return value;
}

const std::string* textField(const Message& m, size_t i) {
    if (i < m.fields.size()) return &m.fields[i];
    drop(m, "missing field");
    return nullptr;
}

// Only the room master sends these; on the room master they can only be a client speaking for it.
bool fromRoomMasterOnly(const Message& m) {
    if (!isRoomMaster()) return true;
    drop(m, "only the room master sends it");
    return false;
}

// On the room master: the message speaks for roster entry `player` and must come from its device.
bool fromPlayer(const Message& m, int32_t player) {
    if (CustomVar::getIdx(m.sender) == player) return true;
    engine::log("msg_code %d dropped: %s is not player %d", m.code, m.sender.c_str(), player);
    return false;
}

// This device's own roster index, for the answers that carry it.
std::optional<int32_t> ownIndex(const Message& m) {
    const int32_t i = CustomVar::w_idxPlayer;
    if (i >= 0 && i < CustomVar::SEAT_COUNT) return i;
    drop(m, "this device has no roster index yet");
    return std::nullopt;
}

void resetWaitMiss(int32_t player) {
    if (OnlinePlayActions* scene = OnlinePlayActions::running()) scene->resetWaitMiss(player);
}

void onNewPlayer(const Message& m) {
    std::optional<int32_t> value = anyField(m, 1);
    const std::string* field = textField(m, 2);
    if (!value || field == nullptr) return;
    if (CustomVar::w_jmlBermain < 0 || CustomVar::w_jmlBermain >= CustomVar::SEAT_COUNT) {
        drop(m, "the room is full");
        return;
    }
    // One device, one seat, and only before the start. (On a client every entry comes from the
    // room master, so these hold for the room master's own roster only.)
    if (isRoomMaster() && CustomVar::w_isRoomStarted) {
        drop(m, "the game has started");
        return;
    }
    if (isRoomMaster() && CustomVar::getIdx(m.sender) >= 0) {
        drop(m, "that device has a seat already");
        return;
    }
    const std::string name = MessageFields::playerName(*field);
    const int32_t newcomer = CustomVar::w_jmlBermain;
    CustomVar::w_Players[newcomer].name = name;
    CustomVar::w_playerId[newcomer] = m.sender;
    CustomVar::w_jmlBermain = newcomer + 1;
    if (!isRoomMaster()) return;

    // The newcomer gets the whole roster (itself last), its index and the end of the room data;
    // everyone else learns of the newcomer.
    for (int32_t i = 0; i < CustomVar::w_jmlBermain; ++i) {
        reply(CustomVar::getIntStringMessage(CustomVar::CODE_NEW_PLAYER, 1,
                                             CustomVar::w_Players[i].name),
              m);
    }
    reply(CustomVar::getIntMessage(CustomVar::CODE_REPLY_IDX, newcomer), m);
    reply(CustomVar::getReqMessage(CustomVar::CODE_DONE_LOAD_DATA), m);
    relay(CustomVar::getIntStringMessage(CustomVar::CODE_NEW_PLAYER, *value, name), m);
}

RoomState& room() {
    return CustomVar::w_room;
}

// A selection or a move for the play scene, tagged with the turn it belongs to.
void pushBoardEvent(RoomEvent::Kind kind, int32_t pawn, int32_t hole) {
    RoomEvent event;
    event.kind = kind;
    event.turn = room().turn;
    event.seat = room().announcedSeat;
    event.pawn = pawn;
    event.hole = hole;
    room().events.push(std::move(event));
}

// The mover's move. The room master takes the first legal one of the turn onto the room's board
// and sends it on once; a client plays what the room master sent, once a turn.
void onMove(const Message& m) {
    std::optional<int32_t> pawn = fieldIn(m, 1, 0, MAX_PAWN);
    std::optional<int32_t> hole = fieldIn(m, 2, 0, MAX_HOLE);
    if (!pawn || !hole) return;
    if (isRoomMaster()) {
        if (!fromPlayer(m, CustomVar::w_currentPlayer)) return;
        std::string why;
        if (!RoomAuthority::takeMove(CustomVar::w_currentPlayer, *pawn, *hole, why)) {
            drop(m, why.c_str());
            return;
        }
    } else {
        if (room().moveHeard) {
            // Sent again for a device that asked what it missed.
            engine::log("msg_code %d: the move of this turn is known here", m.code);
            return;
        }
        room().moveHeard = true;
    }
    CustomVar::w_pawn = *pawn;
    CustomVar::w_helper = *hole;
    pushBoardEvent(RoomEvent::Kind::MOVE, *pawn, *hole);
    if (isRoomMaster()) relay(CustomVar::getMoveMessage(*pawn, *hole), m);
}

void onPawn(const Message& m) {
    std::optional<int32_t> pawn = fieldIn(m, 1, -1, MAX_PAWN);
    if (!pawn) return;
    if (isRoomMaster() && !fromPlayer(m, CustomVar::w_currentPlayer)) return;
    // Once the move is known a late selection must not change it.
    const bool moveKnown = isRoomMaster() ? room().board.moveTaken : room().moveHeard;
    if (moveKnown || CustomVar::w_helper >= 0) return;
    CustomVar::w_pawn = *pawn;
    pushBoardEvent(RoomEvent::Kind::SELECT, *pawn, -1);
    if (isRoomMaster()) relay(CustomVar::getIntMessage(CustomVar::CODE_PAWN, *pawn), m);
}

// Any player of the room may pause and resume, for everyone; a device without a seat may not.
// The room master keeps each device within its limits and tells a device it refused what the
// room's pause is.
void onPause(const Message& m, bool paused) {
    std::optional<int32_t> value = anyField(m, 1);
    if (!value) return;
    if (!isRoomMaster()) {
        CustomVar::w_paused = paused;
        return;
    }
    const int32_t seat = CustomVar::getIdx(m.sender);
    if (seat < 0) {
        engine::log("msg_code %d dropped: %s is not a player", m.code, m.sender.c_str());
        return;
    }
    std::string why;
    if (!RoomAuthority::askPause(seat, paused, why)) {
        drop(m, why.c_str());
        if (CustomVar::w_paused != paused && room().pauses.mayTell(seat, RoomAuthority::now())) {
            reply(CustomVar::w_paused ? CustomVar::getIntMessage(CustomVar::CODE_STATE_PAUSE, 1)
                                      : CustomVar::getIntMessage(CustomVar::CODE_STATE_RESUME, 0),
                  m);
        }
        return;
    }
    relay(CustomVar::getIntMessage(m.code, *value), m);
}

void onCurrentPlayer(const Message& m) {
    if (!fromRoomMasterOnly(m)) return;
    std::optional<int32_t> index = anyField(m, 1);
    // -1 is no announcement: the player to move stays.
    if (!index || *index < 0) return;
    if (*index >= CustomVar::w_jmlBermain) {
        engine::log("msg_code %d dropped: player %d is not in the room", m.code, *index);
        return;
    }
    CustomVar::w_currentPlayer = *index;
    // The same seat again before its move is the answer to a device that asked what it missed:
    // the turn it already knows. (After its move it is the only seat left, moving again.)
    if (*index == room().announcedSeat && !room().moveHeard) return;
    room().turn += 1;
    room().announcedSeat = *index;
    room().moveHeard = false;
    // A new turn: nothing selected or moved in it yet.
    CustomVar::w_pawn = -1;
    CustomVar::w_helper = -1;
    RoomEvent event;
    event.kind = RoomEvent::Kind::TURN;
    event.turn = room().turn;
    event.seat = *index;
    room().events.push(std::move(event));
}

// 550: the room master's digest of its board entering a turn.
void onBoardDigest(const Message& m) {
    if (!fromRoomMasterOnly(m)) return;
    std::optional<int32_t> turn = fieldIn(m, 1, 0, 1000000);
    std::optional<int32_t> seat = fieldIn(m, 2, 0, CustomVar::SEAT_COUNT - 1);
    std::optional<int32_t> digest = anyField(m, 3);
    if (!turn || !seat || !digest) return;
    RoomEvent event;
    event.kind = RoomEvent::Kind::DIGEST;
    event.turn = room().turn;
    event.seat = *seat;
    event.roomTurn = *turn;
    event.digest = static_cast<uint32_t>(*digest);
    for (int32_t k = 0; k < CustomVar::w_jmlBermain && k < CustomVar::SEAT_COUNT; ++k) {
        if (CustomVar::w_Players[k].type != CustomVar::TYPE_NONE) event.seatsInGame |= 1u << k;
    }
    room().events.push(std::move(event));
}

// 551: the room master's whole board, asked for by this device.
void onBoardState(const Message& m) {
    if (!fromRoomMasterOnly(m)) return;
    std::optional<OnlineBoard> board = OnlineBoard::fromFields(m.fields, 1);
    if (!board) {
        drop(m, "not a board");
        return;
    }
    CustomVar::w_currentPlayer = board->currentSeat;
    // The room master's board opens a turn of its own here: what was heard for the turns before
    // it is stale.
    room().turn += 1;
    room().announcedSeat = board->currentSeat;
    room().moveHeard = board->moveTaken;
    RoomEvent event;
    event.kind = RoomEvent::Kind::BOARD;
    event.turn = room().turn;
    event.seat = board->currentSeat;
    event.board = *board;
    room().events.push(std::move(event));
}

// 552: a client whose board differs asks for the room's.
void onAskBoard(const Message& m) {
    if (!isRoomMaster()) return;
    const int32_t k = CustomVar::getIdx(m.sender);
    if (k <= 0 || !room().board.isStarted()) {
        drop(m, "not a player of a started game");
        return;
    }
    engine::log("seat %d's board differs from the room's: it gets the board of turn %d", k,
                room().board.turn);
    reply(RoomAuthority::boardMessage(), m);
    // What that device reports next: the move if the board has it, else the turn's start.
    room().reports[k] = room().board.moveTaken ? 1 : 0;
}

// 511 + k: player k finished showing the move (1), or asks for what it missed (0).
void onDoneListen(const Message& m, int32_t k) {
    if (!isRoomMaster()) return;
    if (!fromPlayer(m, k)) return;
    std::optional<int32_t> flag = fieldIn(m, 1, 0, 1);
    if (!flag) return;
    if (*flag == 1) {
        engine::logDebug("player-%d done listen", k);
        CustomVar::w_doneListen[k] = true;
        if (room().reports[k] < 2) room().reports[k] += 1;
        return;
    }
    // What it may have missed: the turn's move once it is made, else whose turn it is.
    const OnlineBoard& board = room().board;
    // Asking before the turn's move is made, it has shown the turn: its report of that may be
    // the one that was lost.
    if (board.isStarted() && !board.moveTaken) room().reports[k] = std::max(room().reports[k], 1);
    if (board.isStarted() ? !board.moveTaken : CustomVar::w_pawn < 0 || CustomVar::w_helper < 0) {
        reply(CustomVar::getIntMessage(CustomVar::CODE_CURRENT_PLAYER, CustomVar::w_currentPlayer),
              m);
    } else if (board.isStarted()) {
        reply(CustomVar::getMoveMessage(board.lastPawn, board.lastHole), m);
    } else {
        reply(CustomVar::getMoveMessage(CustomVar::w_pawn, CustomVar::w_helper), m);
    }
    if (board.isStarted()) reply(RoomAuthority::digestMessage(), m);
    resetWaitMiss(k);
}

// 531 + k: player k is ready to play (1), or has not seen the start (0).
void onReadyToPlay(const Message& m, int32_t k) {
    if (!isRoomMaster()) return;
    if (!fromPlayer(m, k)) return;
    std::optional<int32_t> flag = fieldIn(m, 1, 0, 1);
    if (!flag) return;
    if (*flag == 1) {
        engine::log("player-%d ready to play", k);
        CustomVar::w_readyToPlay[k] = true;
        return;
    }
    reply(CustomVar::getReqMessage(CustomVar::CODE_START_GAME), m);
    resetWaitMiss(k);
}

void onAlive(const Message& m, int32_t k) {
    if (!isRoomMaster()) return;
    if (!fromPlayer(m, k)) return;
    engine::logDebug("player-%d alive", k);
    CustomVar::w_isAlive[k] = true;
    CustomVar::w_aliveCounter[k] = 0;
}

void onIsDoneListen(const Message& m) {
    if (!fromRoomMasterOnly(m)) return;
    std::optional<int32_t> i = ownIndex(m);
    if (!i) return;
    bool anyMoveMade = false;
    for (const CustomVar::Player& player : CustomVar::w_Players) {
        if (player.jmlJump > 0) anyMoveMade = true;
    }
    const bool done = CustomVar::w_doneListen[*i] || (!anyMoveMade && CustomVar::w_isRoomStarted);
    reply(CustomVar::getIntMessage(CustomVar::CODE_STATE_DONE_LISTEN + *i, done ? 1 : 0), m);
}

void onIsReadyToPlay(const Message& m) {
    if (!fromRoomMasterOnly(m)) return;
    std::optional<int32_t> i = ownIndex(m);
    if (!i) return;
    const bool ready = CustomVar::w_readyToPlay[*i] && OnlinePlayActions::isRunning();
    reply(CustomVar::getIntMessage(CustomVar::CODE_READY_TO_PLAY + *i, ready ? 1 : 0), m);
}

void onIsAlive(const Message& m) {
    if (!fromRoomMasterOnly(m)) return;
    if (!CustomVar::w_isRoomStarted) {
        // Asked before the start: this device has lost its room.
        NearbyVar::state = NearbyVar::STATE_IDLE;
        return;
    }
    std::optional<int32_t> i = ownIndex(m);
    if (!i) return;
    reply(CustomVar::getIntMessage(CustomVar::CODE_ALIVE + *i, 1), m);
}

// Codes with a roster index k = 0..5 added to a base.
bool inBlock(int32_t code, int32_t base, int32_t& k) {
    if (code < base || code >= base + CustomVar::SEAT_COUNT) return false;
    k = code - base;
    return true;
}

void act(const Message& m) {
    using C = CustomVar;
    int32_t k = 0;
    switch (m.code) {
        case C::CODE_NEW_PLAYER:
            onNewPlayer(m);
            return;
        case C::CODE_START_GAME:
        case C::CODE_PREPARE_GAME:
            if (fromRoomMasterOnly(m)) C::w_isRoomStarted = true;
            return;
        case C::CODE_DONE_LOAD_DATA:
            if (isRoomMaster()) {
                NearbyVar::jniAcceptClientComplete();
            } else {
                C::w_selfDoneListen = true;
            }
            return;
        case C::CODE_REQ_JML_PLAYER:
            reply(C::getIntMessage(C::CODE_REPLY_JML_PLAYER, C::w_jmlBermain), m);
            return;
        case C::CODE_REQ_STATUS_ROOM:
            reply(C::getIntMessage(C::CODE_REPLY_STATUS_ROOM, C::w_isRoomStarted ? 1 : 0), m);
            return;
        case C::CODE_REQ_IDX:
            reply(C::getIntMessage(C::CODE_REPLY_IDX, C::getIdx(m.sender)), m);
            return;
        case C::CODE_REPLY_JML_PLAYER:
            if (!fromRoomMasterOnly(m)) return;
            if (auto count = fieldIn(m, 1, 0, C::SEAT_COUNT)) C::w_jmlBermain = *count;
            return;
        case C::CODE_REPLY_STATUS_ROOM:
            if (!fromRoomMasterOnly(m)) return;
            if (auto flag = anyField(m, 1)) C::w_isRoomStarted = *flag > 0;
            return;
        case C::CODE_REPLY_IDX:
            if (!fromRoomMasterOnly(m)) return;
            // -1: the room master does not know this device (it is no longer in the room).
            if (auto index = fieldIn(m, 1, -1, C::w_jmlBermain - 1)) C::w_idxPlayer = *index;
            return;
        case C::CODE_HELPER:
            onMove(m);
            return;
        case C::CODE_STATE_PAUSE:
            onPause(m, true);
            return;
        case C::CODE_STATE_RESUME:
            onPause(m, false);
            return;
        case C::CODE_PAWN:
            onPawn(m);
            return;
        case C::CODE_STATE_DISCONNECT_WAIT:
            if (!fromRoomMasterOnly(m)) return;
            if (auto index = fieldIn(m, 1, 0, C::w_jmlBermain - 1)) C::handlePlayerDC(*index);
            return;
        case C::CODE_STATE_DISCONNECT_PLAY:
            return;
        case C::CODE_CURRENT_PLAYER:
            onCurrentPlayer(m);
            return;
        case C::CODE_IS_DONE_LISTEN:
            onIsDoneListen(m);
            return;
        case C::CODE_IS_READY_TO_PLAY:
            onIsReadyToPlay(m);
            return;
        case C::CODE_IS_ALIVE:
            onIsAlive(m);
            return;
        case C::CODE_BOARD_DIGEST:
            onBoardDigest(m);
            return;
        case C::CODE_BOARD_STATE:
            onBoardState(m);
            return;
        case C::CODE_ASK_BOARD:
            onAskBoard(m);
            return;
        default:
            break;
    }
    if (inBlock(m.code, C::CODE_REQ_DATA_PLAYER, k)) {
        reply(C::getIntStringMessage(C::CODE_REPLY_DATA_PLAYER + k, 1, C::w_Players[k].name), m);
    } else if (inBlock(m.code, C::CODE_REPLY_DATA_PLAYER, k)) {
        if (!fromRoomMasterOnly(m)) return;
        if (const std::string* name = textField(m, 2)) {
            C::w_Players[k].name = MessageFields::playerName(*name);
            C::w_Players[k].type = C::TYPE_COMP;
        }
    } else if (inBlock(m.code, C::CODE_STATE_DONE_LISTEN, k)) {
        onDoneListen(m, k);
    } else if (inBlock(m.code, C::CODE_READY_TO_PLAY, k)) {
        onReadyToPlay(m, k);
    } else if (inBlock(m.code, C::CODE_ALIVE, k)) {
        onAlive(m, k);
    } else {
        engine::log("I dont know what to do with code: %d", m.code);
    }
}

}  // namespace

void CustomVar::checkDoubleMessages(const std::string& message, const std::string& sender) {
    if (message.find(NearbyVar::LM) == std::string::npos) {
        translateMessage(message, sender);
        return;
    }
    for (const std::string& one : MessageFields::split(message, NearbyVar::LM)) {
        translateMessage(one, sender);
    }
}

void CustomVar::translateMessage(const std::string& message, const std::string& sender) {
    std::vector<std::string> fields = MessageFields::split(message, NearbyVar::DV);
    const std::optional<int32_t> code =
        fields.empty() ? std::nullopt : MessageFields::strictInt(fields[0]);
    if (!code) {
        engine::log("msg_code dropped: the code is not a number");
        return;
    }
    engine::logDebug("msg_code: %d", *code);
    // Every field is read whole or the message is dropped: nothing is played from a part of it.
    if (const char* why = MessageFields::misfit(*code, fields)) {
        engine::log("msg_code %d dropped: %s", *code, why);
        return;
    }
    act(Message{*code, std::move(fields), sender});
}

int32_t CustomVar::getIdx(const std::string& sender) {
    if (sender == "SERVER") return 0;
    const int32_t count = w_jmlBermain < SEAT_COUNT ? w_jmlBermain : SEAT_COUNT;
    for (int32_t k = 0; k < count; ++k) {
        if (w_playerId[k] == sender) return k;
    }
    return -1;
}
