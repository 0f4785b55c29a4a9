#pragma once
// One device of a started room, headless: the play screens' game with the online state set as
// the waiting room leaves it, and the recording host standing in for the nearby component.
// Messages from the other devices are handed to the message handling as the host would deliver
// them; what this device sends is read back in the short form of tests/nearby ("all 504:3;").
#include <string>
#include <vector>

#include "nearby/NearbyVar.h"
#include "rules/MoveSearch.h"
#include "screens/ScenePlayOn.h"
#include "tests/nearby/NearbyTestSupport.h"
#include "tests/screens-play/PlayFixture.h"

namespace onlinetest {

class OnlineFixture : public playtest::PlayFixture {
  protected:
    void SetUp() override {
        PlayFixture::SetUp();
        resetNearby();
        ScenePlayOn::waitLimits = {};
    }
    void TearDown() override {
        PlayFixture::TearDown();
        resetNearby();
        ScenePlayOn::waitLimits = {};
    }

    // This device as seat `self` (0: the room master) of a started room of `names`. The room
    // master knows client k as endpoint "ep<k>"; a client knows only the room master.
    void joinRoom(const std::vector<std::string>& names, int32_t self) {
        CustomVar::w_roomMaster = self == 0;
        CustomVar::w_idxPlayer = self;
        for (size_t k = 0; k < names.size(); ++k) {
            CustomVar::w_Players[k].name = names[k];
            CustomVar::w_Players[k].type = CustomVar::TYPE_HUMAN;
            CustomVar::w_playerId[k] =
                self == 0 ? (k == 0 ? "SERVER" : "ep" + std::to_string(k)) : "SERVER";
        }
        CustomVar::w_jmlBermain = static_cast<int32_t>(names.size());
        CustomVar::w_isRoomStarted = true;
        NearbyVar::state = NearbyVar::STATE_WAITING_ROOM;
        hostAnswers("isGoogleApiClientAvailable", true);
    }
    ScenePlayOn* startOnline(double settle = 1.5) {
        engine::Director::shared().runWithScene(ScenePlayOn::scene());
        app_->step();
        advance(settle);
        return screen<ScenePlayOn>();
    }
    // The room master's view: every client has reported its play scene.
    void clientsReady() {
        for (int32_t k = 1; k < CustomVar::w_jmlBermain; ++k) {
            deliver(CustomVar::getIntMessage(CustomVar::CODE_READY_TO_PLAY + k, 1), k);
        }
        advance(0.5);
    }

    // A delivery from roster entry `from`, as this device's host reports it.
    void deliver(const std::string& text, int32_t from) {
        CustomVar::checkDoubleMessages(
            text, CustomVar::w_roomMaster ? CustomVar::w_playerId[from] : std::string("SERVER"));
    }
    // The sends since the last call; the room master's board digests (550) only when asked for.
    std::vector<std::string> takeSends(bool withDigests = false) {
        std::vector<std::string> lines;
        for (const std::string& line : sendsIn(host.host->calls)) {
            if (withDigests || line.find(" 550:") == std::string::npos) lines.push_back(line);
        }
        host.host->calls.clear();
        return lines;
    }

    // The holes pawn `pawn` of `seat` may reach on the scene's board, lowest first.
    static std::vector<int> destinations(const ScenePlayOn* play, int seat, int pawn) {
        rules::HoleSet occupied;
        for (int h = 0; h < NuviTile::jmlTile; ++h) {
            if (play->getTile(h).getState() == TILE_PAWN) occupied = occupied | rules::holeBit(h);
        }
        rules::MoveSearch search;
        search.setHelper(occupied, play->getSeat(seat).player.posPawn[pawn]);
        std::vector<int> holes;
        rules::forEachHole(search.destinations(), [&](int h) { holes.push_back(h); });
        return holes;
    }
    // The pawn's hole once its move has landed.
    static int holeOf(const ScenePlayOn* play, int seat, int pawn) {
        return play->getSeat(seat).player.posPawn[pawn];
    }
    // Long enough for any single move of a fresh board to land and be counted.
    static constexpr double MOVE_TIME = 6.0;
    // A turn change and the wait after it.
    static constexpr double TURN_CHANGE_TIME = 1.5;
};

}  // namespace onlinetest
