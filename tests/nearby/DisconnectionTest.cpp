// Losing players: the host's disconnection reports on the room master and on a client, and
// taking a player out of the roster before and after the start.
#include "tests/nearby/NearbyTestSupport.h"

namespace {

using C = CustomVar;
using Lines = std::vector<std::string>;

class DisconnectionTest : public NearbyTest {};

// Seats are filled in order with the ids SERVER, ep1 and ep2, so index 1 is Budi. Before the start
// the roster closes up: Citra moves from 2 to 1 and brings the id ep2 along.
TEST_F(DisconnectionTest, theRoomMasterTellsEveryClientAndDropsThePlayer) {
    beRoomMaster({"Ana", "Budi", "Citra"});
    host().answers["isGoogleApiClientAvailable"] = true;
    C::handleDisconnected(1);
    EXPECT_EQ(takeSends(), (Lines{"all 508:1;"}));
    EXPECT_EQ(C::w_jmlBermain, 2);
    EXPECT_EQ(C::w_Players[1].name, "Citra");
    EXPECT_EQ(C::w_playerId[1], "ep2");
    EXPECT_EQ(NearbyVar::state, NearbyVar::STATE_WAITING_ROOM);
}

// Once the game runs, indices must stay put, since moves and turns refer to them. The count stays
// 3 and only the type of seat 2 becomes TYPE_NONE.
TEST_F(DisconnectionTest, duringAGameTheLostPlayerKeepsItsPlaceOnTheRoomMaster) {
    beRoomMaster({"Ana", "Budi", "Citra"});
    startGame();
    host().answers["isGoogleApiClientAvailable"] = true;
    C::handleDisconnected(2);
    EXPECT_EQ(takeSends(), (Lines{"all 508:2;"}));
    EXPECT_EQ(C::w_jmlBermain, 3);
    EXPECT_EQ(C::w_Players[2].type, C::TYPE_NONE);
    EXPECT_EQ(C::w_Players[1].type, C::TYPE_HUMAN);
    EXPECT_EQ(NearbyVar::state, NearbyVar::STATE_PLAYING);
}

// The service answer is not set here. The same report then ends the room instead of removing one
// player: nothing is sent and the roster stays as it was.
TEST_F(DisconnectionTest, theRoomMasterWithoutServiceLosesTheRoom) {
    beRoomMaster({"Ana", "Budi", "Citra"});
    C::handleDisconnected(2);
    EXPECT_EQ(takeSends(), Lines{});
    EXPECT_EQ(C::w_jmlBermain, 3);
    EXPECT_EQ(NearbyVar::state, NearbyVar::STATE_IDLE);
}

TEST_F(DisconnectionTest, aRoomAlreadyGoneCountsNothing) {
    beRoomMaster({"Ana", "Budi"});
    // The idle state alone makes the difference; the service is available and index 1 is a seated
    // player.
    NearbyVar::state = NearbyVar::STATE_IDLE;
    host().answers["isGoogleApiClientAvailable"] = true;
    C::handleDisconnected(1);
    EXPECT_EQ(takeSends(), Lines{});
    EXPECT_EQ(C::w_jmlBermain, 2);
    EXPECT_TRUE(log.contains("sudah disband room tapi masih dihitung DC"));
}

TEST_F(DisconnectionTest, indicesOutsideTheRoomAreIgnored) {
    beRoomMaster({"Ana", "Budi"});
    host().answers["isGoogleApiClientAvailable"] = true;
    // With two players, 2 is the first index past the roster, and 6 is the first past the six
    // seats.
    for (int32_t index : {-1, 2, 6, 1000}) C::handleDisconnected(index);
    EXPECT_EQ(takeSends(), Lines{});
    EXPECT_EQ(C::w_jmlBermain, 2);
    EXPECT_TRUE(log.contains("i dont know, idx: 1000"));
}

TEST_F(DisconnectionTest, aClientLosesItsRoomWithTheRoomMaster) {
    // Even with an empty roster, 0 is the room master.
    C::w_roomMaster = false;
    NearbyVar::state = NearbyVar::STATE_JOINED_ROOM;
    C::handleDisconnected(0);
    EXPECT_EQ(NearbyVar::state, NearbyVar::STATE_IDLE);
    EXPECT_TRUE(log.contains("DC from server"));

    // The first report left the device idle, so this repeat finds no room to lose and only logs
    // the state's number.
    C::handleDisconnected(0);
    EXPECT_TRUE(log.contains("unknown state: 0"));
    EXPECT_EQ(takeSends(), Lines{});
}

TEST_F(DisconnectionTest, beforeTheStartThePlayerLeavesTheRoster) {
    beRoomMaster({"Ana", "Budi", "Citra"});
    C::w_Players[1].jmlTurn = 4;  // only names and ids move up
    C::handlePlayerDC(1);
    EXPECT_EQ(C::w_jmlBermain, 2);
    EXPECT_EQ(C::w_Players[0].name, "Ana");
    EXPECT_EQ(C::w_Players[1].name, "Citra");
    EXPECT_EQ(C::w_playerId[1], "ep2");
    EXPECT_EQ(C::w_Players[1].jmlTurn, 4);
    EXPECT_EQ(C::getIdx("ep2"), 1);
    EXPECT_EQ(C::getIdx("ep1"), -1);

    // Index 2 was Citra's until the count shrank to 2; a repeated report must not take out a
    // second player.
    C::handlePlayerDC(2);  // no longer in the room
    C::handlePlayerDC(-1);
    EXPECT_EQ(C::w_jmlBermain, 2);
}

// The same rule holds on a client: Budi's name stays at index 1 and Citra keeps index 2.
TEST_F(DisconnectionTest, afterTheStartThePlayerKeepsItsPlace) {
    beClient({"Ana", "Budi", "Citra"}, 2);
    startGame();
    C::handlePlayerDC(1);
    EXPECT_EQ(C::w_jmlBermain, 3);
    EXPECT_EQ(C::w_Players[1].type, C::TYPE_NONE);
    EXPECT_EQ(C::w_Players[1].name, "Budi");
    EXPECT_EQ(C::w_Players[2].type, C::TYPE_HUMAN);
}

TEST_F(DisconnectionTest, getIdxFindsEndpointsInUseOnly) {
    beRoomMaster({"Ana", "Budi"});
    // The count is 2, so the search must stop before this id although it is still stored.
    C::w_playerId[2] = "ep2";  // left behind by a player who left
    EXPECT_EQ(C::getIdx("SERVER"), 0);
    EXPECT_EQ(C::getIdx("ep1"), 1);
    EXPECT_EQ(C::getIdx("ep2"), -1);
    EXPECT_EQ(C::getIdx(""), -1);
}

}  // namespace
