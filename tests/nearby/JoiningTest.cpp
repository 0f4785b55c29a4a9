// Three devices join one room through the message protocol until every roster agrees, start the
// game, and play one announced move; a player leaving the waiting room closes the roster up on
// every device.
#include "tests/nearby/SimulatedRoom.h"

namespace {

using C = CustomVar;
using Lines = std::vector<std::string>;

class JoiningTest : public NearbyTest {
  protected:
    JoiningTest() : room(host(), {"SERVER", "ep-budi", "ep-citra"}) {}

    // The room dialog's steps on the room master once the host confirmed the room.
    void createRoom() {
        room.on(0, [] {
            C::resetWifiVariable();
            C::w_roomMaster = true;
            C::w_playerId[0] = "SERVER";
            C::w_Players[0].name = "Ana";
            C::w_jmlBermain = 1;
            C::w_idxPlayer = 0;
            NearbyVar::state = NearbyVar::STATE_WAITING_ROOM;
        });
    }
    // The room dialog's steps on a joining client, then its waiting room's first message.
    void join(size_t d, const std::string& name) {
        room.on(d, [&] {
            C::resetWifiVariable();
            C::w_roomName = "Kamar Ana";
            NearbyVar::state = NearbyVar::STATE_JOINING_ROOM;
            NearbyVar::jniJoinRoom("SERVER");
        });
        room.on(d, [&] {
            NearbyCallbacks::onConnectingResult(true);
            ASSERT_EQ(NearbyVar::state, NearbyVar::STATE_JOINED_ROOM);
            NearbyVar::jniSendMessage(C::getIntStringMessage(C::CODE_NEW_PLAYER, 1, name));
            C::w_selfDoneListen = false;
        });
        room.deliverAll();
        ASSERT_TRUE(room.state(d).room.selfDoneListen) << name;
        room.on(d, [] {
            NearbyVar::state = NearbyVar::STATE_WAITING_ROOM;
            NearbyVar::jniSendMessage(C::getReqMessage(C::CODE_DONE_LOAD_DATA));
        });
        room.deliverAll();
    }
    // A waiting room on client d that saw the player count change asks for its index.
    void askIndex(size_t d) {
        room.on(d, [] {
            C::w_idxPlayer = -1;
            NearbyVar::jniSendMessage(C::getReqMessage(C::CODE_REQ_IDX));
        });
        room.deliverAll();
    }
    void expectRostersAgree(const Lines& names) {
        for (size_t d = 0; d < 3; ++d) EXPECT_EQ(room.state(d).names(), names) << "device " << d;
    }

    SimulatedRoom room;
};

TEST_F(JoiningTest, threeDevicesEndWithTheSameRoster) {
    createRoom();
    join(1, "Budi");
    EXPECT_EQ(room.state(1).names(), (Lines{"Ana", "Budi"}));
    EXPECT_EQ(room.state(1).room.idxPlayer, 1);
    EXPECT_EQ(room.state(0).room.playerId[1], "ep-budi");

    join(2, "Citra");
    askIndex(1);  // Budi's waiting room saw the count grow
    expectRostersAgree({"Ana", "Budi", "Citra"});
    EXPECT_EQ(room.state(0).room.idxPlayer, 0);
    EXPECT_EQ(room.state(1).room.idxPlayer, 1);
    EXPECT_EQ(room.state(2).room.idxPlayer, 2);
    EXPECT_EQ(room.state(0).room.playerId[2], "ep-citra");
    // The room master completed each client's acceptance once it had loaded the room data.
    const Lines accepts = {"acceptClientComplete", "acceptClientComplete"};
    Lines seen;
    for (const std::string& method : room.methodsOf(0)) {
        if (method == "acceptClientComplete") seen.push_back(method);
    }
    EXPECT_EQ(seen, accepts);

    // The start button: every device sees the room started.
    room.on(0, [] {
        C::w_doneListen.fill(false);
        NearbyVar::jniSetRoomStarted(true);
        NearbyVar::jniCloseRoom();
        NearbyVar::jniSendMessage(C::getReqMessage(C::CODE_START_GAME));
        C::w_isRoomStarted = true;
    });
    room.deliverAll();
    for (size_t d = 0; d < 3; ++d) EXPECT_TRUE(room.state(d).room.isRoomStarted) << d;

    // Budi (index 1) has the turn: his selection and move reach both others, through the master.
    // A second move of the same turn is not the room's: only the first is sent on.
    room.on(0, [] { openRoomBoard(1); });
    room.on(1, [] {
        NearbyVar::jniSendMessage(C::getIntMessage(C::CODE_PAWN, 4));
        NearbyVar::jniSendMessage(C::getMoveMessage(4, 73));
        NearbyVar::jniSendMessage(C::getMoveMessage(9, 94));
    });
    room.deliverAll();
    for (size_t d : {0, 2}) {
        EXPECT_EQ(room.state(d).room.pawn, 4) << d;
        EXPECT_EQ(room.state(d).room.helper, 73) << d;
    }
    EXPECT_EQ(room.state(1).room.helper, -1);  // the mover hears nothing back

    // Citra, not to move, cannot move for Budi.
    room.on(2, [] { NearbyVar::jniSendMessage(C::getMoveMessage(9, 10)); });
    room.deliverAll();
    EXPECT_EQ(room.state(0).room.pawn, 4);
    EXPECT_EQ(room.state(1).room.helper, -1);
}

TEST_F(JoiningTest, aPlayerLeavingTheWaitingRoomClosesUpEveryRoster) {
    createRoom();
    join(1, "Budi");
    join(2, "Citra");
    askIndex(1);
    host().answers["isGoogleApiClientAvailable"] = true;
    room.on(0, [] { NearbyCallbacks::onDisconnected(1); });
    room.deliverAll();
    askIndex(2);
    EXPECT_EQ(room.state(0).names(), (Lines{"Ana", "Citra"}));
    EXPECT_EQ(room.state(2).names(), (Lines{"Ana", "Citra"}));
    EXPECT_EQ(room.state(2).room.idxPlayer, 1);
    EXPECT_EQ(room.state(0).room.playerId[1], "ep-citra");
}

}  // namespace
