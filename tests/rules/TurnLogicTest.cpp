/*
 * Checks the bookkeeping around a move: counting arrivals and finishing a seat, giving out ranks,
 * choosing the next seat and adding up turns and hops. Most cases are tables of small boards or
 * seat types with the expected result beside them. The ranking and next-seat functions are also
 * run on a record type of the test's own, so they must not depend on Seat.
 */
#include <gtest/gtest.h>

#include <string>

#include "rules/TurnLogic.h"

namespace {

using rules::NextTurn;
using rules::Seat;

// Seat 0 plays towards point 3: holes 120, 118, 119, 115, 116, 117, 111, 112, 113, 114.
Seat seatWithPawns(const rules::Pawns& pawns, int jmlFinish) {
    Seat s;
    s.type = rules::TYPE_COMP;
    s.posPawn = pawns;
    s.jmlFinish = jmlFinish;
    return s;
}

TEST(TurnLogic, ArrivalsUpDownAndFinishing) {
    struct Case {
        const char* what;
        rules::Pawns pawns;
        int before;
        int after;
        bool changed, sound, finished;
    };
    // The stored count goes in as before and is recounted from the pawns' holes: in the second row
    // 120 and 118 make 2 against 1, so both changed and sound hold. A falling count sets changed
    // alone.
    const Case cases[] = {
        {"nothing new", {120, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 1, 1, false, false, false},
        {"one more arrives", {120, 118, 2, 3, 4, 5, 6, 7, 8, 9}, 1, 2, true, true, false},
        {"one leaves again, silently", {120, 60, 2, 3, 4, 5, 6, 7, 8, 9}, 2, 1, true, false, false},
        {"all ten home",
         {120, 118, 119, 115, 116, 117, 111, 112, 113, 114},
         9,
         10,
         true,
         true,
         true},
    };
    for (const Case& c : cases) {
        Seat s = seatWithPawns(c.pawns, c.before);
        const rules::ArrivalResult r = rules::evaluateFinish(s, 3);
        EXPECT_EQ(s.jmlFinish, c.after) << c.what;
        EXPECT_EQ(r.changed, c.changed) << c.what;
        EXPECT_EQ(r.moreArrived, c.sound) << c.what;
        EXPECT_EQ(r.finished, c.finished) << c.what;
        // Finishing also takes the seat's type away, so evaluateFinish changes more than the
        // count.
        EXPECT_EQ(s.type, c.finished ? rules::TYPE_NONE : rules::TYPE_COMP) << c.what;
    }
}

TEST(TurnLogic, FinishingRanksFollowTheOrderOfFinishing) {
    std::array<bool, rules::SEAT_COUNT> shown{};
    for (int expected = 0; expected < rules::SEAT_COUNT; ++expected) {
        const int rank = rules::nextFinishRank(shown, rules::SEAT_COUNT);
        EXPECT_EQ(rank, expected);
        // The caller has to mark the rank as shown, or the next call would return the same one;
        // with all six marked the result is -1.
        shown[rank] = true;
    }
    EXPECT_EQ(rules::nextFinishRank(shown, rules::SEAT_COUNT), -1);
}

// A record shaped like the scenes' own seat records, which the turn logic takes as they are.
struct ScenePlayer {
    std::string name;
    int32_t idx = -1;
    int32_t type = 0;
    int32_t jmlFinish = 0;
    int32_t jmlJump = 0;
    int32_t jmlTurn = 0;
    std::array<int32_t, 10> posPawn{};
};

TEST(TurnLogic, SavedGameRanksByFewestMovesThenFewestHops) {
    auto seat = [](int type, int turns, int jumps) {
        ScenePlayer s;
        s.type = type;
        s.jmlTurn = turns;
        s.jmlJump = jumps;
        return s;
    };
    const std::array<ScenePlayer, 6> seats = {
        seat(0, 50, 130),  // finished
        seat(2, 30, 90),   // still playing: no rank
        seat(0, 40, 120),  // finished
        seat(0, 40, 110),  // finished, fewer hops than seat 2
        seat(0, 0, 0),     // empty seat
        seat(0, 40, 110),  // ties with seat 3: stays after it
    };
    // Turns decide first, which puts seat 0 with 50 last; of the three seats with 40, those with
    // 110 hops go before the one with 120. Seat 4 has the type of a finished seat, and only its
    // zero counts keep it out of the ranking.
    EXPECT_EQ(rules::savedGameRankOrder(seats), (std::vector<int>{3, 5, 2, 0}));
    EXPECT_EQ(rules::nextSeat(seats, 1).seat, 1);  // the only seat still playing
}

TEST(TurnLogic, NextSeat) {
    struct Case {
        const char* what;
        std::array<int, 6> types;
        int current;
        NextTurn::Kind kind;
        int seat;
    };
    // The search begins after current, wraps past seat 5 and reaches current last. In the first
    // row seats 1 and 2 have type 0, so seat 3 follows; in the fifth only current itself is left,
    // which is reported as SAME_SEAT.
    const Case cases[] = {
        {"the next playing seat", {1, 0, 0, 2, 0, 0}, 0, NextTurn::NEXT_SEAT, 3},
        {"wrapping to seat 0", {1, 0, 0, 2, 0, 0}, 3, NextTurn::NEXT_SEAT, 0},
        {"finished and empty seats are skipped", {0, 1, 0, 0, 1, 2}, 1, NextTurn::NEXT_SEAT, 4},
        {"after the mover finished", {1, 0, 1, 0, 0, 0}, 1, NextTurn::NEXT_SEAT, 2},
        {"the only seat left moves again", {0, 0, 0, 2, 0, 0}, 3, NextTurn::SAME_SEAT, 3},
        {"nobody left", {0, 0, 0, 0, 0, 0}, 3, NextTurn::GAME_OVER, -1},
    };
    for (const Case& c : cases) {
        const NextTurn next = rules::nextSeat(std::span<const int>(c.types), c.current);
        EXPECT_EQ(next.kind, c.kind) << c.what;
        EXPECT_EQ(next.seat, c.seat) << c.what;
    }
}

TEST(TurnLogic, AMoveBooksOneTurnAndEveryHoleOfItsPath) {
    Seat s = seatWithPawns({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 0);
    // The last argument is the number of holes on the path with the start included, so a step adds
    // 2 and three jumps add 4, together 6.
    rules::recordMove(s, 6, 15, 2);  // a step
    rules::recordMove(s, 6, 37, 4);  // three jumps
    EXPECT_EQ(s.jmlTurn, 2);
    EXPECT_EQ(s.jmlJump, 6);
    EXPECT_EQ(s.posPawn[6], 37);
}

}  // namespace
