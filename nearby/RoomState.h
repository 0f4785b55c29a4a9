#pragma once
// Everything one device keeps about its room, in one object: the roster and who this device is,
// whose turn it is, the pause, the waits' reports, and what the message handling heard for the
// play scene to show (an ordered stream of events, RoomEvents). The room master also keeps the
// room's own board, the one authority on each turn's move, and its pause limits.
//
// The object is CustomVar::w_room; the CustomVar::w_* names are the same fields under the names
// the screens and the message handling have always used. resetWifiVariable() makes it afresh.
#include <array>
#include <cstdint>
#include <string>

#include "nearby/OnlineBoard.h"
#include "nearby/PauseGuard.h"
#include "nearby/RoomEvents.h"
#include "state/CustomVar.h"

struct RoomState {
    static constexpr int32_t SEAT_COUNT = CustomVar::SEAT_COUNT;

    RoomState();

    // ---- The roster and this device ----
    std::array<CustomVar::Player, SEAT_COUNT> players;  // entry k: "Player_<k+1>", pawns on point k
    std::array<std::string, SEAT_COUNT> playerId;       // "who" until known
    int32_t jmlBermain = 0;
    int32_t idxPlayer = -1;
    bool roomMaster = false;
    std::string roomName = "room";
    bool isRoomStarted = false;

    // ---- The game ----
    int32_t currentPlayer = 0;  // -1 on a client between a move and the next announcement
    int32_t pawn = -1;          // the last selection or move heard
    int32_t helper = -1;
    bool paused = false;
    std::array<bool, SEAT_COUNT> doneListen{};
    bool selfDoneListen = false;
    std::array<bool, SEAT_COUNT> readyToPlay{};
    std::array<bool, SEAT_COUNT> isAlive{};
    std::array<int32_t, SEAT_COUNT> aliveCounter{};

    // Turns announced so far (510), as this device has heard them; every event carries it.
    int32_t turn = 0;
    // The seat of the last announcement: the seat whose selections and move come next.
    int32_t announcedSeat = 0;
    // The move of the announced seat's turn is known here (heard, or made on this device).
    bool moveHeard = false;
    // What the play scene has still to show, in order.
    RoomEvents events;

    // ---- Room master only ----
    // The room's board: the first legal move of each turn's mover is taken, every other one
    // dropped.
    OnlineBoard board;
    // Reports ({511 + k}:1;) from each client since the last announcement: the one after the
    // turn change and the one after the move. Kept until their wait comes, never cleared by
    // another wait.
    std::array<int32_t, SEAT_COUNT> reports{};
    PauseGuard pauses;
};
