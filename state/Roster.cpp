// The offline roster: six seats, who plays them, their counters and their pawns.
#include <string>

#include "board/NuviTile.h"
#include "state/CustomVar.h"

namespace {

// Seat k as a new game finds it: empty, named after its number, pawns on its own star point.
CustomVar::Player freshSeat(int32_t seat) {
    CustomVar::Player player;
    player.name = "Player_" + std::to_string(seat + 1);
    for (int32_t pawn = 0; pawn < CustomVar::PAWN_COUNT; ++pawn) {
        player.posPawn[pawn] = NuviTile::idPosStart[seat][pawn];
    }
    return player;
}

std::array<CustomVar::Player, CustomVar::SEAT_COUNT> freshRoster() {
    std::array<CustomVar::Player, CustomVar::SEAT_COUNT> roster;
    for (int32_t seat = 0; seat < CustomVar::SEAT_COUNT; ++seat) roster[seat] = freshSeat(seat);
    return roster;
}

}  // namespace

std::array<CustomVar::Player, CustomVar::SEAT_COUNT> CustomVar::Players = freshRoster();
int32_t CustomVar::currentPlayer = 0;
float CustomVar::aniSpeed = 1.0f;

void CustomVar::resetGame() {
    currentPlayer = 0;
    Players = freshRoster();
}

void CustomVar::setupRoster(const int32_t types[SEAT_COUNT]) {
    resetGame();
    currentPlayer = -1;
    int32_t occupied = 0;
    for (int32_t seat = 0; seat < SEAT_COUNT; ++seat) {
        Players[seat].type = types[seat];
        if (types[seat] == TYPE_NONE) continue;
        ++occupied;
        Players[seat].name = "Player_" + std::to_string(occupied);
        if (currentPlayer == -1) currentPlayer = seat;
    }
}

void CustomVar::setupReplay(const std::array<Player, SEAT_COUNT>& running) {
    resetGame();
    currentPlayer = -1;
    for (int32_t seat = 0; seat < SEAT_COUNT; ++seat) {
        Players[seat].name = running[seat].name;
        Players[seat].type = running[seat].type;
        if (currentPlayer == -1 && running[seat].type != TYPE_NONE) currentPlayer = seat;
    }
}
