/*
 * Builds eight named positions, four from the start layout and four by playing seeded computer
 * games. std::mt19937 gives the same sequence for a seed everywhere, so a name keeps its position
 * while the computer player's choices stay the same.
 */
#include "rules/SamplePositions.h"

#include <random>

#include "rules/ComputerGame.h"

namespace rules {
namespace {

// seats must not be empty, since its first entry becomes the seat to move.
SamplePosition startOf(const std::string& name, std::vector<int> seats) {
    SamplePosition s{name, Position::start(seats), seats[0], {}};
    for (int i = 0; i < PAWN_COUNT; ++i) s.pawns[i] = NuviTile::idPosStart[seats[0]][i];
    return s;
}

SamplePosition midGame(const std::string& name, std::vector<int> seats, uint32_t seed, int turns) {
    std::mt19937 generator(seed);
    const RandomInt draw = drawFrom(generator);
    ComputerGame game(seats);
    while (!game.over() && game.turns() < turns) game.playTurn(draw);
    // A game that ends early stops there, so turns is an upper limit.
    const int seat = game.currentSeat();
    return {name, game.position(), seat, game.seat(seat).posPawn};
}

}  // namespace

std::vector<SamplePosition> samplePositions() {
    return {
        startOf("start2", {0, 3}),
        startOf("start3", {0, 2, 4}),
        startOf("start4", {0, 1, 3, 4}),
        startOf("start6", {0, 1, 2, 3, 4, 5}),
        midGame("mid2", {0, 3}, 1, 40),
        midGame("mid3", {0, 2, 4}, 2, 90),
        midGame("mid6", {0, 1, 2, 3, 4, 5}, 3, 150),
        midGame("late6", {0, 1, 2, 3, 4, 5}, 4, 300),
    };
}

}  // namespace rules
