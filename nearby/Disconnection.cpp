// Losing a player: the host reports a dropped connection, or the play scene gives up on a client
// that stopped answering.
#include "engine/Log.h"
#include "nearby/NearbyVar.h"
#include "nearby/RoomState.h"
#include "state/CustomVar.h"

void CustomVar::handleDisconnected(int32_t index) {
    if (index < 0 || (index >= w_jmlBermain && index != 0)) {
        engine::log("i dont know, idx: %d", index);
        return;
    }
    if (w_roomMaster) {
        if (NearbyVar::state == NearbyVar::STATE_IDLE) {
            // The room is already gone; its last connections are still being counted down.
            engine::log("sudah disband room tapi masih dihitung DC");
            return;
        }
        if (NearbyVar::jniIsServiceAvailable()) {
            NearbyVar::jniSendMessage(getIntMessage(CODE_STATE_DISCONNECT_WAIT, index));
            handlePlayerDC(index);
        } else {
            NearbyVar::state = NearbyVar::STATE_IDLE;
        }
        return;
    }
    // A client only ever hears of the room master: the room is lost.
    if (NearbyVar::state != NearbyVar::STATE_IDLE) {
        engine::log("DC from server");
        NearbyVar::state = NearbyVar::STATE_IDLE;
    } else {
        engine::log("unknown state: %d", NearbyVar::state);
    }
}

void CustomVar::handlePlayerDC(int32_t index) {
    const int32_t count = w_jmlBermain < SEAT_COUNT ? w_jmlBermain : SEAT_COUNT;
    if (index < 0 || index >= count) return;
    if (w_isRoomStarted) {
        // The roster keeps its size and order during a game, so every device's indices hold.
        w_Players[index].type = TYPE_NONE;
        if (w_room.board.isStarted()) w_room.board.removeSeat(index);
        return;
    }
    // In the waiting room the player leaves: later names and ids move up one place; the other
    // fields of the records stay where they are. Clients learn their new index by asking (109).
    for (int32_t j = index + 1; j < count; ++j) {
        w_Players[j - 1].name = w_Players[j].name;
        w_playerId[j - 1] = w_playerId[j];
    }
    w_jmlBermain = count - 1;
}
