/*
 * Counts depth first on a single working position, playing a move, recursing and taking it back.
 * One MoveSearch serves all depths.
 */
#include "rules/Perft.h"

#include "rules/MoveSearch.h"

namespace rules {
namespace {

uint64_t perftFrom(Position& position, std::span<const int> seats, size_t turn, int depth,
                   MoveSearch& search) {
    if (depth == 0) return 1;
    const int seat = seats[turn % seats.size()];
    uint64_t total = 0;
    forEachHole(position.seatHoles(seat), [&](int from) {
        search.setHelper(position.occupied(), from);
        // Copied because deeper calls search again with the same object and overwrite its results.
        const HoleSet destinations = search.destinations();
        // The last move is counted without being played: 14 destinations add 14.
        if (depth == 1) {
            total += static_cast<uint64_t>(holeCount(destinations));
            return;
        }
        forEachHole(destinations, [&](int to) {
            position.move(from, to);
            total += perftFrom(position, seats, turn + 1, depth - 1, search);
            position.move(to, from);
        });
    });
    return total;
}

}  // namespace

uint64_t perft(const Position& position, std::span<const int> seats, int depth) {
    // An empty seat list would make the turn's modulo divide by zero.
    if (seats.empty() || depth < 0) return 0;
    Position work = position;
    MoveSearch search;
    return perftFrom(work, seats, 0, depth, search);
}

}  // namespace rules
