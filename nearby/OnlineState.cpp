// The online game state every device of a room keeps, and its reset.
#include <string>

#include "board/NuviTile.h"
#include "state/CustomVar.h"

namespace {

std::array<CustomVar::Player, CustomVar::SEAT_COUNT> freshOnlineRoster() {
    std::array<CustomVar::Player, CustomVar::SEAT_COUNT> roster;
    for (int32_t k = 0; k < CustomVar::SEAT_COUNT; ++k) {
        roster[k].name = "Player_" + std::to_string(k + 1);
        for (int32_t pawn = 0; pawn < CustomVar::PAWN_COUNT; ++pawn) {
            roster[k].posPawn[pawn] = NuviTile::idPosStart[k][pawn];
        }
    }
    return roster;
}

template <class T>
std::array<T, CustomVar::SEAT_COUNT> allOf(T value) {
    std::array<T, CustomVar::SEAT_COUNT> values;
    values.fill(value);
    return values;
}

}  // namespace

// The process starts with the state a reset leaves.
std::array<CustomVar::Player, CustomVar::SEAT_COUNT> CustomVar::w_Players = freshOnlineRoster();
std::array<std::string, CustomVar::SEAT_COUNT> CustomVar::w_playerId = allOf<std::string>("who");
int32_t CustomVar::w_jmlBermain = 0;
int32_t CustomVar::w_idxPlayer = -1;
bool CustomVar::w_roomMaster = false;
std::string CustomVar::w_roomName = "room";
bool CustomVar::w_isRoomStarted = false;
int32_t CustomVar::w_currentPlayer = 0;
int32_t CustomVar::w_pawn = -1;
int32_t CustomVar::w_helper = -1;
bool CustomVar::w_paused = false;
std::array<bool, CustomVar::SEAT_COUNT> CustomVar::w_doneListen = allOf(false);
bool CustomVar::w_selfDoneListen = false;
std::array<bool, CustomVar::SEAT_COUNT> CustomVar::w_readyToPlay = allOf(false);
std::array<bool, CustomVar::SEAT_COUNT> CustomVar::w_isAlive = allOf(true);
std::array<int32_t, CustomVar::SEAT_COUNT> CustomVar::w_aliveCounter = allOf<int32_t>(0);

void CustomVar::resetWifiVariable() {
    // The player to move goes first: a play scene polling it sees the start seat before any of
    // the rest changes.
    w_currentPlayer = 0;
    w_Players = freshOnlineRoster();
    w_playerId = allOf<std::string>("who");
    w_jmlBermain = 0;
    w_idxPlayer = -1;
    w_roomMaster = false;
    w_roomName = "room";
    w_isRoomStarted = false;
    w_pawn = -1;
    w_helper = -1;
    w_paused = false;
    w_doneListen = allOf(false);
    w_selfDoneListen = false;
    w_readyToPlay = allOf(false);
    w_isAlive = allOf(true);
    w_aliveCounter = allOf<int32_t>(0);
}
