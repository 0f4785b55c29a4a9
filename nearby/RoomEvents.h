#pragma once
// The ordered stream of what other devices did, as the message handling hears it and the online
// play scene shows it: each event is taken once, in the order it arrived, however the scene's
// frames fall. Events of the board (a selection, a move, a turn announced, the room master's
// digest or board) are shown strictly in order: one that must wait (a move whose turn has not
// opened here yet) holds every later board event behind it.
#include <cstdint>
#include <deque>
#include <functional>

#include "nearby/OnlineBoard.h"

struct RoomEvent {
    enum class Kind {
        SELECT,  // the mover selected `pawn` (-1: deselected)
        MOVE,    // the mover's move of `pawn` to `hole`, as the room master took it
        TURN,    // the room master announced turn `turn`: `seat` moves
        DIGEST,  // the room master's board digest entering turn `turn`
        BOARD,   // the room master's whole board, for a device whose board differs
    };
    Kind kind = Kind::SELECT;
    int32_t turn = 0;  // the turn it belongs to, as this device counts the announcements
    int32_t seat = -1;
    int32_t pawn = -1;
    int32_t hole = -1;
    uint32_t digest = 0;
    int32_t roomTurn = 0;  // DIGEST: the room master's count of turns, for the log
    // DIGEST: the roster entries still in the game when it arrived (bit k: entry k). The room
    // master sends each loss (508) after the digests made before it, so these are the seats the
    // digested board still had.
    uint32_t seatsInGame = 0;
    OnlineBoard board;
};

class RoomEvents {
  public:
    // What the scene did with an event.
    enum class Taken {
        DONE,  // shown or dropped: it leaves the stream
        WAIT,  // not yet: it stays, and the board events after it wait too
    };
    // The most events kept: far more than a turn ever brings (selections are folded, see push).
    static constexpr size_t MAX_EVENTS = 256;

    // Appends an event. A selection that follows a selection of the same turn replaces it (only
    // the last one shows). Beyond MAX_EVENTS the oldest event is dropped (and logged).
    void push(RoomEvent event);
    // Hands every event to `take` in order until one answers WAIT.
    void drain(const std::function<Taken(const RoomEvent&)>& take);
    bool empty() const { return events_.empty(); }
    size_t size() const { return events_.size(); }
    void clear() { events_.clear(); }

  private:
    std::deque<RoomEvent> events_;
};
