/*
 * Picks the next free finishing rank and the next seat to move, changing no state.
 */
#include "rules/TurnLogic.h"

namespace rules {

int nextFinishRank(const std::array<bool, SEAT_COUNT>& rankShown, int seatCount) {
    for (int k = 0; k < seatCount && k < SEAT_COUNT; ++k)
        if (!rankShown[k]) return k;
    return -1;
}

NextTurn nextSeat(std::span<const int> seatTypes, int current) {
    const int n = static_cast<int>(seatTypes.size());
    if (n == 0) return {NextTurn::GAME_OVER, -1};
    for (int k = 1; k < n; ++k) {
        // Adding n before the second remainder keeps a negative current in range: with n = 6,
        // current = -3 and k = 1, -2 becomes seat 4.
        const int s = ((current + k) % n + n) % n;
        if (seatTypes[s] != TYPE_NONE) return {NextTurn::NEXT_SEAT, s};
    }
    if (current >= 0 && current < n && seatTypes[current] != TYPE_NONE)
        return {NextTurn::SAME_SEAT, current};
    return {NextTurn::GAME_OVER, -1};
}

}  // namespace rules
