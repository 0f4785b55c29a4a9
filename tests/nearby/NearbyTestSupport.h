#pragma once
// A fixture for the nearby tests: a recording host in place of the host's nearby component, the
// online state reset before and after, and a captured log. Sends read back as short lines:
//   "all 30:1;"            jniSendMessage (client: to the room master; master: to every client)
//   "to ep1 209:1;"        jniSendMessageWithTarget
//   "relay ep1 10:1:Ana;"  jniRelayMessage (to every client but ep1)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nearby/NearbyExports.h"
#include "nearby/NearbyVar.h"
#include "nearby/RoomAuthority.h"
#include "nearby/RoomState.h"
#include "state/CustomVar.h"
#include "tests/engine/ServiceTestSupport.h"
#include "tests/host/RecordingHost.h"

inline void resetNearby() {
    CustomVar::resetWifiVariable();
    NearbyVar::state = NearbyVar::STATE_IDLE;
    NearbyVar::serviceStarted = false;
    NearbyVar::serviceOutdated = false;
}

// The room master's board of a started game of the roster's players, `mover` to move.
inline void openRoomBoard(int32_t mover) {
    for (int32_t k = 0; k < CustomVar::w_jmlBermain; ++k) {
        CustomVar::w_Players[k].type = CustomVar::TYPE_HUMAN;
    }
    RoomAuthority::startGame();
    if (mover != 0) CustomVar::w_room.board.openTurn(mover);
    CustomVar::w_currentPlayer = mover;
    CustomVar::w_room.announcedSeat = mover;
}

// The sends among the recorded calls, in the short form above.
inline std::vector<std::string> sendsIn(const std::vector<RecordedCall>& calls) {
    std::vector<std::string> lines;
    for (const RecordedCall& call : calls) {
        if (call.classPath != NearbyExports::NEARBY_CLASS) continue;
        auto text = [&](size_t i) { return std::get<std::string>(call.args.at(i)); };
        if (call.method == "sendMessage") {
            lines.push_back("all " + text(0));
        } else if (call.method == "sendMessageWithTarget") {
            lines.push_back("to " + text(1) + " " + text(0));
        } else if (call.method == "relayMessage") {
            lines.push_back("relay " + text(1) + " " + text(0));
        }
    }
    return lines;
}

class NearbyTest : public ::testing::Test {
  protected:
    void SetUp() override { resetNearby(); }
    void TearDown() override { resetNearby(); }

    // Sends since the last call, in order.
    std::vector<std::string> takeSends() {
        std::vector<std::string> lines = sendsIn(host().calls);
        host().calls.clear();
        return lines;
    }
    // Names of the host methods called since the last clear.
    std::vector<std::string> calledMethods() const {
        std::vector<std::string> methods;
        for (const RecordedCall& call : hostGuard.host->calls) methods.push_back(call.method);
        return methods;
    }
    RecordingHost& host() { return *hostGuard.host; }

    // This device as room master of a room of `names` (entry 0 is itself); client k has the
    // endpoint id "ep<k>".
    static void beRoomMaster(const std::vector<std::string>& names) {
        CustomVar::w_roomMaster = true;
        CustomVar::w_idxPlayer = 0;
        fillRoster(names, [](size_t k) {
            return k == 0 ? std::string("SERVER") : "ep" + std::to_string(k);
        });
        NearbyVar::state = NearbyVar::STATE_WAITING_ROOM;
    }
    // This device as client `self` of a room of `names`; all it knows of the others is the room
    // master's id.
    static void beClient(const std::vector<std::string>& names, int32_t self) {
        CustomVar::w_roomMaster = false;
        CustomVar::w_idxPlayer = self;
        fillRoster(names, [](size_t) { return std::string("SERVER"); });
        NearbyVar::state = NearbyVar::STATE_WAITING_ROOM;
    }
    static void startGame() {
        CustomVar::w_isRoomStarted = true;
        for (int32_t k = 0; k < CustomVar::w_jmlBermain; ++k) {
            CustomVar::w_Players[k].type = CustomVar::TYPE_HUMAN;
        }
        NearbyVar::state = NearbyVar::STATE_PLAYING;
    }

    WithRecordingHost hostGuard;
    enginetest::LogCapture log;

  private:
    template <class IdOf>
    static void fillRoster(const std::vector<std::string>& names, IdOf idOf) {
        for (size_t k = 0; k < names.size(); ++k) {
            CustomVar::w_Players[k].name = names[k];
            CustomVar::w_playerId[k] = idOf(k);
        }
        CustomVar::w_jmlBermain = static_cast<int32_t>(names.size());
    }
};
