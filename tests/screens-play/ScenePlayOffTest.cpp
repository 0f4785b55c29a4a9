// The offline play scene on crafted rosters: building, touches, moves, arrivals and the end.
#include <algorithm>

#include "engine/EventListener.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "rules/ComputerPlayer.h"
#include "screens/PlayBoard.h"
#include "tests/screens-play/PlayFixture.h"

namespace playtest {
namespace {

constexpr int32_t NONE = CustomVar::TYPE_NONE;
constexpr int32_t COMP = CustomVar::TYPE_COMP;
constexpr int32_t HUMAN = CustomVar::TYPE_HUMAN;

using ScenePlayOffTest = PlayFixture;

int helperCount(const ScenePlayOff* play) {
    int count = 0;
    for (int h = 0; h < NuviTile::jmlTile; ++h) count += play->getTile(h).getState() == TILE_HELPER;
    return count;
}

TEST_F(ScenePlayOffTest, BuildsTheBoardAndOnlyTheSeatsThatTakePart) {
    ScenePlayOff* play = startGame({NONE, HUMAN, NONE, NONE, COMP, NONE});
    ASSERT_NE(play, nullptr);
    for (int h = 0; h < NuviTile::jmlTile; ++h) {
        const engine::Vec2 at = play->getTile(h).getBase()->getPosition();
        EXPECT_FLOAT_EQ(at.x, NuviTile::tPos[h].x + GlobalVar::relativeSize.x - 171) << h;
        EXPECT_FLOAT_EQ(at.y, NuviTile::tPos[h].y) << h;
    }
    // The statistics tiles of the two seats fill the first two slots, without gaps.
    struct Expected {
        int seat;
        int slot;
    };
    for (Expected e : {Expected{1, 0}, Expected{4, 1}}) {
        const ScenePlayOff::SeatRecord& seat = play->getSeat(e.seat);
        EXPECT_EQ(seat.player.idx, e.slot);
        ASSERT_NE(seat.statisticsTile, nullptr);
        EXPECT_FLOAT_EQ(seat.statisticsTile->getPositionX(), 65 + 60 * e.slot);
        EXPECT_EQ(seat.arrivalLabel->getString(), "0");
        EXPECT_EQ(seat.nameLabel->getString(), CustomVar::Players[e.seat].name);
        for (int l = 0; l < 10; ++l) {
            const int hole = NuviTile::idPosStart[e.seat][l];
            EXPECT_EQ(play->getTile(hole).getState(), TILE_PAWN);
            EXPECT_EQ(seat.pawns[l]->getPosition(), holeScreenPosition(hole)) << "dropped in";
        }
    }
    for (int empty : {0, 2, 3, 5}) {
        const ScenePlayOff::SeatRecord& seat = play->getSeat(empty);
        EXPECT_EQ(seat.statisticsTile, nullptr);
        EXPECT_EQ(seat.nameLabel->getString(), "empty");
        EXPECT_EQ(seat.nameLabel->getOpacity(), 100);
        EXPECT_EQ(play->getTile(NuviTile::idPosStart[empty][0]).getState(), TILE_EMPTY);
    }
    EXPECT_EQ(play->getTurnLabel()->getString(), "Player_1 Turn");
    EXPECT_EQ(play->getCountLabel()->getString(), "0 / 10");
}

TEST_F(ScenePlayOffTest, TheHudKeepsToTheEdgesAndTheBoardToTheMiddleOnWideAndSquareScreens) {
    for (engine::Size frame : {engine::Size(1366, 768), engine::Size(1024, 768)}) {
        SCOPED_TRACE(frame.width);
        useScreen(frame);
        const float rx = GlobalVar::relativeSize.x;
        ScenePlayOff* play = startGame({HUMAN, NONE, NONE, COMP, NONE, NONE});
        EXPECT_FLOAT_EQ(find("buttonPause")->getPositionX(), 69) << "left edge";
        EXPECT_FLOAT_EQ(play->getSeat(0).statisticsTile->getPositionX(), 65) << "left edge";
        EXPECT_FLOAT_EQ(play->getTurnLabel()->getPositionX(), 923 + 2 * rx) << "right edge";
        EXPECT_FLOAT_EQ(play->getCountLabel()->getPositionX(), 973 + 2 * rx) << "right edge";
        EXPECT_FLOAT_EQ(play->getTurnCharacter()->getPositionX(), 932 + 2 * rx);
        EXPECT_FLOAT_EQ(play->getBackgroundPicture()->getPositionX(), 512 + rx) << "centred";
        EXPECT_FLOAT_EQ(play->getTile(60).getBase()->getPositionX(), 683 + rx - 171);
    }
}

TEST_F(ScenePlayOffTest, EveryTurnCharacterShowsWholeInsideThePanelsWindow) {
    for (int seat = 0; seat < CustomVar::SEAT_COUNT; ++seat) {
        SCOPED_TRACE(CustomVar::srcChara[seat]);
        int32_t types[CustomVar::SEAT_COUNT] = {};
        types[seat] = HUMAN;
        types[(seat + 3) % CustomVar::SEAT_COUNT] = HUMAN;
        CustomVar::setupRoster(types);
        CustomVar::currentPlayer = seat;
        ScenePlayOff* play = startPlay(1.5);
        engine::Node* holder = play->getTurnCharacter();
        ASSERT_EQ(holder->getChildren().size(), 1u);
        auto* chara = dynamic_cast<engine::SkeletonAnimation*>(holder->getChildren().front());
        ASSERT_NE(chara, nullptr);
        // Its reach from the window's centre, in the panel's units; the idle animation breathes
        // a little past the setup pose it was fitted by, still short of the rim's outer edge.
        // Unfitted, Coco reached 98 and Lala 88.
        const engine::Rect bounds = chara->getSkeletonBounds();
        const float reach =
            std::max({-bounds.getMinX(), bounds.getMaxX(), -bounds.getMinY(), bounds.getMaxY()}) *
            chara->getScaleX() * holder->getScaleX();
        EXPECT_LE(reach, PlayScene::TURN_WINDOW_RADIUS * 1.1f);
        EXPECT_GT(reach, PlayScene::TURN_WINDOW_RADIUS * 0.8f) << "not shrunk away";
    }
}

// Seat 0 (a person) and seat 3 at home: the touch rules.
TEST_F(ScenePlayOffTest, TouchesSelectReselectAndDeselectOnlyTheCurrentSeatsPawns) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> taps;  // (seat, pawn) in order
        int selected;
        int helpers;  // marked destinations afterwards
    };
    const Case cases[] = {
        {"own pawn", {{0, 6}}, 6, 2},
        {"again deselects", {{0, 6}, {0, 6}}, -1, 0},
        {"another own pawn", {{0, 6}, {0, 9}}, 9, 2},
        {"another seat's pawn", {{3, 6}}, -1, 0},
        {"another seat's pawn keeps the selection", {{0, 7}, {3, 6}}, 7, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScenePlayOff* play = startGame({HUMAN, NONE, NONE, HUMAN, NONE, NONE});
        for (auto [seat, pawn] : c.taps) tapPawn(play, seat, pawn);
        EXPECT_EQ(play->getSelectedPawn(), c.selected);
        EXPECT_EQ(helperCount(play), c.helpers);
        for (int l = 0; l < 10; ++l) {
            const NuviTile& own = play->getTile(play->getSeat(0).player.posPawn[l]);
            EXPECT_EQ(own.isHelperShown(), l == c.selected) << "marker under pawn " << l;
        }
        EXPECT_EQ(play->getSeat(0).player.jmlTurn, 0);
        engine::Director::shared().reset();
    }
}

TEST_F(ScenePlayOffTest, TouchesAreNotTakenWhileFrozenOrOnTheComputersTurn) {
    {
        ScenePlayOff* play = startGame({HUMAN, NONE, NONE, HUMAN, NONE, NONE});
        play->onfreeze();
        tapPawn(play, 0, 6);
        EXPECT_EQ(play->getSelectedPawn(), -1) << "frozen";
        play->unfreeze();
    }
    engine::Director::shared().reset();
    {
        // The computer's first move waits a time unit after opening: touch before it.
        ScenePlayOff* play = startGame({COMP, NONE, NONE, HUMAN, NONE, NONE}, 0.2);
        tapPawn(play, 0, 6);
        EXPECT_EQ(play->getSelectedPawn(), -1) << "computer's turn";
        EXPECT_EQ(helperCount(play), 0);
    }
}

// Seat 0's pawn 0 stands on hole 12, so that pawn 3 can jump twice: 3 -> 14 -> 10.
void placeJumpPosition() {
    placeSeat(0, HUMAN, {12, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    placeSeat(3, HUMAN, {120, 118, 119, 115, 116, 117, 111, 112, 113, 114});
    CustomVar::currentPlayer = 0;
}

TEST_F(ScenePlayOffTest, AMoveHopsAlongItsPathAndCountsItsHoles) {
    struct Case {
        int pawn;
        int destination;
        std::vector<int> path;
        int hops;  // jmlJump added: a step 2, a chain of j jumps j + 1
    };
    const Case cases[] = {
        {6, 14, {6, 14}, 2},
        {3, 14, {3, 14}, 2},
        {3, 10, {3, 14, 10}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination);
        placeJumpPosition();
        ScenePlayOff* play = startPlay();
        audio->clearCalls();
        tapPawn(play, 0, c.pawn);
        tapHole(play, c.destination);
        EXPECT_TRUE(play->isFrozen());
        EXPECT_EQ(play->getSeat(0).player.jmlTurn, 1);
        EXPECT_EQ(play->getSeat(0).player.jmlJump, c.hops);
        for (int hole : c.path) EXPECT_EQ(play->getTile(hole).getState(), TILE_HELPER) << hole;

        // The pawn lands after the in-place hop and one hop per hole: (0.5 + 0.5 n) units.
        const double landing = 0.5 + 0.5 * static_cast<double>(c.path.size());
        advance(landing - 0.1);
        EXPECT_NE(play->getSeat(0).player.posPawn[c.pawn], c.destination);
        advance(0.15);
        EXPECT_EQ(play->getSeat(0).player.posPawn[c.pawn], c.destination);
        EXPECT_EQ(play->getTile(c.destination).getState(), TILE_PAWN);
        EXPECT_EQ(play->getTile(c.path.front()).getState(), TILE_EMPTY);
        EXPECT_EQ(helperCount(play), 0);
        EXPECT_EQ(play->getSeat(0).pawns[c.pawn]->getPosition(), holeScreenPosition(c.destination));
        EXPECT_EQ(effectCount("sfx/lompat"), static_cast<int>(c.path.size()) - 1);
        EXPECT_EQ(effectCount("sfx/monster_1"), 1);

        // Then the turn passes to seat 3 with the change animation.
        advance(0.5 + 1.1);
        EXPECT_EQ(play->getCurrentSeat(), 3);
        EXPECT_FALSE(play->isFrozen());
        EXPECT_EQ(play->getTurnLabel()->getString(), "Player_4 Turn");
        engine::Director::shared().reset();
    }
}

TEST_F(ScenePlayOffTest, LeavingTheTargetPointLowersTheCountSilentlyAndComingBackCheers) {
    // Seat 0 has one pawn on hole 111 of its target point (the bottom one); seat 1 plays too.
    placeSeat(0, HUMAN, {111, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    placeSeat(1, HUMAN, {22, 21, 34, 20, 33, 45, 19, 32, 44, 55});
    CustomVar::Players[0].jmlFinish = 1;
    CustomVar::currentPlayer = 0;
    ScenePlayOff* play = startPlay();
    EXPECT_EQ(play->getSeat(0).arrivalLabel->getString(), "1");
    audio->clearCalls();

    auto move = [&](int seat, int pawn, int hole) {
        ASSERT_EQ(play->getCurrentSeat(), seat);
        tapPawn(play, seat, pawn);
        tapHole(play, hole);
        ASSERT_TRUE(advanceUntil([&] { return !play->isFrozen(); }, 10));
    };
    move(0, 0, 102);  // out of the point
    EXPECT_EQ(play->getSeat(0).player.jmlFinish, 0);
    EXPECT_EQ(play->getSeat(0).arrivalLabel->getString(), "0");
    EXPECT_EQ(effectCount("sfx/monster_1b"), 0);
    move(1, 6, 31);
    move(0, 0, 111);  // and back
    EXPECT_EQ(play->getSeat(0).player.jmlFinish, 1);
    EXPECT_EQ(effectCount("sfx/monster_1b"), 1);
}

// Seat 0 is one step from home, seat 3 three steps; both are people.
void placeNearTheEnd() {
    placeSeat(0, HUMAN, {120, 118, 119, 115, 116, 117, 111, 112, 113, 105});
    CustomVar::Players[0].jmlFinish = 9;
    CustomVar::Players[0].jmlTurn = 40;
    CustomVar::Players[0].jmlJump = 120;
    placeSeat(3, HUMAN, {0, 1, 2, 3, 4, 5, 6, 7, 17, 28});
    CustomVar::Players[3].jmlFinish = 8;
    CustomVar::Players[3].jmlTurn = 39;
    CustomVar::Players[3].jmlJump = 110;
    CustomVar::currentPlayer = 0;
}

TEST_F(ScenePlayOffTest, TheLastSeatMovesOnAloneAndTheResultFollowsItsLastArrival) {
    placeNearTheEnd();
    ScenePlayOff* play = startPlay();
    auto move = [&](int seat, int pawn, int hole) {
        ASSERT_EQ(play->getCurrentSeat(), seat);
        tapPawn(play, seat, pawn);
        tapHole(play, hole);
        ASSERT_TRUE(
            advanceUntil([&] { return play->getSeat(seat).player.posPawn[pawn] == hole; }, 10));
    };
    move(0, 9, 114);
    EXPECT_EQ(play->getSeat(0).player.type, NONE);
    EXPECT_EQ(effectCount("sfx/base_complete"), 1);
    auto* first = dynamic_cast<engine::Label*>(play->getChildByName("number_0"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getString(), "1");
    EXPECT_EQ(first->getPosition(), holeScreenPosition(116)) << "the middle of the bottom point";
    ASSERT_TRUE(advanceUntil([&] { return !play->isFrozen(); }, 5));

    // Seat 3 keeps the turn every time.
    for (auto [pawn, hole] : {std::pair{8, 9}, std::pair{9, 16}}) {
        move(3, pawn, hole);
        ASSERT_TRUE(advanceUntil([&] { return !play->isFrozen(); }, 5));
        EXPECT_EQ(play->getCurrentSeat(), 3);
    }
    move(3, 9, 8);
    EXPECT_EQ(play->getSeat(3).player.type, NONE);
    ASSERT_NE(play->getChildByName("number_1"), nullptr);
    EXPECT_EQ(dynamic_cast<engine::Label*>(play->getChildByName("number_1"))->getString(), "2");
    // The turn ends half a second after the arrival; the result opens one second later.
    advance(1.0);
    play->ButtonPauseCallback(nullptr);
    EXPECT_EQ(BreloGUI::STATE, 0) << "no pause dialog under the coming result";
    advance(0.4);
    EXPECT_EQ(find("result"), nullptr);
    advance(0.2);
    EXPECT_NE(find("result"), nullptr);
    EXPECT_EQ(BreloGUI::STATE, ScenePlayOff::STATE_RESULT);
    EXPECT_FALSE(play->getPauseMenu()->isEnabled());
    EXPECT_EQ(effectCount("sfx/applause_low"), 1);
    // The counters reach the roster the result dialog ranks.
    EXPECT_EQ(CustomVar::Players[0].jmlTurn, 41);
    EXPECT_EQ(CustomVar::Players[3].jmlTurn, 42);
    EXPECT_EQ(CustomVar::Players[3].jmlJump, 116);

    // Back on the result is its done button: to the main menu.
    app().key(engine::KEY_BACK);
    advance(0.6);
    EXPECT_EQ(screen<ScenePlayOff>(), nullptr);
    EXPECT_NE(find("buttonPlay"), nullptr) << "the main menu";
}

TEST_F(ScenePlayOffTest, ARestoredFinishedSeatShowsItsRankAndNeverMoves) {
    // Seats 0, 2 and 4 by the computer; 2 and 4 finished before the save, 4 with fewer moves.
    placeSeat(0, COMP, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    placeSeat(2, NONE, {10, 23, 11, 35, 24, 12, 46, 36, 25, 13});
    CustomVar::Players[2].jmlFinish = 10;
    CustomVar::Players[2].jmlTurn = 50;
    CustomVar::Players[2].jmlJump = 150;
    placeSeat(4, NONE, {22, 21, 34, 20, 33, 45, 19, 32, 44, 55});
    CustomVar::Players[4].jmlFinish = 10;
    CustomVar::Players[4].jmlTurn = 48;
    CustomVar::Players[4].jmlJump = 160;
    CustomVar::currentPlayer = 0;
    ScenePlayOff* play = startPlay();

    EXPECT_EQ(play->getSeat(2).arrivalLabel->getString(), "10");
    EXPECT_EQ(play->getSeat(2).player.idx, 1);
    EXPECT_EQ(play->getSeat(4).player.idx, 2);
    auto rank = [&](int r) {
        return dynamic_cast<engine::Label*>(play->getChildByName("number_" + std::to_string(r)));
    };
    ASSERT_NE(rank(0), nullptr);
    ASSERT_NE(rank(1), nullptr);
    EXPECT_EQ(rank(0)->getPosition(), holeScreenPosition(NuviTile::idPosStart[1][4])) << "seat 4";
    EXPECT_EQ(rank(1)->getPosition(), holeScreenPosition(NuviTile::idPosStart[5][4])) << "seat 2";

    // Seat 0 is alone: it moves again and again, and the finished seats never.
    advance(40);
    EXPECT_GE(play->getSeat(0).player.jmlTurn, 5);
    for (int seat : {2, 4}) {
        EXPECT_EQ(play->getSeat(seat).player.jmlTurn, CustomVar::Players[seat].jmlTurn);
        EXPECT_EQ(play->getSeat(seat).player.posPawn, CustomVar::Players[seat].posPawn);
    }
}

TEST_F(ScenePlayOffTest, TheComputersPausesScaleWithTheAnimationUnit) {
    // After opening the computer picks its pawn one unit later and moves it one unit after that.
    for (float unit : {1.0f, 0.5f}) {
        SCOPED_TRACE(unit);
        CustomVar::aniSpeed = unit;
        ScenePlayOff* play = startGame({COMP, NONE, NONE, COMP, NONE, NONE}, 0.0);
        struct Moment {
            double at;  // units since opening
            bool selected;
            int moves;
        };
        double now = 0;
        for (Moment m : {Moment{0.9, false, 0}, Moment{1.1, true, 0}, Moment{1.9, true, 0},
                         Moment{2.1, true, 1}}) {
            advance((m.at - now) * unit);
            now = m.at;
            EXPECT_EQ(play->getSelectedPawn() >= 0, m.selected) << m.at;
            EXPECT_EQ(play->getSeat(0).player.jmlTurn, m.moves) << m.at;
        }
        // The next seat's pick comes 1.2 units after the turn change began.
        ASSERT_TRUE(advanceUntil([&] { return play->getCurrentSeat() == 3; }, 10 * unit));
        advance(1.1 * unit);
        EXPECT_EQ(play->getSelectedPawn(), -1);
        advance(0.2 * unit);
        EXPECT_GE(play->getSelectedPawn(), 0);
        engine::Director::shared().reset();
    }
}

TEST_F(ScenePlayOffTest, AComputerSeatWhoseWeightingKeepsNoPawnStillMoves) {
    // Seat 4 has nine pawns home and one in the middle, but the tenth target hole (33) holds a
    // pawn of seat 1 walled in at its own home: the weighting keeps no candidate for seat 4.
    placeSeat(0, COMP, {120, 118, 116, 14, 119, 112, 90, 117, 96, 115});
    placeSeat(1, COMP, {18, 43, 4, 10, 33, 102, 57, 98, 63, 65});
    placeSeat(3, COMP, {7, 6, 17, 49, 0, 79, 1, 2, 3, 5});
    placeSeat(4, COMP, {56, 32, 21, 44, 20, 34, 55, 22, 45, 19});
    CustomVar::Players[4].jmlFinish = 9;
    CustomVar::currentPlayer = 4;
    rules::HoleSet occupied;
    for (int seat : {0, 1, 3, 4}) {
        for (int hole : CustomVar::Players[seat].posPawn) occupied |= rules::holeBit(hole);
    }
    rules::MoveSearch search;
    ASSERT_EQ(rules::evaluatePawns(occupied, CustomVar::Players[4].posPawn, 4,
                                   GlobalVar::winSize.width, search)
                  .keptCount,
              0);
    ScenePlayOff* play = startPlay(0.2);
    ASSERT_TRUE(advanceUntil([&] { return play->getSeat(4).player.jmlTurn == 1; }, 5))
        << "it plays one of its legal moves instead of passing for ever";
    EXPECT_TRUE(log.contains("keeps no candidate"));
}

}  // namespace
}  // namespace playtest
