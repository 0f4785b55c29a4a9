#include "rules/TurnLogic.h"

namespace rules {

int countArrivals(const Pawns& pawns, int targetPoint) {
    int c = 0;
    for (int h : pawns)
        if (pointOf(h) == targetPoint) ++c;
    return c;
}

ArrivalResult evaluateFinish(Seat& seat, int targetPoint) {
    const int c = countArrivals(seat.posPawn, targetPoint);
    if (c == seat.jmlFinish) return {false, false, false};
    const bool more = c > seat.jmlFinish;
    seat.jmlFinish = c;
    const bool finished = c == PAWN_COUNT;
    if (finished) seat.type = TYPE_NONE;
    return {true, more, finished};
}

int nextFinishRank(const std::array<bool, SEAT_COUNT>& rankShown, int seatCount) {
    for (int k = 0; k < seatCount && k < SEAT_COUNT; ++k)
        if (!rankShown[k]) return k;
    return -1;
}

std::vector<int> savedGameRankOrder(std::span<const Seat> seats) {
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

NextTurn nextSeat(std::span<const int> seatTypes, int current) {
    const int n = static_cast<int>(seatTypes.size());
    if (n == 0) return {NextTurn::GAME_OVER, -1};
    for (int k = 1; k < n; ++k) {
        const int s = (current + k) % n;
        if (seatTypes[s] != TYPE_NONE) return {NextTurn::NEXT_SEAT, s};
    }
    if (current >= 0 && current < n && seatTypes[current] != TYPE_NONE)
        return {NextTurn::SAME_SEAT, current};
    return {NextTurn::GAME_OVER, -1};
}

NextTurn nextSeat(std::span<const Seat> seats, int current) {
    std::array<int, SEAT_COUNT> types{};
    const size_t n = seats.size() < SEAT_COUNT ? seats.size() : SEAT_COUNT;
    for (size_t s = 0; s < n; ++s) types[s] = seats[s].type;
    return nextSeat(std::span<const int>(types.data(), n), current);
}

void recordMove(Seat& seat, int pawn, int destination, int pathLength) {
    seat.jmlTurn += 1;
    seat.jmlJump += pathLength;
    seat.posPawn[pawn] = destination;
}

}  // namespace rules
