#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "ReferenceComputerPlayer.h"
#include "rules/ComputerGame.h"
#include "rules/ComputerPlayer.h"
#include "rules/Position.h"
#include "rules/SamplePositions.h"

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
    rules::HoleSet own;
    for (int h : f.pawns) own |= rules::holeBit(h);
    // The tip of another seat's point: any hole outside the home point will do, and the pawn
    // heads for the target, 3 plus the distance to the nearest target hole not held by an own
    // pawn.
    const auto [fromTip, tipDistance] = nearestToTarget(f, 22, own, true);
    EXPECT_EQ(e.candidateHole[6], fromTip);
    EXPECT_FLOAT_EQ(e.weight[6], 3.0f + tipDistance);

    // Level 3 of the home point: 4 plus the distance to the nearest target hole not held by
    // an own pawn.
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

TEST(ComputerPlayer, KeepsNoCandidateWhenTheLastTargetHoleIsHeld) {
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

// With no candidate kept the computer still plays: any legal move, drawn uniformly over every
// (pawn, destination) pair, so a wall of another seat's pawns is opened sooner or later.
TEST(ComputerPlayer, PlaysARandomLegalMoveWhenNoPawnKeepsACandidate) {
    Fixture f = seatZero({120, 118, 119, 115, 116, 117, 111, 112, 113, 60});
    f.position.place(3, 114);
    const AiEvaluation e = f.evaluate();
    ASSERT_EQ(e.keptCount, 0);

    std::vector<std::pair<int, int>> legal;  // (pawn, destination) in pawn and hole order
    for (int pawn = 0; pawn < rules::PAWN_COUNT; ++pawn) {
        rules::MoveSearch s;
        s.setHelper(f.position.occupied(), f.pawns[pawn]);
        rules::forEachHole(s.destinations(), [&](int d) { legal.emplace_back(pawn, d); });
    }
    ASSERT_GT(legal.size(), 1u);
    // Target pawns moving outward are among them, not only the middle pawn.
    ASSERT_LT(legal.front().first, 9);

    for (size_t pick : {size_t{0}, legal.size() / 2, legal.size() - 1}) {
        rules::MoveSearch search;
        int draws = 0;
        const auto move =
            rules::computerMove(e, f.position.occupied(), f.pawns, search, [&](int lo, int hi) {
                EXPECT_EQ(lo, 0);
                EXPECT_EQ(hi, static_cast<int>(legal.size()) - 1);
                ++draws;
                return static_cast<int>(pick);
            });
        ASSERT_TRUE(move.has_value()) << pick;
        EXPECT_EQ(draws, 1);
        EXPECT_EQ(std::make_pair(move->pawn, move->hole), legal[pick]) << pick;
    }
}

TEST(ComputerPlayer, PassesOnlyWhenNoPawnCanMove) {
    // The ten pawns fill the home point and the two rows below it are full: no step, and every
    // jump lands on a pawn.
    Fixture f = seatZero({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    for (int h = 10; h <= 34; ++h) f.position.place(3, h);
    const AiEvaluation e = f.evaluate();
    ASSERT_EQ(e.keptCount, 0);
    rules::MoveSearch search;
    int draws = 0;
    EXPECT_FALSE(rules::computerMove(e, f.position.occupied(), f.pawns, search, [&](int, int) {
                     return ++draws, 0;
                 }).has_value());
    EXPECT_EQ(draws, 0);
}

// A computer pawn left on the tip of a point that is neither its home nor its target (the top
// point, for seat 1) used to score 0 there and step to the first hole of that point and back for
// ever. Alone on the board with the rest of its seat home, it now walks out to the free target
// hole and never comes back to a hole it left.
TEST(ComputerPlayer, APawnOnTheTipOfAForeignPointHeadsForItsTarget) {
    const int seat = 1;
    const int target = rules::targetPointOf(seat);
    rules::Position position;
    rules::Pawns pawns{};
    pawns[0] = NuviTile::idPosStart[0][0];
    for (int i = 1; i < rules::PAWN_COUNT; ++i) pawns[i] = NuviTile::idPosStart[target][i - 1];
    for (int h : pawns) position.place(seat, h);

    std::mt19937 generator(7);
    const rules::RandomInt draw = rules::drawFrom(generator);
    rules::MoveSearch search;
    rules::HoleSet visited = rules::holeBit(pawns[0]);
    int moves = 0;
    while (rules::pointOf(pawns[0]) != target && moves < 30) {
        const AiEvaluation e =
            rules::evaluatePawns(position.occupied(), pawns, seat, WIDTH, search);
        const auto move = rules::computerMove(e, position.occupied(), pawns, search, draw);
        ASSERT_TRUE(move.has_value());
        ASSERT_EQ(move->pawn, 0) << "the nine home pawns have nowhere nearer the tip to go";
        ASSERT_FALSE(rules::contains(visited, move->hole)) << "back to hole " << move->hole;
        visited |= rules::holeBit(move->hole);
        position.move(pawns[0], move->hole);
        pawns[0] = move->hole;
        ++moves;
    }
    EXPECT_EQ(pawns[0], NuviTile::idPosStart[target][9]);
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

// Computer games of 2, 3, 4 and 6 seats all end with every seat home: no pawn wanders between
// two holes of a foreign point, and no seat waits for ever on a target hole another holds.
TEST(ComputerGame, SeededGamesOfEveryLineUpFinish) {
    const std::vector<int> lineUps[] = {{0, 3},       {0, 1},       {0, 2, 4},         {0, 1, 3},
                                        {0, 1, 3, 4}, {0, 1, 2, 3}, {0, 1, 2, 3, 4, 5}};
    for (const std::vector<int>& seats : lineUps) {
        std::mt19937 generator(1);
        const rules::RandomInt draw = rules::drawFrom(generator);
        for (int g = 0; g < 40; ++g) {
            rules::ComputerGame game(seats);
            while (!game.over() && game.turns() < 3000) game.playTurn(draw);
            ASSERT_TRUE(game.over()) << seats.size() << " seats, game " << g;
            for (int s : seats) EXPECT_GE(game.rank(s), 0);
        }
    }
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
