#pragma once
// The board of an online game as the room keeps it, without any picture: where every seat's
// pawns stand, each seat's counters, whose turn it is and whether that turn's move is made.
//
// The room master's copy is the room's authority: it takes the one move of each turn, and every
// device compares its own board with it (digest()) once a turn; a device whose board differs takes
// the room master's (fieldsText() and fromFields() carry it in a message). Seats sit on the
// online star points (rules::ONLINE_SEAT_TABLE); a seat that never took part or was lost has no
// pawns on the board.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class OnlineBoard {
  public:
    static constexpr int SEAT_COUNT = 6;
    static constexpr int PAWN_COUNT = 10;

    struct Seat {
        int32_t type = 0;  // 2 playing; 0 finished, lost or not in the game
        int32_t jmlFinish = 0;
        int32_t jmlJump = 0;
        int32_t jmlTurn = 0;
        bool onBoard = false;  // its pawns stand on the board (playing or finished)
        std::array<int32_t, PAWN_COUNT> posPawn{};
        bool operator==(const Seat&) const = default;
    };

    // A fresh game in which seat k plays when types[k] is not 0; seat 0 moves first.
    static OnlineBoard start(const std::array<int32_t, SEAT_COUNT>& types);

    bool isStarted() const { return started_; }
    // Whether `seat` may move `pawn` to `hole` now: it is the seat to move, its move of this turn
    // is not made, and the hole is one of the pawn's destinations.
    bool isLegal(int seat, int pawn, int hole) const;
    // Plays the current seat's legal move: the pawn lands, the counters follow, and a seat with
    // all ten home is finished.
    void play(int pawn, int hole);
    // The next turn is `seat`'s.
    void openTurn(int seat);
    // A lost seat's pawns leave the board and its counters are cleared; a seat that had finished
    // stays as it is.
    void removeSeat(int seat);

    // A 32-bit digest of the seat to move and every seat's pawns and counters: two boards with the
    // same digest show the same game.
    uint32_t digest() const;
    // The board as message fields after a code: turn, seat to move, move made (0/1), then per
    // seat type, arrivals, hops, moves, on board (0/1) and the ten holes.
    std::string fieldsText() const;
    // Reads what fieldsText() wrote from fields[first] on; nothing when a field is missing or out
    // of range or two pawns share a hole.
    static std::optional<OnlineBoard> fromFields(const std::vector<std::string>& fields,
                                                 size_t first);

    int32_t turn = 0;         // turns announced since the start
    int32_t currentSeat = 0;  // the seat to move
    bool moveTaken = false;   // this turn's move is made
    int32_t lastPawn = -1;    // and it was this pawn to this hole
    int32_t lastHole = -1;
    std::array<Seat, SEAT_COUNT> seats{};

  private:
    bool started_ = false;
};
