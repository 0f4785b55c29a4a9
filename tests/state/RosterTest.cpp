// The offline roster: a reset board and the writers that set up a new game or a replay.
#include <array>
#include <string>

#include "board/NuviTile.h"
#include "tests/state/StateTestSupport.h"

namespace {

using Roster = std::array<CustomVar::Player, CustomVar::SEAT_COUNT>;

std::array<std::string, 6> names(const Roster& roster) {
    std::array<std::string, 6> out;
    for (int seat = 0; seat < 6; ++seat) out[seat] = roster[seat].name;
    return out;
}

std::array<int32_t, 6> types(const Roster& roster) {
    std::array<int32_t, 6> out;
    for (int seat = 0; seat < 6; ++seat) out[seat] = roster[seat].type;
    return out;
}

// Every seat back on its own star point with nothing played.
void expectFreshBoard(const Roster& roster) {
    for (int seat = 0; seat < 6; ++seat) {
        SCOPED_TRACE("seat " + std::to_string(seat));
        EXPECT_EQ(roster[seat].idx, -1);
        EXPECT_EQ(roster[seat].jmlFinish, 0);
        EXPECT_EQ(roster[seat].jmlJump, 0);
        EXPECT_EQ(roster[seat].jmlTurn, 0);
        for (int pawn = 0; pawn < 10; ++pawn) {
            EXPECT_EQ(roster[seat].posPawn[pawn], NuviTile::idPosStart[seat][pawn]);
        }
    }
}

}  // namespace

class RosterTest : public StateTest {};

TEST_F(RosterTest, resetGameEmptiesEverySeatAndPutsThePawnsHomeTipFirst) {
    // Dirty every field first, so that the reset has to undo each one.
    for (CustomVar::Player& player : CustomVar::Players) {
        player = {"someone", 3, CustomVar::TYPE_HUMAN, 4, 50, 12, {}};
        player.posPawn.fill(60);
    }
    CustomVar::currentPlayer = 4;

    CustomVar::resetGame();

    EXPECT_EQ(CustomVar::currentPlayer, 0);
    EXPECT_EQ(names(CustomVar::Players),
              (std::array<std::string, 6>{"Player_1", "Player_2", "Player_3", "Player_4",
                                          "Player_5", "Player_6"}));
    EXPECT_EQ(types(CustomVar::Players), (std::array<int32_t, 6>{0, 0, 0, 0, 0, 0}));
    // Seat 3 starts on the bottom point: the tip, then each row inwards from left to right.
    EXPECT_EQ(CustomVar::Players[3].posPawn,
              (std::array<int32_t, 10>{120, 118, 119, 115, 116, 117, 111, 112, 113, 114}));
    expectFreshBoard(CustomVar::Players);
}

TEST_F(RosterTest, setupRosterNamesTheOccupiedSeatsInOrderAndTheLowestMovesFirst) {
    struct Case {
        std::array<int32_t, 6> choice;
        std::array<std::string, 6> names;
        int32_t first;
    };
    const Case cases[] = {
        // Computer on seats 1 and 4 only: they become players 1 and 2, seat 1 starts.
        {{0, 1, 0, 0, 1, 0},
         {"Player_1", "Player_1", "Player_3", "Player_4", "Player_2", "Player_6"},
         1},
        {{2, 2, 2, 2, 2, 2},
         {"Player_1", "Player_2", "Player_3", "Player_4", "Player_5", "Player_6"},
         0},
        {{0, 0, 0, 0, 2, 1},
         {"Player_1", "Player_2", "Player_3", "Player_4", "Player_1", "Player_2"},
         4},
        {{1, 0, 2, 0, 1, 0},
         {"Player_1", "Player_2", "Player_2", "Player_4", "Player_3", "Player_6"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.choice));
        CustomVar::Players[2].jmlTurn = 9;  // left over from an earlier game
        CustomVar::setupRoster(c.choice.data());
        EXPECT_EQ(types(CustomVar::Players), c.choice);
        EXPECT_EQ(names(CustomVar::Players), c.names);
        EXPECT_EQ(CustomVar::currentPlayer, c.first);
        expectFreshBoard(CustomVar::Players);
    }
}

TEST_F(RosterTest, replayKeepsNamesAndTypesAndDropsTheSeatsThatFinished) {
    Roster running = CustomVar::Players;
    // Seat 0 empty; seat 1 brought all its pawns home (type 0 now); seats 3 and 5 play on.
    running[1] = {"Player_1", 0, CustomVar::TYPE_NONE, 10, 80, 25, {}};
    running[3] = {"Player_2", 1, CustomVar::TYPE_COMP, 4, 70, 25, {}};
    running[5] = {"Player_3", 2, CustomVar::TYPE_HUMAN, 2, 60, 24, {}};
    running[3].posPawn.fill(40);
    CustomVar::currentPlayer = 5;

    CustomVar::setupReplay(running);

    EXPECT_EQ(types(CustomVar::Players), (std::array<int32_t, 6>{0, 0, 0, 1, 0, 2}));
    EXPECT_EQ(names(CustomVar::Players),
              (std::array<std::string, 6>{"Player_1", "Player_1", "Player_3", "Player_2",
                                          "Player_5", "Player_3"}));
    EXPECT_EQ(CustomVar::currentPlayer, 3);
    expectFreshBoard(CustomVar::Players);
}
