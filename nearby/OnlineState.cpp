// The online game state every device of a room keeps, and its reset.
#include <string>

#include "board/NuviTile.h"
#include "nearby/RoomState.h"
#include "state/CustomVar.h"

RoomState::RoomState() {
    for (int32_t k = 0; k < SEAT_COUNT; ++k) {
        players[k].name = "Player_" + std::to_string(k + 1);
        for (int32_t pawn = 0; pawn < CustomVar::PAWN_COUNT; ++pawn) {
            players[k].posPawn[pawn] = NuviTile::idPosStart[k][pawn];
        }
    }
    playerId.fill("who");
    isAlive.fill(true);
}

// The process starts with the state a reset leaves.
RoomState CustomVar::w_room;
std::array<CustomVar::Player, CustomVar::SEAT_COUNT>& CustomVar::w_Players = w_room.players;
std::array<std::string, CustomVar::SEAT_COUNT>& CustomVar::w_playerId = w_room.playerId;
int32_t& CustomVar::w_jmlBermain = w_room.jmlBermain;
int32_t& CustomVar::w_idxPlayer = w_room.idxPlayer;
bool& CustomVar::w_roomMaster = w_room.roomMaster;
std::string& CustomVar::w_roomName = w_room.roomName;
bool& CustomVar::w_isRoomStarted = w_room.isRoomStarted;
int32_t& CustomVar::w_currentPlayer = w_room.currentPlayer;
int32_t& CustomVar::w_pawn = w_room.pawn;
int32_t& CustomVar::w_helper = w_room.helper;
bool& CustomVar::w_paused = w_room.paused;
std::array<bool, CustomVar::SEAT_COUNT>& CustomVar::w_doneListen = w_room.doneListen;
bool& CustomVar::w_selfDoneListen = w_room.selfDoneListen;
std::array<bool, CustomVar::SEAT_COUNT>& CustomVar::w_readyToPlay = w_room.readyToPlay;
std::array<bool, CustomVar::SEAT_COUNT>& CustomVar::w_isAlive = w_room.isAlive;
std::array<int32_t, CustomVar::SEAT_COUNT>& CustomVar::w_aliveCounter = w_room.aliveCounter;

void CustomVar::resetWifiVariable() {
    // The player to move goes first: a play scene polling it sees the start seat before any of
    // the rest changes.
    w_currentPlayer = 0;
    w_room = RoomState{};
}
