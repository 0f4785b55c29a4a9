// Hostile devices against a room master of real processes on loopback: each test puts a
// misbehaving connection beside well-behaved players and checks that the room master survives,
// that only the misbehaving connection pays and that the others keep playing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "tests/nearby-lan/LanRoom.h"
#include "tests/nearby-lan/LoopbackSocket.h"

using namespace std::chrono_literals;
using desktop::FrameType;

namespace {

// The room master and `player` still talk both ways: a turn announcement reaches the player and
// the player's move reaches the master.
void expectStillPlaying(Master& master, PeerProcess& player, const std::string& playerId) {
    int status = 0;
    ASSERT_FALSE(master.peer.exited(&status))
        << "the room master died, signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    size_t playerFrom = player.mark();
    size_t masterFrom = master.peer.mark();
    master.peer.command("send 510:1;");
    EXPECT_TRUE(player.waitForLine("MESSAGE SERVER 510:1;", playerFrom));
    player.command("send 501:3:60;");
    EXPECT_TRUE(master.peer.waitForLine("MESSAGE " + playerId + " 501:3:60;", masterFrom));
    EXPECT_TRUE(player.linesStartingWith("DISCONNECTED", playerFrom).empty());
}

}  // namespace

// A guest that joins and then never reads, while another player's messages are relayed to
// everyone or the room master sends to all: its queue overflows, and only it is dropped.
TEST(HostileLan, AGuestThatNeverReadsIsDroppedAloneWhileMessagesGoToEveryone) {
    for (bool relayed : {true, false}) {
        SCOPED_TRACE(relayed ? "relayed from a player" : "sent to all by the room master");
        Master master("Stuck");
        ASSERT_NE(master.tcpPort, 0);
        master.peer.command("relay-everything 1");
        // The stuck guest comes first, so that players stand behind it in the room's list.
        LoopbackSocket stuck(SOCK_STREAM);
        stuck.setReceiveBuffer(1024);
        size_t masterFrom = master.peer.mark();
        ASSERT_TRUE(joinByHand(stuck, master.tcpPort, PEER_SERVICE, "stuck"));
        ASSERT_TRUE(master.peer.waitFor(
            [](const std::string& l) { return l.ends_with(" 10:1:stuck;"); }, masterFrom));
        auto quiet = newClient(targetOf(master));
        std::string quietId;
        ASSERT_TRUE(joinAndAnnounce(master, *quiet, "quiet", &quietId));
        auto sender = newClient(targetOf(master));
        ASSERT_TRUE(joinAndAnnounce(master, *sender, "sender"));

        // Rounds of 200 KB until the stuck guest is given up (player 1) or the master is gone.
        masterFrom = master.peer.mark();
        bool dropped = false;
        for (int round = 0; round < 60 && !dropped && !master.peer.exited(); ++round) {
            (relayed ? *sender : master.peer).command("big 4000 50");
            stuck.sendFrame(FrameType::PING, {});
            quiet->drain(20ms);
            sender->drain();
            master.peer.drain(20ms);
            dropped = !master.peer.linesStartingWith("DISCONNECTED 1", masterFrom).empty();
        }
        expectStillPlaying(master, *quiet, quietId);
        EXPECT_TRUE(dropped);
        EXPECT_EQ(master.peer.linesStartingWith("DISCONNECTED", masterFrom).size(), 1u);
        EXPECT_TRUE(stuck.closedByPeer(3000ms));
    }
}
