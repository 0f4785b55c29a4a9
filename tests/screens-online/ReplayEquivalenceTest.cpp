// Two devices of one room see the same game: a room master and a client play a two-player game
// of several turns each, one device after the other in this process. The room master's own moves
// and the 510s it announces are recorded and handed to the client, whose own moves must be the
// ones the room master replayed; at the end both boards are compared exactly.
#include <gtest/gtest.h>

#include <utility>

#include "tests/screens-online/OnlineFixture.h"

namespace onlinetest {
namespace {

using Move = std::pair<int, int>;  // pawn, hole

class ReplayEquivalenceTest : public OnlineFixture {
  protected:
    static constexpr int TURNS = 8;

    // The move of `seat` at turn t, chosen from what that seat's pawns can reach on the board
    // of the device: the same board gives the same move.
    static Move chooseMove(const ScenePlayOn* play, int seat, int t) {
        std::vector<Move> moves;
        for (int pawn = 0; pawn < ScenePlayOn::PAWN_COUNT; ++pawn) {
            for (int hole : destinations(play, seat, pawn)) moves.emplace_back(pawn, hole);
        }
        EXPECT_FALSE(moves.empty());
        return moves[(t * 7 + 3) % moves.size()];
    }
    void playOwn(ScenePlayOn* play, const Move& move) {
        play->resetStateTile();
        play->selectPawn(move.first);
        advance(0.2);
        play->selectHelper(move.second);
    }
    void waitLanded(const ScenePlayOn* play, int seat, const Move& move) {
        // Landed, counted, and the half second before the turn passes.
        ASSERT_TRUE(
            advanceUntil([&] { return holeOf(play, seat, move.first) == move.second; }, 30.0));
        advance(1.0);
    }
    // The board as a string: every hole's state, then every seat's pawns.
    static std::string boardOf(const ScenePlayOn* play) {
        std::string board;
        for (int h = 0; h < NuviTile::jmlTile; ++h) {
            board += play->getTile(h).getState() == TILE_PAWN ? 'o' : '.';
        }
        for (int seat = 0; seat < 2; ++seat) {
            for (int hole : play->getSeat(seat).player.posPawn) board += " " + std::to_string(hole);
        }
        return board;
    }
};

TEST_F(ReplayEquivalenceTest, theRoomMasterAndAClientEndOnTheSameBoard) {
    // ---- The room master's device ----
    joinRoom({"Ana", "Bo"}, 0);
    ScenePlayOn* master = startOnline();
    clientsReady();
    std::vector<Move> moves;
    std::vector<std::string> announced;
    for (int t = 0; t < TURNS; ++t) {
        const int seat = t % 2;
        ASSERT_EQ(master->getCurrentSeat(), seat);
        const Move move = chooseMove(master, seat, t);
        moves.push_back(move);
        if (seat == 0) {
            playOwn(master, move);
        } else {
            deliver(CustomVar::getMoveMessage(move.first, move.second), 1);
        }
        waitLanded(master, seat, move);
        takeSends();
        deliver("512:1;", 1);
        advance(0.5);
        for (const std::string& line : takeSends()) announced.push_back(line);
        advance(TURN_CHANGE_TIME);
        deliver("512:1;", 1);
        advance(0.6);
    }
    const std::string masterBoard = boardOf(master);
    ASSERT_EQ(announced.size(), static_cast<size_t>(TURNS));

    // ---- The client's device, on the room master's messages ----
    // A fresh engine: the other device.
    app_.reset();
    app_ = std::make_unique<engine::HeadlessApp>();
    GlobalVar::setMetrics(engine::Director::shared().getVisibleSize());
    resetNearby();
    joinRoom({"Ana", "Bo"}, 1);
    ScenePlayOn* client = startOnline();
    for (int t = 0; t < TURNS; ++t) {
        const int seat = t % 2;
        ASSERT_EQ(client->getCurrentSeat(), seat);
        if (seat == 1) {
            const Move own = chooseMove(client, 1, t);
            EXPECT_EQ(own, moves[t]) << "turn " << t << ": the client's board offers another move";
            playOwn(client, own);
        } else {
            deliver(CustomVar::getMoveMessage(moves[t].first, moves[t].second), 0);
        }
        waitLanded(client, seat, moves[t]);
        ASSERT_EQ(announced[t], "all 510:" + std::to_string(1 - seat) + ";");
        deliver(announced[t].substr(4), 0);
        advance(0.5 + TURN_CHANGE_TIME);
    }
    EXPECT_EQ(boardOf(client), masterBoard);
}

}  // namespace
}  // namespace onlinetest
