// The online play scene on one device of a room: seats on the online points, the start wait,
// the own player's moves as messages, remote moves replayed, the turn handshake, pause on every
// device, lost players and a lost room.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/AppDelegate.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "nearby/NearbyCallbacks.h"
#include "screens/PlayBoard.h"
#include "screens/RoomSeats.h"
#include "screens/SceneMenu.h"
#include "screens/SceneWaitingRoom.h"
#include "tests/screens-online/OnlineFixture.h"

namespace onlinetest {
namespace {

using S = std::vector<std::string>;

// Takes its moves from the live board: reachable() asks the move search and playOwnMove() taps the
// result, so no case depends on a hard-coded legal hole. Neither helper waits for a move to land;
// the caller advances MOVE_TIME before it reads positions.
class OnlinePlayTest : public OnlineFixture {
  protected:
    // A hole that pawn `pawn` of `seat` can reach now.
    static int reachable(const ScenePlayOn* play, int seat, int pawn) {
        // The list is sorted with the lowest hole first, so an unchanged board gives the same hole
        // on every call, and a test can ask again instead of storing it.
        const std::vector<int> holes = destinations(play, seat, pawn);
        // An EXPECT and not an ASSERT, because gtest's fatal checks cannot be used in a function
        // that returns a value. An empty list is recorded as a failure and -1 goes back to the
        // caller.
        EXPECT_FALSE(holes.empty()) << "seat " << seat << " pawn " << pawn;
        return holes.empty() ? -1 : holes.front();
    }
    // The own seat's move through touches: the pawn, then the hole.
    int playOwnMove(ScenePlayOn* play, int pawn) {
        // Worked out before the taps, while the pawn still stands in its old hole; once the move
        // runs, the search would start from somewhere else.
        const int hole = reachable(play, play->getOwnSeat(), pawn);
        tapPawn(play, play->getOwnSeat(), pawn);
        tapHole(play, hole);
        return hole;
    }
    // Matches a whole toast text exactly, not a part of it.
    bool toastShown(const std::string& text) const {
        const S shown = toasts();
        return std::find(shown.begin(), shown.end(), text) != shown.end();
    }
};

TEST_F(OnlinePlayTest, seatsSitOnTheOnlinePointsAndTheOwnSeatIsYou) {
    joinRoom({"Ana", "Bo"}, 1);
    ScenePlayOn* play = startOnline();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->getName(), "ScenePlayOn");
    EXPECT_EQ(NearbyVar::state, NearbyVar::STATE_PLAYING);

    struct Expect {
        int seat, point, target;
        const char* label;
    };
    // The target point lies three points on from the start: 0 + 3 = 3 for seat 0 and 2 + 3 = 5 for
    // seat 1. This device is seat 1, so that label reads "you" while seat 0 keeps its roster name.
    for (const Expect& e : {Expect{0, 0, 3, "Ana"}, Expect{1, 2, 5, "you"}}) {
        SCOPED_TRACE(e.seat);
        const ScenePlayOn::SeatRecord& seat = play->getSeat(e.seat);
        EXPECT_EQ(play->startPointOf(e.seat), e.point);
        EXPECT_EQ(play->targetPointOf(e.seat), e.target);
        for (int l = 0; l < ScenePlayOn::PAWN_COUNT; ++l) {
            EXPECT_EQ(seat.player.posPawn[l], NuviTile::idPosStart[e.point][l]);
            EXPECT_EQ(play->getTile(NuviTile::idPosStart[e.point][l]).getState(), TILE_PAWN);
        }
        EXPECT_EQ(seat.nameLabel->getString(), e.label);
        // Where the waiting room shows this seat: beside its point.
        const engine::Vec2 at = POINT_NAME_POSITIONS[e.point];
        // The table holds unshifted board coordinates; relativeSize is the offset the scene adds
        // when it places the label.
        EXPECT_FLOAT_EQ(seat.nameLabel->getPosition().x, at.x + GlobalVar::relativeSize.x);
        EXPECT_FLOAT_EQ(seat.nameLabel->getPosition().y, at.y + GlobalVar::relativeSize.y);
        ASSERT_NE(seat.statisticsTile, nullptr);
    }
    // Only two names joined, so seats from 2 up stay without a statistics tile. Code that walks
    // over all seats has to expect this null.
    for (int empty = 2; empty < ScenePlayOn::SEAT_COUNT; ++empty) {
        EXPECT_EQ(play->getSeat(empty).statisticsTile, nullptr) << empty;
    }
    EXPECT_EQ(play->getTurnLabel()->getString(), "Ana Turn");
    // A client reports its play scene to the room master as soon as it opens.
    EXPECT_EQ(takeSends(), S{"all 532:1;"});
}

// A plain TEST without the fixture: it compares constant tables only and needs no scene or room.
TEST(OnlineSeats, theWaitingRoomShowsEachSeatWhereAndAsTheBoardDoes) {
    for (int k = 0; k < CustomVar::SEAT_COUNT; ++k) {
        SCOPED_TRACE(k);
        // ROOM_SEATS is indexed by seat, but the name positions and the characters are indexed by
        // board point, so the seat has to go through this table before the two sides can be
        // compared.
        const int point = rules::ONLINE_SEAT_TABLE[k];
        EXPECT_FLOAT_EQ(ROOM_SEATS[k].label.x, POINT_NAME_POSITIONS[point].x);
        EXPECT_FLOAT_EQ(ROOM_SEATS[k].label.y, POINT_NAME_POSITIONS[point].y);
        // STREQ compares the characters of the two paths; EXPECT_EQ on C strings would compare
        // pointers.
        EXPECT_STREQ(ROOM_SEATS[k].character, CustomVar::srcChara[point]);
    }
}

// The wait blocks the room master's own touches as well, although the turn is already its own. The
// loading icon stands for as long as a client is missing.
TEST_F(OnlinePlayTest, theRoomMasterWaitsForEveryClientsPlaySceneBeforeTheFirstMove) {
    joinRoom({"Ana", "Bo", "Cy"}, 0);
    ScenePlayOn* play = startOnline();
    EXPECT_EQ(play->getTurnLabel()->getString(), "Your Turn");
    EXPECT_NE(play->getChildByName("iconLoading"), nullptr);
    EXPECT_TRUE(takeSends().empty()) << "the room master announces nothing at the start";

    // The code itself carries the sender's seat: 532 is seat 1 and 533 is seat 2. One report of
    // two leaves the wait open.
    deliver("532:1;", 1);
    advance(1.0);
    tapPawn(play, 0, 6);
    EXPECT_EQ(play->getSelectedPawn(), -1) << "Cy's scene has not reported yet";

    deliver("533:1;", 2);
    advance(0.5);
    EXPECT_EQ(play->getChildByName("iconLoading"), nullptr);
    tapPawn(play, 0, 6);
    EXPECT_EQ(play->getSelectedPawn(), 6);
}

// Bo sends the same 532:1 from the waiting room and from the play scene. The first one must not
// count for the second wait, or the room master could move before Bo's board exists.
TEST_F(OnlinePlayTest, aGameStartedFromTheWaitingRoomWaitsForTheClientsPlayScene) {
    joinRoom({"Ana", "Bo"}, 0);
    // joinRoom() leaves the room marked as started; here the waiting room has to do the starting,
    // so the flag is taken back first.
    CustomVar::w_isRoomStarted = false;
    CustomVar::w_roomName = "alpha";
    engine::Director::shared().runWithScene(SceneWaitingRoom::scene());
    app().step();
    advance(1.0);
    // Bo's waiting room has reported ready.
    deliver("532:1;", 1);
    ASSERT_NE(screen<SceneWaitingRoom>(), nullptr);
    screen<SceneWaitingRoom>()->ButtonStartCallback(nullptr);
    ASSERT_TRUE(advanceUntil([] { return screen<ScenePlayOn>() != nullptr; }, 3.0));
    ScenePlayOn* play = screen<ScenePlayOn>();
    advance(1.5);
    // The play scene has had its 1.5 s to settle, so a refused tap here comes from the wait for Bo
    // and not from the opening of the scene.
    tapPawn(play, 0, 6);
    EXPECT_EQ(play->getSelectedPawn(), -1) << "Bo's play scene has not reported yet";

    deliver("532:1;", 1);
    advance(0.5);
    tapPawn(play, 0, 6);
    EXPECT_EQ(play->getSelectedPawn(), 6);
}

TEST_F(OnlinePlayTest, theOwnMoveSendsThePawnThenTheMove) {
    joinRoom({"Ana", "Bo", "Cy"}, 0);
    ScenePlayOn* play = startOnline();
    clientsReady();
    // Throws away what was sent during the start, so that the exact comparisons below see only the
    // messages of the taps.
    takeSends();

    tapPawn(play, 0, 6);
    EXPECT_EQ(takeSends(), S{"all 504:6;"});
    // A second tap on the selected pawn deselects it, and -1 travels in the same 504 message as a
    // pawn number would.
    tapPawn(play, 0, 6);
    EXPECT_EQ(takeSends(), S{"all 504:-1;"}) << "a deselection is sent too";

    const int hole = playOwnMove(play, 7);
    // The move message holds pawn and hole, in that order, after the selection of the same pawn.
    EXPECT_EQ(takeSends(), (S{"all 504:7;", "all 501:7:" + std::to_string(hole) + ";"}));
    advance(MOVE_TIME);
    EXPECT_EQ(holeOf(play, 0, 7), hole);
    // The jump count of the seat is copied into the shared roster as well, so both must agree
    // after the move.
    EXPECT_EQ(CustomVar::w_Players[0].jmlJump, play->getSeat(0).player.jmlJump);
}

// The selection message is held back briefly. A move chosen in that time replaces it, which loses
// nothing: 501 names the pawn itself, and a receiver selects it on its own when no 504 came
// before.
TEST_F(OnlinePlayTest, aHoleChosenWithinATenthOfASecondSendsOnlyTheMove) {
    joinRoom({"Ana", "Bo"}, 0);
    ScenePlayOn* play = startOnline();
    clientsReady();
    takeSends();

    const int hole = reachable(play, 0, 4);
    play->resetStateTile();
    // Calls the scene directly instead of tapping, which keeps the gap between pawn and hole at
    // 0.05 s; the taps of the test above let the 504 go out first.
    play->selectPawn(4);
    advance(0.05);
    play->selectHelper(hole);
    advance(0.5);
    EXPECT_EQ(takeSends(), S{"all 501:4:" + std::to_string(hole) + ";"});
}

// It is seat 0's turn and this device is seat 1. Its own pawn, the mover's pawn and a hole the
// mover could reach are all tried, and none may change the selection, the target or the sends.
TEST_F(OnlinePlayTest, touchesOnAnotherSeatsTurnDoNothing) {
    joinRoom({"Ana", "Bo"}, 1);
    ScenePlayOn* play = startOnline();
    takeSends();
    tapPawn(play, 1, 6);
    tapPawn(play, 0, 6);
    tapHole(play, reachable(play, 0, 6));
    advance(0.5);
    EXPECT_EQ(play->getSelectedPawn(), -1);
    EXPECT_EQ(play->getTargetHole(), -1);
    EXPECT_TRUE(takeSends().empty());
}

// Follows one full handshake on a client: the remote move is shown, 512 reports it, 510 names the
// next seat, the turn change is shown, and a second 512 reports that. Only then do touches work
// here.
TEST_F(OnlinePlayTest, aRemoteSelectionAndMoveAreReplayedAndTheTurnComesHere) {
    joinRoom({"Ana", "Bo"}, 1);
    ScenePlayOn* play = startOnline();
    takeSends();

    deliver("504:6;", 0);
    advance(0.1);
    EXPECT_EQ(play->getSelectedPawn(), 6) << "the selection shows within a tick";
    deliver("504:-1;", 0);
    advance(0.3);
    EXPECT_EQ(play->getSelectedPawn(), 6) << "a deselection is not mirrored";

    const int hole = reachable(play, 0, 6);
    // The pawn is still selected from the earlier 504, so the target is set within 0.1 s, without
    // the extra wait a move of an unselected pawn takes.
    deliver(CustomVar::getMoveMessage(6, hole), 0);
    advance(0.1);
    EXPECT_EQ(play->getTargetHole(), hole);
    advance(MOVE_TIME);
    EXPECT_EQ(holeOf(play, 0, 6), hole);
    EXPECT_EQ(takeSends(), S{"all 512:1;"}) << "done showing the move";
    // Between the shown move and the next 510 no seat has the turn; -1 marks that gap.
    EXPECT_EQ(CustomVar::w_currentPlayer, -1);

    // The value is the seat that moves next, here this device's own seat 1.
    deliver("510:1;", 0);
    advance(0.5 + TURN_CHANGE_TIME);
    EXPECT_EQ(play->getCurrentSeat(), 1);
    EXPECT_EQ(play->getTurnLabel()->getString(), "Your Turn");
    // The same code and value report both steps, so the room master can tell them apart only by
    // the order in which they arrive.
    EXPECT_EQ(takeSends(), S{"all 512:1;"}) << "done with the turn change";
    tapPawn(play, 1, 6);
    EXPECT_EQ(play->getSelectedPawn(), 6);
}

TEST_F(OnlinePlayTest, aMoveOfAPawnNotSelectedSelectsItAndMovesItOneUnitLater) {
    joinRoom({"Ana", "Bo"}, 1);
    ScenePlayOn* play = startOnline();
    const int hole = reachable(play, 0, 7);
    deliver(CustomVar::getMoveMessage(7, hole), 0);
    advance(0.15);
    EXPECT_EQ(play->getSelectedPawn(), 7);
    // The turn is counted when the move starts and not when it lands, so jmlTurn shows whether the
    // pawn has set off: 0 after 0.15 s, 1 after 1.15 s.
    EXPECT_EQ(play->getSeat(0).player.jmlTurn, 0) << "not moving yet";
    advance(1.0);
    EXPECT_EQ(play->getSeat(0).player.jmlTurn, 1) << "moving";
    advance(MOVE_TIME);
    EXPECT_EQ(holeOf(play, 0, 7), hole);
}

// A client checks a remote move against its own board. When the two disagree it plays nothing,
// asks with 552, and replaces its board with the one that comes back in 551.
TEST_F(OnlinePlayTest, aMoveTheBoardDoesNotAllowIsNotPlayedAndTheRoomMastersBoardIsTaken) {
    joinRoom({"Ana", "Bo"}, 1);
    ScenePlayOn* play = startOnline();
    takeSends();
    const int start = holeOf(play, 0, 6);
    // The far point's tip: no first move reaches it. A board that the room master's took it on
    // differs from this one.
    const int far = NuviTile::idPosStart[3][0];
    deliver(CustomVar::getMoveMessage(6, far), 0);
    advance(MOVE_TIME);
    EXPECT_EQ(holeOf(play, 0, 6), start);
    // The refused move must leave the far hole untouched too, not only the pawn's position.
    EXPECT_EQ(play->getTile(far).getState(), TILE_EMPTY);
    EXPECT_TRUE(log.contains("cannot move pawn 6 to hole"));
    EXPECT_EQ(takeSends(), S{"all 552:0;"}) << "asks for the room master's board";
    // The room master's board: its seat 0 moved pawn 6 to the far tip, and pawn 2 elsewhere.
    OnlineBoard room = OnlineBoard::start({2, 2, 0, 0, 0, 0});
    room.seats[0].posPawn[6] = far;
    room.seats[0].jmlTurn = 1;
    room.seats[0].jmlJump = 5;
    // Tells the client that this turn's move is already in the sent board. That is why it answers
    // with 512 below without having replayed a move.
    room.moveTaken = true;
    deliver("551:" + room.fieldsText() + ";", 0);
    advance(0.1);
    EXPECT_TRUE(log.contains("took the room master's board"));
    EXPECT_EQ(holeOf(play, 0, 6), far);
    EXPECT_EQ(play->getTile(far).getState(), TILE_PAWN);
    // Taking the board has to rebuild the tiles along with the pawn positions: the old hole is
    // freed and the new one filled, or later move searches would see wrong occupancy.
    EXPECT_EQ(play->getTile(start).getState(), TILE_EMPTY);
    EXPECT_EQ(play->getSeat(0).player.jmlTurn, 1);
    // The turn's move is on the board: shown, as far as the room is concerned.
    EXPECT_EQ(takeSends(), S{"all 512:1;"});
    deliver("510:1;", 0);
    advance(0.5 + TURN_CHANGE_TIME);
    EXPECT_EQ(play->getTurnLabel()->getString(), "Your Turn");
}

// The room master meets the clients twice for each turn: once after the move, before it sends 510,
// and once after the turn change, before the next seat's messages are played.
TEST_F(OnlinePlayTest, theRoomMasterPassesTheTurnOnlyWhenEveryClientHasShownTheMove) {
    joinRoom({"Ana", "Bo"}, 0);
    ScenePlayOn* play = startOnline();
    clientsReady();
    playOwnMove(play, 6);
    // Two seconds beyond the landing, so a turn that has not passed is held by the missing report
    // and not by the animation.
    advance(MOVE_TIME + 2.0);
    takeSends();
    EXPECT_EQ(play->getCurrentSeat(), 0) << "Bo has not reported";
    EXPECT_NE(play->getChildByName("iconLoading"), nullptr);

    deliver("512:1;", 1);
    advance(0.5);
    EXPECT_EQ(takeSends(), S{"all 510:1;"});
    advance(TURN_CHANGE_TIME);
    EXPECT_EQ(play->getTurnLabel()->getString(), "Bo Turn");

    // Bo's selection arrives before Bo's device has reported its turn change: the board
    // replays it once the devices have met.
    deliver("504:6;", 1);
    advance(0.5);
    EXPECT_EQ(play->getSelectedPawn(), -1);
    // The second 512, for the turn change. It releases the selection that was held back above.
    deliver("512:1;", 1);
    advance(0.6);
    EXPECT_EQ(play->getSelectedPawn(), 6);
    const int hole = reachable(play, 1, 6);
    deliver(CustomVar::getMoveMessage(6, hole), 1);
    advance(MOVE_TIME);
    EXPECT_EQ(holeOf(play, 1, 6), hole);
}

// Pause online is only a dialog. The scene keeps taking and playing messages beneath it, and the
// dialog state must survive a move that lands meanwhile.
TEST_F(OnlinePlayTest, pauseOnAClientOpensTheDialogEverywhereAndTheGameGoesOnUnderIt) {
    joinRoom({"Ana", "Bo"}, 1);
    ScenePlayOn* play = startOnline();
    takeSends();

    tapButton("buttonPause");
    EXPECT_EQ(takeSends(), S{"all 502:1;"});
    advance(0.7);
    EXPECT_EQ(BreloGUI::STATE, ScenePlayOn::STATE_PAUSE) << "the presser's own dialog too";

    // The room master's move arrives under the dialog and is played.
    const int hole = reachable(play, 0, 6);
    deliver(CustomVar::getMoveMessage(6, hole), 0);
    advance(MOVE_TIME);
    EXPECT_EQ(holeOf(play, 0, 6), hole);
    EXPECT_EQ(BreloGUI::STATE, ScenePlayOn::STATE_PAUSE);

    // Another device resumes: the dialog closes here.
    deliver("503:1;", 0);
    advance(0.7);
    EXPECT_EQ(BreloGUI::STATE, ScenePlayOn::STATE_PLAYING);
}

TEST_F(OnlinePlayTest, aPauseFromAClientOpensTheRoomMastersDialogAndItsResumeIsSentOn) {
    joinRoom({"Ana", "Bo", "Cy"}, 0);
    startOnline();
    clientsReady();
    takeSends();
    // Clients know only the room master, so Cy's pause can reach Bo only if it is passed on. The
    // relay line names ep2, the endpoint the message came from.
    deliver("502:1;", 2);
    advance(0.7);
    EXPECT_EQ(BreloGUI::STATE, ScenePlayOn::STATE_PAUSE);
    EXPECT_EQ(takeSends(), S{"relay ep2 502:1;"});

    // The room master's own resume goes out as an ordinary send to all, with no sender to name.
    tapButton("columnResume");
    EXPECT_EQ(takeSends(), S{"all 503:1;"});
    advance(0.7);
    EXPECT_EQ(BreloGUI::STATE, ScenePlayOn::STATE_PLAYING);
}

TEST_F(OnlinePlayTest, whenTheMoverIsLostTheTurnPassesOnceTheOthersAnswer) {
    joinRoom({"Ana", "Bo", "Cy"}, 0);
    ScenePlayOn* play = startOnline();
    clientsReady();
    playOwnMove(play, 6);
    // Step 0 answers for the move after 6 s, step 1 for the turn change after 0.5 + 1.5 = 2 s.
    // Both clients must answer in both steps before Bo's turn is open.
    for (int step = 0; step < 2; ++step) {
        // Both clients have shown the move, then the turn change.
        advance(step == 0 ? MOVE_TIME : 0.5 + TURN_CHANGE_TIME);
        deliver("512:1;", 1);
        deliver("513:1;", 2);
    }
    advance(0.6);
    ASSERT_EQ(play->getCurrentSeat(), 1);
    // Read before the loss, because the tiles behind the lost seat close up by 60 and the later
    // check needs the old place.
    const float cyTileX = play->getSeat(2).statisticsTile->getPosition().x;
    takeSends();

    NearbyCallbacks::onDisconnected(1);
    advance(0.2);
    EXPECT_TRUE(toastShown("Bo is disconnected"));
    EXPECT_EQ(play->getSeat(1).player.type, CustomVar::TYPE_NONE);
    EXPECT_FALSE(play->getSeat(1).statisticsTile->isVisible());
    EXPECT_FLOAT_EQ(play->getSeat(2).statisticsTile->getPosition().x, cyTileX - 60);
    // 508 carries the lost seat. It opens a new wait: the remaining clients must answer it before
    // the turn moves on.
    EXPECT_EQ(takeSends(), S{"all 508:1;"});

    advance(1.0);
    EXPECT_TRUE(takeSends().empty()) << "Cy has not answered yet";
    deliver("513:1;", 2);
    advance(0.5);
    // Seat 1 is gone, so the turn goes from it straight to seat 2.
    EXPECT_EQ(takeSends(), S{"all 510:2;"});
    advance(TURN_CHANGE_TIME + 2.0);
    EXPECT_EQ(play->getTurnLabel()->getString(), "Cy Turn");
    for (int l = 0; l < ScenePlayOn::PAWN_COUNT; ++l) {
        // The lost pawns are parked outside the board at x = -100. Bo had not moved, so the holes
        // to be freed are exactly the start holes of point 2, where seat 1 began.
        EXPECT_FLOAT_EQ(play->getSeat(1).pawns[l]->getPosition().x, -100) << l;
        EXPECT_EQ(play->getTile(NuviTile::idPosStart[2][l]).getState(), TILE_EMPTY) << l;
    }
}

// The client's half of the test above: it removes the seat on 508, answers with its own code 513,
// and holds no turn until 510 names the next seat.
TEST_F(OnlinePlayTest, aClientSeesTheLostMoverLeaveAndWaitsForTheNextSeat) {
    joinRoom({"Ana", "Bo", "Cy"}, 2);
    ScenePlayOn* play = startOnline();
    const int hole = reachable(play, 0, 6);
    deliver(CustomVar::getMoveMessage(6, hole), 0);
    advance(MOVE_TIME);
    deliver("510:1;", 0);
    advance(0.5 + TURN_CHANGE_TIME);
    ASSERT_EQ(play->getCurrentSeat(), 1);
    takeSends();

    deliver("508:1;", 0);
    advance(0.2);
    EXPECT_TRUE(toastShown("Bo is disconnected"));
    EXPECT_EQ(takeSends(), S{"all 513:1;"});
    EXPECT_EQ(CustomVar::w_currentPlayer, -1);
    deliver("510:2;", 0);
    advance(0.5 + TURN_CHANGE_TIME);
    EXPECT_EQ(play->getTurnLabel()->getString(), "Your Turn");
    tapPawn(play, 2, 6);
    EXPECT_EQ(play->getSelectedPawn(), 6);
}

// With both clients gone there is nobody left to play. At 1.8 s the board must still be there and
// at 2.8 s the menu, which brackets the two-second delay.
TEST_F(OnlinePlayTest, whenEveryOtherPlayerIsLostTheGameIsCancelledAfterTwoSeconds) {
    joinRoom({"Ana", "Bo", "Cy"}, 0);
    startOnline();
    clientsReady();
    NearbyCallbacks::onDisconnected(1);
    NearbyCallbacks::onDisconnected(2);
    advance(0.2);
    EXPECT_TRUE(toastShown("Bo is disconnected"));
    EXPECT_TRUE(toastShown(ScenePlayOn::TOAST_ALL_LOST));
    EXPECT_NE(screen()->getChildByName("layerLoading"), nullptr);
    advance(1.6);
    EXPECT_NE(screen<ScenePlayOn>(), nullptr) << "still on the board";
    advance(1.0);
    EXPECT_NE(screen<SceneMenu>(), nullptr);
    // Two losses came in, but the room is left only once.
    EXPECT_EQ(hostCalls("leaveRoom"), 1);
    EXPECT_EQ(hostCalls("disconnectGoogleApiClient"), 1);
    EXPECT_EQ(hostCalls("connectGoogleApiClient"), 1);
    EXPECT_EQ(NearbyVar::state, NearbyVar::STATE_IDLE);
}

TEST_F(OnlinePlayTest, aClientWhoseSeatTheRoomMasterTookOutEndsAsWhenTheOthersLeft) {
    // The room master has dropped Bo (it stopped answering) and the room plays on without it:
    // Bo, still hearing the room, is not left waiting for turns that never come to it.
    joinRoom({"Ana", "Bo", "Cy"}, 1);
    startOnline();
    // The same message that reports another player's loss, but the seat in it is this device's
    // own, so it ends the game here instead of removing a pawn set.
    deliver("508:1;", 0);
    advance(0.2);
    EXPECT_TRUE(toastShown(ScenePlayOn::TOAST_LEFT_ROOM));
    EXPECT_NE(screen()->getChildByName("layerLoading"), nullptr);
    advance(2.5);
    EXPECT_NE(screen<SceneMenu>(), nullptr);
    EXPECT_EQ(hostCalls("leaveRoom"), 1);
}

// The two roles notice the loss differently: the room master by the service no longer being
// available, a client by the nearby state falling back to idle. For a client, w_isRoomStarted then
// picks the toast.
TEST_F(OnlinePlayTest, aLostRoomShowsTheToastForTheRoleAndTheGamesState) {
    struct Case {
        const char* what;
        int32_t self;
        bool started;
        const char* toast;
    };
    const Case cases[] = {
        {"room master, service gone", 0, true, ScenePlayOn::TOAST_ROOM_LOST},
        {"client, room master gone", 1, true, "Disconnected from room"},
        {"client, back from the background", 1, false,
         "Disconnected from room. You are leaving room"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one test body, so SetUp does not run between them and the nearby state
        // has to be reset by hand.
        resetNearby();
        joinRoom({"Ana", "Bo"}, c.self);
        startOnline();
        if (c.self == 0) {
            hostAnswers("isGoogleApiClientAvailable", false);
        } else {
            NearbyVar::state = NearbyVar::STATE_IDLE;
            CustomVar::w_isRoomStarted = c.started;
        }
        advance(0.2);
        EXPECT_TRUE(toastShown(c.toast));
        advance(2.6);
        EXPECT_NE(screen<SceneMenu>(), nullptr);
        EXPECT_EQ(hostCalls("leaveRoom"), 1);
        // hostCalls() counts in the recorded list; without clearing it, the next case would find a
        // leaveRoom left over from this one.
        host.host->calls.clear();
        hostAnswers("isGoogleApiClientAvailable", true);
    }
}

// The online scene with a seat that has already brought its pawns home: reaching that in a
// test would take a whole game.
class FinishedSeatPlayOn : public ScenePlayOn {
  public:
    // Gives the seat TYPE_NONE, the type a lost seat also gets, with counts that are not zero. The
    // scene has to tell finished from lost by something other than the type.
    void finishSeat(int seat) {
        seats_[seat].player.type = CustomVar::TYPE_NONE;
        seats_[seat].player.jmlJump = 40;
        seats_[seat].player.jmlTurn = 12;
    }
};

TEST_F(OnlinePlayTest, aFinishedPlayerWhoLeavesIsOutOfTheWaitsAtOnceAndNotAnnounced) {
    joinRoom({"Ana", "Bo", "Cy"}, 0);
    // startOnline() would open the plain ScenePlayOn, so the derived scene is run here by hand,
    // under the same scene name.
    engine::Director::shared().runWithScene(Screen::scene<FinishedSeatPlayOn>(ScenePlayOn::NAME));
    app().step();
    advance(1.5);
    auto* play = screen<FinishedSeatPlayOn>();
    ASSERT_NE(play, nullptr);
    clientsReady();
    play->finishSeat(2);
    playOwnMove(play, 6);
    advance(MOVE_TIME);
    // Only Bo reports. Cy's answer is still missing, which keeps the turn at seat 0 although Cy no
    // longer plays.
    deliver("512:1;", 1);
    advance(1.0);
    takeSends();
    EXPECT_EQ(play->getCurrentSeat(), 0) << "Cy has finished but still answers";

    NearbyCallbacks::onDisconnected(2);
    advance(0.6);
    // Cy's loss is still sent to the room, but the turn passes directly after it: Bo's earlier 512
    // stays valid and need not be repeated. Only the toast is left out.
    EXPECT_EQ(takeSends(), (S{"all 508:2;", "all 510:1;"}));
    EXPECT_FALSE(toastShown("Cy is disconnected"));
}

TEST_F(OnlinePlayTest, aClientThatStaysSilentIsDroppedAndTheOthersPlayOn) {
    // Shortened waits: a miss after 1 s, dropped at the third.
    ScenePlayOn::waitLimits = {1.0, 2};
    joinRoom({"Ana", "Bo", "Cy"}, 0);
    // Settles for just 0.1 s, because the usual 1.5 s would already use up the first shortened
    // wait.
    ScenePlayOn* play = startOnline(0.1);
    deliver("532:1;", 1);
    advance(1.2);
    // 0.1 + 1.2 = 1.3 s have passed since the start, which is one full wait of 1 s and so one
    // miss.
    EXPECT_EQ(play->getWaitMiss(2), 1);
    // A late answer of Cy's clears the misses.
    deliver("533:0;", 2);
    EXPECT_EQ(play->getWaitMiss(2), 0);
    takeSends();

    // Counting starts again from zero, and 3.5 s hold the three misses that lead to the drop. The
    // 533:0 cleared the count but did not report Cy ready, otherwise the wait would have ended
    // there.
    advance(3.5);
    EXPECT_EQ(hostCalls("removeClient"), 1);
    EXPECT_TRUE(toastShown("Cy is disconnected"));
    EXPECT_EQ(takeSends(), S{"all 508:2;"});
    tapPawn(play, 0, 6);
    EXPECT_EQ(play->getSelectedPawn(), 6) << "the game started without Cy";
}

TEST_F(OnlinePlayTest, theEndOpensTheOnlineResultAndDoneLeavesTheRoom) {
    joinRoom({"Ana", "Bo"}, 0);
    ScenePlayOn* play = startOnline();
    clientsReady();
    playOwnMove(play, 6);
    advance(MOVE_TIME);
    // Ends the game directly, since playing it out would take too long. No seat has finished, so
    // the roster must not take over the turn that seat 0 did play.
    play->endGame();
    advance(1.0);
    EXPECT_EQ(BreloGUI::STATE, ScenePlayOn::STATE_RESULT);
    EXPECT_EQ(hostCalls("setGameEnded"), 1);
    EXPECT_EQ(CustomVar::w_Players[0].jmlTurn, 0) << "only finished seats are booked";

    play->callDone(nullptr);
    advance(1.0);
    EXPECT_NE(screen<SceneMenu>(), nullptr);
    EXPECT_EQ(hostCalls("leaveRoom"), 1);
    EXPECT_EQ(NearbyVar::state, NearbyVar::STATE_IDLE);
    EXPECT_EQ(CustomVar::w_idxPlayer, -1) << "the online state is reset";
}

// No time is advanced after the close request, so leaving the room, resetting the online state and
// stopping the room listener must all happen within the call itself.
TEST_F(OnlinePlayTest, theWindowsCloseButtonLeavesTheRoomAsHomeDoesAndQuits) {
    joinRoom({"Ana", "Bo"}, 0);
    ScenePlayOn* play = startOnline();
    clientsReady();
    AppDelegate application;
    EXPECT_FALSE(application.applicationCloseRequested()) << "no pause to wait in, online";
    EXPECT_EQ(hostCalls("leaveRoom"), 1);
    EXPECT_EQ(NearbyVar::state, NearbyVar::STATE_IDLE);
    EXPECT_EQ(CustomVar::w_idxPlayer, -1) << "the online state is reset";
    EXPECT_FALSE(play->isScheduled("listenRoomState")) << "the room is no longer listened to";
}

}  // namespace
}  // namespace onlinetest
