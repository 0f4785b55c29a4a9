// The room's authority over the game, on one device of a room at a time: the room master takes
// one move a turn, a burst after a stall loses no move, a report that comes early is kept for its
// wait, the pause dialog answers while a move plays under it, and no device can hold the game
// paused.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Label.h"
#include "nearby/NearbyCallbacks.h"
#include "nearby/RoomAuthority.h"
#include "nearby/RoomState.h"
#include "screens/SceneMenu.h"
#include "tests/screens-online/OnlineFixture.h"

namespace onlinetest {
namespace {

using S = std::vector<std::string>;

class OnlineAuthorityTest : public OnlineFixture {
  protected:
    static int reachable(const ScenePlayOn* play, int seat, int pawn, size_t nth = 0) {
        const std::vector<int> holes = destinations(play, seat, pawn);
        EXPECT_GT(holes.size(), nth) << "seat " << seat << " pawn " << pawn;
        return holes.size() > nth ? holes[nth] : -1;
    }
    // The room master's side of a first turn of its own in a room of three: its move, both
    // clients' reports, the turn change to seat 1 and the mover's report of it.
    void masterOpensSeatOnesTurn(ScenePlayOn* play, bool slowReportsTurnChange) {
        const int hole = reachable(play, 0, 6);
        tapPawn(play, 0, 6);
        tapHole(play, hole);
        advance(MOVE_TIME);
        deliver("512:1;", 1);
        deliver("513:1;", 2);
        advance(0.1);
        EXPECT_EQ(takeSends(),
                  (S{"all 504:6;", "all 501:6:" + std::to_string(hole) + ";", "all 510:1;"}));
        advance(TURN_CHANGE_TIME);
        deliver("512:1;", 1);
        if (slowReportsTurnChange) deliver("513:1;", 2);
        advance(0.1);
    }
    static std::string digestOf(const OnlineBoard& room) {
        return "550:" + std::to_string(room.turn) + ":" + std::to_string(room.currentSeat) + ":" +
               std::to_string(static_cast<int32_t>(room.digest())) + ";";
    }
    // Cy, of a room of three, sees Ana's move; the room master announces Bo's turn with the
    // digest of its board and loses Bo `gap` seconds later (0: with the announcement). Answers
    // the room master's board of the announcement, Bo still on it.
    OnlineBoard openBosTurnAndLoseBo(double gap) {
        joinRoom({"Ana", "Bo", "Cy"}, 2);
        ScenePlayOn* play = startOnline();
        const int hole = reachable(play, 0, 6);
        deliver(CustomVar::getMoveMessage(6, hole), 0);
        advance(MOVE_TIME);
        takeSends();
        OnlineBoard room = OnlineBoard::start({2, 2, 2, 0, 0, 0});
        room.play(6, hole);
        room.openTurn(1);
        deliver("510:1;" + digestOf(room), 0);
        advance(gap);
        deliver("508:1;", 0);
        advance(0.5 + TURN_CHANGE_TIME);
        return room;
    }
    int count(const S& lines, const std::string& line) {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
};

TEST_F(OnlineAuthorityTest, theRoomMasterTakesTheFirstLegalMoveOfTheTurnAndSendsItOnOnce) {
    joinRoom({"Ana", "Bo", "Cy"}, 0);
    ScenePlayOn* play = startOnline();
    clientsReady();
    masterOpensSeatOnesTurn(play, true);
    takeSends();

    const int first = reachable(play, 1, 4, 0);
    const int second = reachable(play, 1, 9, 0);
    const int before = holeOf(play, 1, 9);
    // The second turn's selection is the room's too: shown and sent on.
    deliver("504:4;", 1);
    advance(0.05);
    EXPECT_EQ(play->getSelectedPawn(), 4);
    EXPECT_EQ(takeSends(), S{"relay ep1 504:4;"});
    // A move from another seat, an illegal one, the mover's legal move and a second one.
    deliver(CustomVar::getMoveMessage(3, 64), 2);
    deliver(CustomVar::getMoveMessage(4, NuviTile::idPosStart[5][0]), 1);
    deliver(CustomVar::getMoveMessage(4, first), 1);
    deliver(CustomVar::getMoveMessage(9, second), 1);
    advance(MOVE_TIME);
    EXPECT_EQ(takeSends(), S{"relay ep1 501:4:" + std::to_string(first) + ";"});
    EXPECT_EQ(holeOf(play, 1, 4), first);
    EXPECT_EQ(holeOf(play, 1, 9), before);
    EXPECT_TRUE(log.contains("seat 1 cannot move pawn 4"));
    EXPECT_TRUE(log.contains("seat 1 has moved this turn"));
    EXPECT_EQ(CustomVar::w_room.board.seats[1].posPawn, play->getSeat(1).player.posPawn)
        << "the room's board and the shown board agree";
}

TEST_F(OnlineAuthorityTest, aMoverReportingItsMoveBeforeASlowDevicesTurnChangeIsNotLost) {
    joinRoom({"Ana", "Bo", "Cy"}, 0);
    ScenePlayOn* play = startOnline();
    clientsReady();
    // Cy is slow: it has not shown the turn change when Bo has moved and shown its move.
    masterOpensSeatOnesTurn(play, false);
    const int hole = reachable(play, 1, 6);
    deliver(CustomVar::getMoveMessage(6, hole), 1);
    deliver("512:1;", 1);
    advance(0.5);
    deliver("513:1;", 2);  // Cy's turn change
    advance(MOVE_TIME);
    takeSends();
    deliver("513:1;", 2);  // Cy has shown the move
    advance(0.1);
    EXPECT_EQ(takeSends(), S{"all 510:2;"}) << "Bo's early report was kept for its wait";
}

TEST_F(OnlineAuthorityTest, aClientPassesASeatLostAtItsTurnChangeAndReportsTwice) {
    // Cy is lost the moment the room master announces its turn: the loss comes with the
    // announcement, while Bo still waits for it after Ana's move, at every phase of Bo's room
    // tick. Bo shows the turn change, passes Cy's turn and reports both, then plays on.
    for (double phase : {0.0, 0.03, 0.06, 0.09}) {
        SCOPED_TRACE(phase);
        resetNearby();
        joinRoom({"Ana", "Bo", "Cy"}, 1);
        ScenePlayOn* play = startOnline();
        deliver(CustomVar::getMoveMessage(6, reachable(play, 0, 6)), 0);
        advance(MOVE_TIME + phase);
        takeSends();
        deliver("510:2;508:2;", 0);
        advance(0.5 + TURN_CHANGE_TIME);
        EXPECT_EQ(takeSends(), (S{"all 512:1;", "all 512:1;"}));
        EXPECT_EQ(CustomVar::w_currentPlayer, -1) << "Bo waits for the next seat";
        deliver("510:0;", 0);
        advance(0.5 + TURN_CHANGE_TIME);
        EXPECT_EQ(play->getTurnLabel()->getString(), "Ana Turn");
        const int hole = reachable(play, 0, 7);
        deliver(CustomVar::getMoveMessage(7, hole), 0);
        ASSERT_TRUE(advanceUntil([&] { return holeOf(play, 0, 7) == hole; }, 15.0));
    }
}

TEST_F(OnlineAuthorityTest, theRoomMasterWaitsForBothReportsOfATurnWhoseMoverWasLostAtItsStart) {
    joinRoom({"Ana", "Bo", "Cy"}, 0);
    ScenePlayOn* play = startOnline();
    clientsReady();
    masterOpensSeatOnesTurn(play, true);
    deliver(CustomVar::getMoveMessage(6, reachable(play, 1, 6)), 1);
    advance(MOVE_TIME);
    deliver("512:1;", 1);
    deliver("513:1;", 2);
    advance(0.1);
    takeSends();
    ASSERT_EQ(play->getCurrentSeat(), 2);
    // Cy is lost at once; Bo shows the turn change, then passes Cy's turn.
    NearbyCallbacks::onDisconnected(2);
    advance(0.2);
    deliver("512:1;", 1);
    advance(TURN_CHANGE_TIME);
    EXPECT_EQ(takeSends(), S{"all 508:2;"}) << "Bo's pass is still to come";
    deliver("512:1;", 1);
    advance(0.1);
    EXPECT_EQ(takeSends(), S{"all 510:0;"});
}

TEST_F(OnlineAuthorityTest, aDigestMadeBeforeTheMoverWasLostIsNotComparedWithTheBoardAfterIt) {
    // The digest of Bo's turn still has Bo on it; Cy has taken Bo off by the time it shows the
    // digest, whenever the loss came in the turn change.
    for (double gap : {0.0, 0.3}) {
        SCOPED_TRACE(gap);
        resetNearby();
        OnlineBoard room = openBosTurnAndLoseBo(gap);
        EXPECT_EQ(takeSends(), (S{"all 513:1;", "all 513:1;"}))
            << "the turn change and the pass, and no ask for the board";
        EXPECT_FALSE(log.contains("differs"));
        room.removeSeat(1);
        room.openTurn(2);
        deliver("510:2;" + digestOf(room), 0);
        advance(0.5 + TURN_CHANGE_TIME);
        EXPECT_EQ(screen<ScenePlayOn>()->getTurnLabel()->getString(), "Your Turn");
        EXPECT_FALSE(log.contains("differs")) << "the digest after the loss is compared";
    }
}

TEST_F(OnlineAuthorityTest, aClientTakingTheBoardOfATurnWhoseMoverWasLostPassesThatTurn) {
    // Cy takes the room master's board in Bo's turn after Bo was lost (Cy had asked for it
    // before): nobody moves for Bo, so Cy reports the turn and its pass again, as the room
    // master counts them after sending its board, and waits for the next seat.
    OnlineBoard room = openBosTurnAndLoseBo(0.0);
    takeSends();
    room.removeSeat(1);
    deliver("551:" + room.fieldsText() + ";", 0);
    advance(0.5);
    EXPECT_EQ(takeSends(), (S{"all 513:1;", "all 513:1;"}));
    EXPECT_EQ(CustomVar::w_currentPlayer, -1) << "Cy waits for the next seat";
    room.openTurn(2);
    deliver("510:2;" + digestOf(room), 0);
    advance(0.5 + TURN_CHANGE_TIME);
    ScenePlayOn* play = screen<ScenePlayOn>();
    EXPECT_EQ(play->getTurnLabel()->getString(), "Your Turn");
    tapPawn(play, 2, 6);
    EXPECT_EQ(play->getSelectedPawn(), 6);
}

TEST_F(OnlineAuthorityTest, aBurstAfterAStallLosesNoMove) {
    // The turn change and the next mover's selection and move arrive together, or a few
    // hundredths of a second apart, while this client still shows the move before.
    for (double gap : {0.0, 0.02, 0.05}) {
        SCOPED_TRACE(gap);
        resetNearby();
        joinRoom({"Ana", "Bo", "Cy"}, 2);
        ScenePlayOn* play = startOnline();
        const int first = reachable(play, 0, 6);
        deliver(CustomVar::getMoveMessage(6, first), 0);
        advance(MOVE_TIME);
        const int hole = reachable(play, 1, 6);
        deliver("510:1;", 0);
        advance(gap);
        deliver("504:6;", 0);
        advance(gap);
        deliver(CustomVar::getMoveMessage(6, hole), 0);
        ASSERT_TRUE(advanceUntil([&] { return holeOf(play, 1, 6) == hole; }, 15.0));
        EXPECT_EQ(play->getSeat(1).player.jmlTurn, 1);
        advance(2.0);
        takeSends();
        deliver("510:2;", 0);
        advance(0.5 + TURN_CHANGE_TIME);
        EXPECT_EQ(play->getTurnLabel()->getString(), "Your Turn");
    }
}

TEST_F(OnlineAuthorityTest, aClientWhoseBoardDiffersFromTheDigestAsksForTheRoomMastersBoard) {
    joinRoom({"Ana", "Bo"}, 1);
    ScenePlayOn* play = startOnline();
    const int hole = reachable(play, 0, 6);
    deliver(CustomVar::getMoveMessage(6, hole), 0);
    advance(MOVE_TIME);
    takeSends();
    // The room's board, as this one should be: the same move. Its digest matches.
    OnlineBoard room = OnlineBoard::start({2, 2, 0, 0, 0, 0});
    room.play(6, hole);
    room.openTurn(1);
    const std::string digest =
        "550:1:1:" + std::to_string(static_cast<int32_t>(room.digest())) + ";";
    deliver("510:1;" + digest, 0);
    advance(0.5 + TURN_CHANGE_TIME);
    EXPECT_EQ(takeSends(), S{"all 512:1;"});
    EXPECT_FALSE(log.contains("differs"));

    // A digest of another board: this device says so and asks for the room master's.
    room.seats[0].posPawn[6] = NuviTile::idPosStart[0][6];
    deliver("550:1:1:" + std::to_string(static_cast<int32_t>(room.digest())) + ";", 0);
    advance(0.1);
    EXPECT_TRUE(log.contains("the board differs from the room master's"));
    EXPECT_EQ(takeSends(), S{"all 552:1;"});
    deliver("551:" + room.fieldsText() + ";", 0);
    advance(0.1);
    EXPECT_EQ(holeOf(play, 0, 6), NuviTile::idPosStart[0][6]);
    EXPECT_EQ(play->getCurrentSeat(), 1);
    EXPECT_EQ(takeSends(), S{"all 512:1;"}) << "the turn is open: the change counts as shown";
    tapPawn(play, 1, 6);
    EXPECT_EQ(play->getSelectedPawn(), 6);
}

TEST_F(OnlineAuthorityTest, theRoomMasterSendsItsBoardToAClientThatAsks) {
    joinRoom({"Ana", "Bo"}, 0);
    ScenePlayOn* play = startOnline();
    clientsReady();
    const int hole = reachable(play, 0, 6);
    tapPawn(play, 0, 6);
    tapHole(play, hole);
    advance(MOVE_TIME);
    takeSends();
    deliver("552:0;", 1);
    const S sent = takeSends();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], "to ep1 551:" + CustomVar::w_room.board.fieldsText() + ";");
    EXPECT_TRUE(CustomVar::w_room.board.moveTaken);
    // Asked what it missed, the room master sends the move again and its digest.
    deliver("512:0;", 1);
    EXPECT_EQ(takeSends(true), (S{"to ep1 501:6:" + std::to_string(hole) + ";",
                                  "to ep1 " + RoomAuthority::digestMessage()}));
}

TEST_F(OnlineAuthorityTest, thePauseDialogAnswersWhileARemoteMovePlaysUnderIt) {
    joinRoom({"Ana", "Bo"}, 1);
    ScenePlayOn* play = startOnline();
    takeSends();
    tapButton("buttonPause");
    advance(0.7);
    ASSERT_EQ(BreloGUI::STATE, ScenePlayOn::STATE_PAUSE);
    deliver(CustomVar::getMoveMessage(6, reachable(play, 0, 6)), 0);
    advance(1.3);
    ASSERT_TRUE(play->isFrozen()) << "the move plays";
    tapButton("columnResume");
    EXPECT_EQ(takeSends(), (S{"all 502:1;", "all 503:1;"}));
    advance(0.7);
    EXPECT_EQ(BreloGUI::STATE, ScenePlayOn::STATE_PLAYING);

    // The back key, and Home, while the next move plays.
    advance(MOVE_TIME);
    deliver("510:1;", 0);
    advance(0.5 + TURN_CHANGE_TIME);
    deliver("502:1;", 0);
    advance(0.7);
    ASSERT_EQ(BreloGUI::STATE, ScenePlayOn::STATE_PAUSE);
    play->onfreeze();  // as while a move animates
    app().key(engine::KEY_BACK);
    EXPECT_EQ(takeSends().back(), "all 503:1;");
    deliver("502:1;", 0);
    advance(0.7);
    play->onfreeze();
    tapButton("columnHome");
    advance(1.0);
    EXPECT_NE(screen<SceneMenu>(), nullptr);
}

TEST_F(OnlineAuthorityTest, aDeviceThatPausesAndResumesAllTheTimeCannotStopTheGame) {
    joinRoom({"Ana", "Bo", "Cy"}, 0);
    ScenePlayOn* play = startOnline();
    clientsReady();
    takeSends();
    // Cy sends pause and resume every 20 ms for 5 s.
    for (int i = 0; i < 250; ++i) {
        deliver(i % 2 == 0 ? "502:1;" : "503:1;", 2);
        advance(0.02);
    }
    const S sent = takeSends();
    EXPECT_EQ(count(sent, "relay ep2 502:1;"), 1) << "one pause a turn";
    EXPECT_EQ(count(sent, "relay ep2 503:1;"), 1);
    EXPECT_LE(count(sent, "to ep2 502:1;") + count(sent, "to ep2 503:0;"), 6)
        << "told the room's pause at most once a second";
    advance(1.0);
    EXPECT_FALSE(CustomVar::w_paused);
    EXPECT_EQ(BreloGUI::STATE, ScenePlayOn::STATE_PLAYING);
    tapPawn(play, 0, 6);
    EXPECT_EQ(play->getSelectedPawn(), 6) << "the game goes on";
}

TEST_F(OnlineAuthorityTest, aPauseHeldTooLongEndsByItself) {
    joinRoom({"Ana", "Bo"}, 0);
    startOnline();
    clientsReady();
    takeSends();
    deliver("502:1;", 1);
    EXPECT_EQ(takeSends(), S{"relay ep1 502:1;"});
    advance(1.0);
    EXPECT_EQ(BreloGUI::STATE, ScenePlayOn::STATE_PAUSE);
    advance(PauseGuard::MAX_PAUSE_SECONDS);
    EXPECT_EQ(takeSends(), S{"all 503:0;"});
    advance(1.0);
    EXPECT_EQ(BreloGUI::STATE, ScenePlayOn::STATE_PLAYING);
}

}  // namespace
}  // namespace onlinetest
