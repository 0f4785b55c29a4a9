#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <random>

#include "ReferenceSearch.h"
#include "rules/ComputerGame.h"
#include "rules/MoveSearch.h"
#include "rules/SamplePositions.h"
#include "rules/TileBoard.h"
#include "rules/TileSearch.h"

namespace {

using rules::MoveSearch;
using rules::Position;

Position pawnsOn(std::initializer_list<int> holes) {
    Position p;
    for (int h : holes) p.place(0, h);
    return p;
}

MoveSearch searchFrom(const Position& p, int start) {
    MoveSearch s;
    s.setHelper(p.occupied(), start);
    return s;
}

TEST(MoveSearch, AStepHasWeightZeroAndAPathOfTwoHoles) {
    const MoveSearch s = searchFrom(pawnsOn({60}), 60);
    for (int n : {50, 51, 61, 70, 69, 59}) {
        EXPECT_TRUE(s.isDestination(n));
        EXPECT_EQ(s.weight(n), 0);
        EXPECT_EQ(s.path(n), (std::vector<int>{60, n}));
    }
    EXPECT_EQ(rules::holeCount(s.destinations()), 6);
    EXPECT_FALSE(s.isDestination(60));
}

// Row 4 holds holes 10..22. A pawn on 12, two empty holes, a pawn on 15: the landing is on 18.
TEST(MoveSearch, LongJumpLandsAsFarBeyondThePawnAsItStood) {
    const MoveSearch s = searchFrom(pawnsOn({12, 15}), 12);
    EXPECT_TRUE(s.isDestination(18));
    EXPECT_EQ(s.weight(18), 1);
    EXPECT_EQ(s.path(18), (std::vector<int>{12, 18}));
}

TEST(MoveSearch, AnOccupiedHoleBetweenJumpedPawnAndLandingBlocksTheJump) {
    for (int blocker : {16, 17, 18}) {
        const MoveSearch s = searchFrom(pawnsOn({12, 15, blocker}), 12);
        for (int h = 16; h <= 22; ++h)
            EXPECT_FALSE(s.isDestination(h)) << "blocker " << blocker << " hole " << h;
    }
}

TEST(MoveSearch, TwoPawnsInARowCannotBeJumped) {
    const MoveSearch s = searchFrom(pawnsOn({12, 13, 14}), 12);
    for (int h = 15; h <= 22; ++h) EXPECT_FALSE(s.isDestination(h)) << h;
}

// From 60 the chain goes over 51 to 41 and over 40 to 39. From 39 the first pawn towards the
// lower right is the moving pawn's own start (60): jumping it would land on 81.
TEST(MoveSearch, TheStartHoleIsNeverJumpedNorADestination) {
    const MoveSearch s = searchFrom(pawnsOn({60, 51, 40}), 60);
    EXPECT_EQ(s.path(41), (std::vector<int>{60, 41}));
    EXPECT_EQ(s.path(39), (std::vector<int>{60, 41, 39}));
    EXPECT_EQ(s.weight(39), 2);
    EXPECT_FALSE(s.isDestination(81));
    EXPECT_FALSE(s.isDestination(60));
}

TEST(MoveSearch, ABoxedInPawnHasNoDestination) {
    Position p = pawnsOn({60});
    for (int d = 0; d < 6; ++d) {
        const int n = NuviTile::nn[60][d];
        p.place(1, n);
        p.place(1, NuviTile::nn[n][d]);
    }
    const MoveSearch s = searchFrom(p, 60);
    EXPECT_FALSE(s.helperFound());
    EXPECT_TRUE(s.destinations().empty());
    // A hole off the board finds nothing either.
    for (int start : {-1, 121}) EXPECT_FALSE(searchFrom(p, start).helperFound()) << start;
}

// Hole 16 is two jumps away by 39 (over 50, then 28) and by 41 (over 51, then 29). The walk
// finds the way by 39 first; the way by 41, found later with the same jump count, replaces it.
TEST(MoveSearch, ALaterPathOfEqualJumpCountReplacesAnEarlierOne) {
    const MoveSearch s = searchFrom(pawnsOn({60, 50, 51, 28, 29}), 60);
    EXPECT_EQ(s.weight(16), 2);
    EXPECT_EQ(s.path(16), (std::vector<int>{60, 41, 16}));
    EXPECT_EQ(s.path(39), (std::vector<int>{60, 39}));
}

// The bitboard search against the step-by-step walk on tile records, for every pawn of many
// seeded random boards and of seeded computer games.
void expectSameAsReference(const Position& p, ReferenceSearch& reference, MoveSearch& fast) {
    rules::forEachHole(p.occupied(), [&](int start) {
        reference.load(p);
        reference.setHelper(start);
        fast.setHelper(p.occupied(), start);
        ASSERT_EQ(fast.helperFound(), reference.helperFound) << p.text() << " from " << start;
        for (int h = 0; h < NuviTile::jmlTile; ++h) {
            const NuviTile& t = reference.tiles[h];
            const bool marked = t.getState() == TILE_HELPER;
            ASSERT_EQ(fast.isDestination(h), marked) << p.text() << " from " << start << " " << h;
            if (!marked) continue;
            ASSERT_EQ(fast.weight(h), t.getWeight()) << p.text() << " from " << start << " " << h;
            ASSERT_EQ(fast.backTrack(h), t.getBackTrack()->getIdx())
                << p.text() << " from " << start << " to " << h;
            // The length a computer's move books without walking the path.
            ASSERT_EQ(static_cast<std::size_t>(fast.pathLength(h)), fast.path(h).size())
                << p.text() << " from " << start << " to " << h;
        }
    });
}

TEST(MoveSearch, MatchesTheStepByStepWalkOnRandomBoards) {
    std::mt19937 generator(20261223);
    ReferenceSearch reference;
    MoveSearch fast;
    for (int round = 0; round < 2000; ++round) {
        const int pawns = 5 + static_cast<int>(generator() % 56);
        Position p;
        while (rules::holeCount(p.occupied()) < pawns)
            p.place(static_cast<int>(generator() % 6), static_cast<int>(generator() % 121));
        expectSameAsReference(p, reference, fast);
        if (HasFatalFailure()) return;
    }
}

TEST(MoveSearch, MatchesTheStepByStepWalkThroughComputerGames) {
    ReferenceSearch reference;
    MoveSearch fast;
    for (const std::vector<int>& seats :
         {std::vector<int>{0, 3}, std::vector<int>{0, 1, 2, 3, 4, 5}}) {
        std::mt19937 generator(7);
        const rules::RandomInt draw = [&](int lo, int hi) {
            return lo + static_cast<int>(generator() % static_cast<uint32_t>(hi - lo + 1));
        };
        rules::ComputerGame game(seats);
        while (!game.over() && game.turns() < 400) {
            if (game.turns() % 5 == 0) expectSameAsReference(game.position(), reference, fast);
            if (HasFatalFailure()) return;
            game.playTurn(draw);
        }
    }
}

// A seat's destinations all at once are those of its pawns searched one by one, on random boards
// of every density (the sparse ones join many holes by jump chains that pass over a searched
// pawn) and through computer games; a hole off the board finds nothing.
TEST(MoveSearch, ASeatsDestinationsAreThoseOfItsPawnsOneByOne) {
    std::mt19937 generator(20270105);
    MoveSearch seat;
    MoveSearch single;
    const auto expectSame = [&](const Position& p, const std::vector<int>& pawns) {
        std::vector<rules::HoleSet> found(pawns.size());
        seat.seatDestinations(p.occupied(), pawns, found);
        for (size_t i = 0; i < pawns.size(); ++i) {
            single.setHelper(p.occupied(), pawns[i]);
            ASSERT_EQ(found[i], single.destinations()) << p.text() << " pawn on " << pawns[i];
        }
    };
    for (int round = 0; round < 2000; ++round) {
        const int count = 2 + static_cast<int>(generator() % 59);
        Position p;
        while (rules::holeCount(p.occupied()) < count)
            p.place(static_cast<int>(generator() % 6), static_cast<int>(generator() % 121));
        std::vector<int> pawns = {-1, 121};
        rules::forEachHole(p.occupied(), [&](int h) { pawns.push_back(h); });
        std::shuffle(pawns.begin(), pawns.end(), generator);
        expectSame(p, pawns);
        if (HasFatalFailure()) return;
    }
    for (const std::vector<int>& seats :
         {std::vector<int>{0, 3}, std::vector<int>{0, 2, 4}, std::vector<int>{0, 1, 2, 3, 4, 5}}) {
        std::mt19937 games(8);
        const rules::RandomInt draw = rules::drawFrom(games);
        rules::ComputerGame game(seats);
        while (!game.over() && game.turns() < 600) {
            const rules::Pawns& pawns = game.seat(game.currentSeat()).posPawn;
            expectSame(game.position(), std::vector<int>(pawns.begin(), pawns.end()));
            if (HasFatalFailure()) return;
            game.playTurn(draw);
        }
    }
}

// The path length of one move, searched only as far as its destination, is the one the full
// search records; a hole that is no destination (taken, off the board, out of reach) gives 0.
TEST(MoveSearch, OneMovesPathLengthIsTheFullSearchs) {
    std::mt19937 generator(20270106);
    MoveSearch full;
    MoveSearch one;
    for (int round = 0; round < 300; ++round) {
        const int count = 2 + static_cast<int>(generator() % 59);
        Position p;
        while (rules::holeCount(p.occupied()) < count)
            p.place(static_cast<int>(generator() % 6), static_cast<int>(generator() % 121));
        rules::forEachHole(p.occupied(), [&](int start) {
            full.setHelper(p.occupied(), start);
            for (int h = -1; h <= 121; ++h)
                ASSERT_EQ(one.pathLength(p.occupied(), start, h), full.pathLength(h))
                    << p.text() << " from " << start << " to " << h;
        });
        if (HasFatalFailure()) return;
    }
}

// A board changed by movePawn searches as the same board read afresh; a move that does not fit
// the board (no pawn on from, to taken, off the board) changes nothing.
TEST(MoveSearch, AMovedPawnSearchesAsTheBoardReadAgain) {
    std::mt19937 generator(20270104);
    MoveSearch moved;
    MoveSearch fresh;
    for (int round = 0; round < 300; ++round) {
        Position p;
        while (rules::holeCount(p.occupied()) < 30)
            p.place(static_cast<int>(generator() % 6), static_cast<int>(generator() % 121));
        moved.loadBoard(p.occupied());
        moved.movePawn(-1, 0);
        moved.movePawn(0, 121);
        int from = -1, to = -1;
        while (from < 0 || !contains(p.occupied(), from))
            from = static_cast<int>(generator() % 121);
        while (to < 0 || contains(p.occupied(), to)) to = static_cast<int>(generator() % 121);
        moved.movePawn(to, from);  // no pawn on to: ignored
        moved.movePawn(from, to);
        p.move(from, to);
        fresh.loadBoard(p.occupied());
        rules::forEachHole(p.occupied(), [&](int start) {
            moved.setHelper(p.occupied(), start);
            fresh.setHelper(p.occupied(), start);
            ASSERT_EQ(moved.destinations(), fresh.destinations()) << p.text() << " from " << start;
            rules::forEachHole(fresh.destinations(), [&](int h) {
                ASSERT_EQ(moved.backTrack(h), fresh.backTrack(h)) << p.text() << " to " << h;
            });
        });
        if (HasFatalFailure()) return;
    }
}

TEST(TileBoard, MirrorsTheSearchAndResetsOnlyTheMarks) {
    ReferenceSearch board;  // only its tiles are used here
    const Position p = pawnsOn({60, 50, 51, 28, 29});
    board.load(p);
    MoveSearch s;
    s.setHelper(rules::occupiedHoles(board.list), 60);
    rules::mirrorSearch(s, board.list);

    EXPECT_EQ(board.tiles[16].getState(), TILE_HELPER);
    EXPECT_TRUE(board.tiles[16].isHelperShown());
    EXPECT_EQ(board.tiles[16].getWeight(), 2);
    const std::vector<NuviTile*> list = rules::backTrackList(&board.tiles[16]);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->getIdx(), 16);
    EXPECT_EQ(list[1]->getIdx(), 41);
    EXPECT_EQ(list[2]->getIdx(), 60);

    rules::resetStateTile(board.list);
    for (const NuviTile& t : board.tiles) {
        EXPECT_NE(t.getState(), TILE_HELPER);
        EXPECT_EQ(t.getState(), p.ownerOf(t.getIdx()) >= 0 ? TILE_PAWN : TILE_EMPTY);
        EXPECT_EQ(t.getWeight(), 0);
        EXPECT_EQ(t.getBackTrack(), nullptr);
    }

    rules::setPath(list);
    for (NuviTile* t : list) EXPECT_EQ(t->getState(), TILE_HELPER);
}

}  // namespace

namespace {

// A scene's round trip: select, see the marks, take the path of a move, reset.
TEST(TileSearch, MarksAPawnsDestinationsAndGivesThePathOfAMove) {
    ReferenceSearch board;  // only its tiles are used here
    board.load(pawnsOn({60, 50, 51, 28, 29}));
    rules::TileSearch scene(board.list);

    scene.setHelper(60);
    EXPECT_TRUE(scene.helperFound());
    std::vector<int> path;
    for (NuviTile* t : scene.pathList(16)) path.push_back(t->getIdx());
    EXPECT_EQ(path, (std::vector<int>{16, 41, 60}));
    EXPECT_TRUE(scene.pathList(17).empty());

    scene.resetStateTile();
    EXPECT_FALSE(scene.helperFound());
    EXPECT_TRUE(scene.pathList(16).empty());

    // A boxed-in pawn leaves the flag clear.
    scene.setHelper(29);
    scene.resetStateTile();
    board.load(pawnsOn({0, 1, 2, 3, 4, 5}));
    scene.setHelper(0);
    EXPECT_FALSE(scene.helperFound());
}

}  // namespace
