#pragma once
// The turn logic of a running game that is not animation: counting arrivals after a move,
// finishing and the finishing ranks, the rank order of a restored game, and who moves next.
// The play scenes keep their seat records in CustomVar::Player; they copy the fields these
// functions read into a Seat (or call them with the counts) and play the sounds and labels the
// results call for.
#include <array>
#include <span>
#include <vector>

#include "rules/Zones.h"

namespace rules {

// Who plays a seat; a finished seat becomes TYPE_NONE.
constexpr int TYPE_NONE = 0;
constexpr int TYPE_COMP = 1;
constexpr int TYPE_HUMAN = 2;

constexpr int SEAT_COUNT = 6;

struct Seat {
    int type = TYPE_NONE;
    int jmlFinish = 0;  // pawns in the target point
    int jmlJump = 0;    // holes on the paths of all moves, start and destination included
    int jmlTurn = 0;    // moves made
    Pawns posPawn{};
};

// The seat's pawns standing in targetPoint.
int countArrivals(const Pawns& pawns, int targetPoint);

struct ArrivalResult {
    bool changed;      // the count differs from jmlFinish (labels are updated)
    bool moreArrived;  // it went up: the arrival sound plays
    bool finished;     // all ten are home: the seat became TYPE_NONE and gets its rank
};

// After a move of seat: recounts its arrivals into jmlFinish; ten arrivals finish the seat.
ArrivalResult evaluateFinish(Seat& seat, int targetPoint);

// The finishing rank (0 first) for the seat that finishes now: the smallest rank not shown yet.
// Returns -1 when every rank below seatCount is taken.
int nextFinishRank(const std::array<bool, SEAT_COUNT>& rankShown, int seatCount);

// Ranks after a restore, when the finishing order is no longer known: the finished seats
// (TYPE_NONE with at least one move) by fewest moves, then fewest hops; remaining ties keep seat
// order. Entry r is the seat that shows rank r + 1.
std::vector<int> savedGameRankOrder(std::span<const Seat> seats);

struct NextTurn {
    enum Kind {
        NEXT_SEAT,  // seat moves next
        SAME_SEAT,  // the current seat is the only one still playing and moves again
        GAME_OVER,  // no seat is still playing
    };
    Kind kind;
    int seat;  // the seat to move, or -1 when the game is over
};

// The seat after current (wrapping from the last to seat 0) whose type is not TYPE_NONE.
NextTurn nextSeat(std::span<const int> seatTypes, int current);
NextTurn nextSeat(std::span<const Seat> seats, int current);

// Books a committed move of the given path length (holes, start and destination included).
void recordMove(Seat& seat, int pawn, int destination, int pathLength);

}  // namespace rules
