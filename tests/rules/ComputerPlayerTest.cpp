#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "ReferenceComputerPlayer.h"
#include "rules/ComputerGame.h"
#include "rules/ComputerPlayer.h"
#include "rules/Position.h"

namespace {

using rules::AiEntry;
using rules::AiEvaluation;

constexpr float WIDTH = 1366.0f;

// Seat 0 plays from point 0 towards point 3 (holes 120, 118, 119, 115..117, 111..114).
struct Fixture {
    rules::Position position;
    rules::Pawns pawns{};
    AiEvaluation evaluate() {
        rules::MoveSearch search;
        return rules::evaluatePawns(position.occupied(), pawns, 0, WIDTH, search);
    }
};

Fixture seatZero(const rules::Pawns& pawns) {
    Fixture f;
    f.pawns = pawns;
    for (int h : pawns) f.position.place(0, h);
    return f;
}

float distance(int a, int b) {
    const float dx = NuviTile::tPos[a].x - NuviTile::tPos[b].x;
    const float dy = NuviTile::tPos[a].y - NuviTile::tPos[b].y;
    return std::sqrt(dx * dx + dy * dy);
}

// The destination of the pawn on hole nearest to a target hole outside excluded, and that
// distance; the lowest such destination on a tie.
std::pair<int, float> nearestToTarget(const Fixture& f, int hole, rules::HoleSet excluded,
                                      bool leavingHomeOnly) {
    rules::MoveSearch s;
    s.setHelper(f.position.occupied(), hole);
    std::pair<int, float> best{-1, WIDTH};
    rules::forEachHole(s.destinations(), [&](int d) {
        if (leavingHomeOnly && !rules::isTargetOnHigherLevel(0, hole, d)) return;
        for (int t : NuviTile::idPosStart[3])
            if (!rules::contains(excluded, t) && distance(d, t) < best.second)
                best = {d, distance(d, t)};
    });
    return best;
}

TEST(ComputerPlayer, WeightsByZone) {
    //  pawn:  0  1  2   3    4    5    6   7   8   9
    Fixture f = seatZero({1, 7, 60, 115, 120, 113, 22, 62, 66, 72});
    const AiEvaluation e = f.evaluate();

    // Level 1 of the home point: the first destination that goes deeper, weight 0.
    EXPECT_EQ(e.candidateHole[0], 3);
    EXPECT_EQ(e.weight[0], 0.0f);
    // The tip of another seat's point is a start too: any hole outside the home point will do.
    EXPECT_EQ(e.candidateHole[6], 21);
    EXPECT_EQ(e.weight[6], 0.0f);

    // Level 3 of the home point: 4 plus the distance to the nearest target hole not held by
    // an own pawn.
    rules::HoleSet own;
    for (int h : f.pawns) own |= rules::holeBit(h);
    const auto [deep, deepDistance] = nearestToTarget(f, 7, own, true);
    EXPECT_EQ(e.candidateHole[1], deep);
    EXPECT_FLOAT_EQ(e.weight[1], 4.0f + deepDistance);

    // The middle: 450 plus the distance to the nearest empty target hole.
    for (int i : {2, 7, 8, 9}) {
        const auto [hole, d] = nearestToTarget(f, f.pawns[i], f.position.occupied(), false);
        EXPECT_EQ(e.candidateHole[i], hole) << "pawn " << i;
        EXPECT_FLOAT_EQ(e.weight[i], 450.0f + d) << "pawn " << i;
    }

    // In the target: only nearer the tip, 53 from level 2, 54 from level 3; the tip stays.
    EXPECT_EQ(e.candidateHole[3], 118);
    EXPECT_EQ(e.weight[3], 53.0f);
    EXPECT_EQ(e.candidateHole[5], 116);
    EXPECT_EQ(e.weight[5], 54.0f);
    EXPECT_EQ(e.candidatePawn[4], 4);
    EXPECT_EQ(e.candidateHole[4], -1);
    EXPECT_EQ(e.weight[4], 200.0f);

    // Kept: every pawn with a candidate, in pawn order, weights truncated.
    ASSERT_EQ(e.keptCount, 9);
    EXPECT_EQ(e.kept[1].pawn, 1);
    EXPECT_EQ(e.kept[1].weight, static_cast<int>(4.0f + deepDistance));
    EXPECT_EQ(e.kept[4].pawn, 5);
}

TEST(ComputerPlayer, LevelOnePawnInTheTargetScoresFiftyTwo) {
    Fixture f = seatZero({118, 0, 1, 2, 3, 4, 5, 6, 7, 8});
    const AiEvaluation e = f.evaluate();
    EXPECT_EQ(e.candidateHole[0], 120);
    EXPECT_EQ(e.weight[0], 52.0f);
}

TEST(ComputerPlayer, AnOutwardOnlyPawnInTheTargetKeepsNoCandidate) {
    // 115's only lower-level neighbour 118 is held, and nothing beyond it is free.
    Fixture f = seatZero({115, 118, 120, 119, 0, 1, 2, 3, 4, 5});
    const AiEvaluation e = f.evaluate();
    EXPECT_EQ(e.candidatePawn[0], 0);
    EXPECT_EQ(e.candidateHole[0], -1);
    EXPECT_EQ(e.weight[0], 100.0f);
}

TEST(ComputerPlayer, OtherSeatsInTheTargetCountForAHomePawnButNotForAMiddlePawn) {
    Fixture f = seatZero({7, 60, 0, 1, 2, 3, 4, 5, 6, 8});
    for (int t : NuviTile::idPosStart[3]) f.position.place(3, t);
    const AiEvaluation e = f.evaluate();

    rules::HoleSet own;
    for (int h : f.pawns) own |= rules::holeBit(h);
    const auto [hole, d] = nearestToTarget(f, 7, own, true);
    EXPECT_EQ(e.candidateHole[0], hole);
    EXPECT_FLOAT_EQ(e.weight[0], 4.0f + d);

    EXPECT_EQ(e.candidatePawn[1], 1);
    EXPECT_EQ(e.candidateHole[1], -1);
    EXPECT_FLOAT_EQ(e.weight[1], 450.0f + WIDTH);
}

TEST(ComputerPlayer, PassesWhenNoPawnKeepsACandidate) {
    // Nine pawns fill the target but its last hole, which another seat holds; the tenth pawn in
    // the middle finds no empty target hole, and the target pawns could only move outward.
    Fixture f = seatZero({120, 118, 119, 115, 116, 117, 111, 112, 113, 60});
    f.position.place(3, 114);
    const AiEvaluation e = f.evaluate();
    EXPECT_EQ(e.keptCount, 0);
    int draws = 0;
    EXPECT_FALSE(rules::chooseMove(e, [&](int, int) { return ++draws, 0; }).has_value());
    EXPECT_EQ(draws, 0);
    EXPECT_EQ(rules::choiceOptions(e).count, 0);
}

AiEvaluation keptOnly(std::initializer_list<int> weights) {
    AiEvaluation e{};
    e.keptCount = 0;
    int pawn = 0;
    for (int w : weights) {
        e.kept[e.keptCount++] = {pawn, 60 + pawn, w};
        ++pawn;
    }
    return e;
}

TEST(ComputerPlayer, ChoiceRules) {
    struct Case {
        const char* what;
        AiEvaluation evaluation;
        std::vector<int> drawnPawns;  // what draws 0 and 1 give; one entry when certain
    };
    const Case cases[] = {
        {"one entry is played without a draw", keptOnly({547}), {0}},
        {"a first weight of 0 is taken over other zeros", keptOnly({0, 0, 3}), {0}},
        {"two entries: either, whatever their weights", keptOnly({547, 53}), {1, 0}},
        {"547 is never played against 53 and 126", keptOnly({547, 53, 126}), {1, 2}},
        {"ties keep pawn order", keptOnly({5, 9, 5, 1}), {3, 0}},
    };
    for (const Case& c : cases) {
        for (int pick = 0; pick < 2; ++pick) {
            int draws = 0;
            const auto move = rules::chooseMove(c.evaluation, [&](int lo, int hi) {
                EXPECT_EQ(lo, 0);
                EXPECT_EQ(hi, 1);
                ++draws;
                return pick;
            });
            ASSERT_TRUE(move.has_value()) << c.what;
            const size_t expected = c.drawnPawns.size() == 1 ? 0 : pick;
            EXPECT_EQ(move->pawn, c.drawnPawns[expected]) << c.what;
            EXPECT_EQ(draws, c.drawnPawns.size() == 1 ? 0 : 1) << c.what;
        }
    }
}

// The fast evaluation against the step-by-step one, for the seat to move all through seeded
// computer games of 2, 3 and 6 seats.
TEST(ComputerPlayer, MatchesTheStepByStepEvaluationThroughComputerGames) {
    for (const std::vector<int>& seats :
         {std::vector<int>{0, 3}, std::vector<int>{0, 2, 4}, std::vector<int>{0, 1, 2, 3, 4, 5}}) {
        std::mt19937 generator(17);
        const rules::RandomInt draw = [&](int lo, int hi) {
            return lo + static_cast<int>(generator() % static_cast<uint32_t>(hi - lo + 1));
        };
        rules::ComputerGame game(seats);
        rules::MoveSearch search;
        while (!game.over() && game.turns() < 300) {
            const int s = game.currentSeat();
            const rules::Pawns& pawns = game.seat(s).posPawn;
            const AiEvaluation fast =
                rules::evaluatePawns(game.position().occupied(), pawns, s, WIDTH, search);
            const ReferenceEvaluation slow = referenceEvaluate(game.position(), pawns, s, WIDTH);
            ASSERT_EQ(fast.candidatePawn, slow.candidatePawn) << game.position().text();
            ASSERT_EQ(fast.candidateHole, slow.candidateHole) << game.position().text();
            ASSERT_EQ(fast.weight, slow.weight) << game.position().text();
            game.playTurn(draw);
        }
    }
}

TEST(ComputerPlayer, SeededGamesAreRepeatableAndEndWithEverySeatRanked) {
    auto play = [](uint32_t seed) {
        std::mt19937 generator(seed);
        rules::ComputerGame game(std::vector<int>{0, 3});
        while (!game.over() && game.turns() < 2000)
            game.playTurn([&](int lo, int hi) {
                return lo + static_cast<int>(generator() % static_cast<uint32_t>(hi - lo + 1));
            });
        return game;
    };
    const rules::ComputerGame a = play(11);
    const rules::ComputerGame b = play(11);
    ASSERT_TRUE(a.over());
    EXPECT_EQ(a.turns(), b.turns());
    EXPECT_EQ(a.position().text(), b.position().text());
    EXPECT_EQ(std::min(a.rank(0), a.rank(3)), 0);
    EXPECT_EQ(std::max(a.rank(0), a.rank(3)), 1);
}

// Ranks follow the order of finishing, finished seats take no more turns, and the last seat
// left keeps the turn until its pawns are home.
TEST(ComputerGame, FinishersAreRankedInOrderAndLeaveTheTurnOrder) {
    std::mt19937 generator(3);
    const rules::RandomInt draw = [&](int lo, int hi) {
        return lo + static_cast<int>(generator() % static_cast<uint32_t>(hi - lo + 1));
    };
    const std::vector<int> seats = {0, 1, 2, 3, 4, 5};
    rules::ComputerGame game(seats);
    std::vector<int> finishOrder;
    while (!game.over() && game.turns() < 3000) {
        const int mover = game.currentSeat();
        ASSERT_NE(game.seat(mover).type, rules::TYPE_NONE);
        game.playTurn(draw);
        if (game.seat(mover).type == rules::TYPE_NONE) {
            finishOrder.push_back(mover);
            EXPECT_EQ(game.seat(mover).jmlFinish, 10);
        }
        if (finishOrder.size() == 5 && !game.over()) {
            int last = 0 + 1 + 2 + 3 + 4 + 5;
            for (int f : finishOrder) last -= f;
            EXPECT_EQ(game.currentSeat(), last);
        }
    }
    ASSERT_TRUE(game.over());
    ASSERT_EQ(finishOrder.size(), 6u);
    for (int r = 0; r < 6; ++r) EXPECT_EQ(game.rank(finishOrder[r]), r);
}

}  // namespace
