#pragma once
// The turn logic of a running game that is not animation: counting arrivals after a move,
// finishing and the finishing ranks, the rank order of a restored game, and who moves next.
// The functions that read seat records are templates over any record with the fields type,
// jmlFinish, jmlJump, jmlTurn and posPawn, so the play scenes pass their CustomVar::Player
// records as they are; the scenes play the sounds and show the labels the results call for.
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

// A seat record for games played without the scenes (self-play, tests).
struct Seat {
    int type = TYPE_NONE;
    int jmlFinish = 0;  // pawns in the target point
    int jmlJump = 0;    // holes on the paths of all moves, start and destination included
    int jmlTurn = 0;    // moves made
    Pawns posPawn{};
};

// The seat's pawns standing in targetPoint.
template <typename PawnHoles>
int countArrivals(const PawnHoles& pawns, int targetPoint) {
    int c = 0;
    for (int h : pawns)
        if (pointOf(h) == targetPoint) ++c;
    return c;
}

struct ArrivalResult {
    bool changed;      // the count differs from jmlFinish (labels are updated)
    bool moreArrived;  // it went up: the arrival sound plays
    bool finished;     // all ten are home: the seat became TYPE_NONE and gets its rank
};

// After a move of seat: recounts its arrivals into jmlFinish; ten arrivals finish the seat.
template <typename SeatRecord>
ArrivalResult evaluateFinish(SeatRecord& seat, int targetPoint) {
    const int c = countArrivals(seat.posPawn, targetPoint);
    if (c == seat.jmlFinish) return {false, false, false};
    const bool more = c > seat.jmlFinish;
    seat.jmlFinish = c;
    const bool finished = c == PAWN_COUNT;
    if (finished) seat.type = TYPE_NONE;
    return {true, more, finished};
}

// The finishing rank (0 first) for the seat that finishes now: the smallest rank not shown yet.
// Returns -1 when every rank below seatCount is taken.
int nextFinishRank(const std::array<bool, SEAT_COUNT>& rankShown, int seatCount);

// Ranks after a restore, when the finishing order is no longer known: the finished seats
// (TYPE_NONE with at least one move) by fewest moves, then fewest hops; remaining ties keep seat
// order. Entry r is the seat that shows rank r + 1.
template <typename SeatRecords>
std::vector<int> savedGameRankOrder(const SeatRecords& seats) {
    std::vector<int> order;
    for (size_t s = 0; s < seats.size(); ++s)
        if (seats[s].type == TYPE_NONE && seats[s].jmlTurn > 0)
            order.push_back(static_cast<int>(s));
    auto after = [&](int a, int b) {
        if (seats[a].jmlTurn != seats[b].jmlTurn) return seats[a].jmlTurn > seats[b].jmlTurn;
        return seats[a].jmlJump > seats[b].jmlJump;
    };
    // Exchange sort with adjacent swaps only: ties keep seat order.
    for (size_t pass = 0; pass + 1 < order.size(); ++pass)
        for (size_t j = 0; j + 1 < order.size() - pass; ++j)
            if (after(order[j], order[j + 1])) std::swap(order[j], order[j + 1]);
    return order;
}

struct NextTurn {
    enum Kind {
        NEXT_SEAT,  // seat moves next
        SAME_SEAT,  // the current seat is the only one still playing and moves again
        GAME_OVER,  // no seat is still playing
    };
    Kind kind;
    int seat;  // the seat to move, or -1 when the game is over
};

// The seat after current (wrapping from the last to seat 0) whose type is not TYPE_NONE; from
// the seats' types, or from the seat records themselves.
NextTurn nextSeat(std::span<const int> seatTypes, int current);

template <typename SeatRecords>
requires requires(const SeatRecords& s) {
    s[0].type;
}
NextTurn nextSeat(const SeatRecords& seats, int current) {
    std::array<int, SEAT_COUNT> types{};
    const size_t n = seats.size() < SEAT_COUNT ? seats.size() : SEAT_COUNT;
    for (size_t s = 0; s < n; ++s) types[s] = seats[s].type;
    return nextSeat(std::span<const int>(types.data(), n), current);
}

// Books a committed move of the given path length (holes, start and destination included).
template <typename SeatRecord>
void recordMove(SeatRecord& seat, int pawn, int destination, int pathLength) {
    seat.jmlTurn += 1;
    seat.jmlJump += pathLength;
    seat.posPawn[pawn] = destination;
}

}  // namespace rules
