// Hostile devices against a room master of real processes on loopback: each test puts a
// misbehaving connection beside well-behaved players and checks that the room master survives,
// that only the misbehaving connection pays and that the others keep playing.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "desktop/nearby/RoomHost.h"
#include "tests/nearby-lan/LanRoom.h"
#include "tests/nearby-lan/LoopbackSocket.h"

using namespace std::chrono_literals;
using desktop::FrameType;

namespace {

// Reads all of `peers` until `count` lines from `from` on of the first one start with `prefix`;
// false on the deadline. Every peer's output is read meanwhile, so that none of them stalls on a
// full pipe.
bool receivedCount(std::vector<PeerProcess*> peers, const std::string& prefix, size_t from,
                   size_t count) {
    auto until = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < until) {
        for (PeerProcess* peer : peers) peer->drain(peer == peers[0] ? 5ms : 0ms);
        if (peers[0]->linesStartingWith(prefix, from).size() >= count) return true;
    }
    return false;
}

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

// Idle connections to a room from one loopback address, opened as fast as the room takes them
// and reopened as soon as the room closes them, up to `most` at once; none ever says hello.
class IdleConnectionStream {
  public:
    IdleConnectionStream(uint16_t tcpPort, const char* fromAddress, size_t most)
        : thread_([this, tcpPort, fromAddress, most] { run(tcpPort, fromAddress, most); }) {}
    ~IdleConnectionStream() {
        stop_ = true;
        thread_.join();
    }
    size_t opened() const { return opened_; }

  private:
    void run(uint16_t tcpPort, const char* fromAddress, size_t most) {
        std::vector<pollfd> open;
        while (!stop_) {
            while (open.size() < most) {
                int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
                sockaddr_in address{};
                address.sin_family = AF_INET;
                ::inet_pton(AF_INET, fromAddress, &address.sin_addr);
                ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
                address.sin_port = htons(tcpPort);
                ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
                ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
                open.push_back({fd, POLLIN, 0});
                ++opened_;
            }
            if (::poll(open.data(), open.size(), 1) <= 0) continue;
            std::erase_if(open, [](const pollfd& p) {
                char byte;
                if (p.revents == 0 || ::recv(p.fd, &byte, 1, 0) > 0) return false;
                ::close(p.fd);  // closed by the room: open another
                return true;
            });
        }
        for (const pollfd& p : open) ::close(p.fd);
    }

    std::atomic<bool> stop_{false};
    std::atomic<size_t> opened_{0};
    std::thread thread_;
};

}  // namespace

// A guest that joins and then never reads, while another player's messages are relayed to
// everyone or the room master sends to all: its queue overflows, and only it is dropped.
TEST(HostileLan, AGuestThatNeverReadsIsDroppedAloneWhileMessagesGoToEveryone) {
    for (bool relayed : {true, false}) {
        SCOPED_TRACE(relayed ? "relayed from a player" : "sent to all by the room master");
        // Relayed traffic of this size is far past a game's: the room takes it from this sender.
        Master master("Stuck", 0, {"--relay-allowance", "65536"});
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
            size_t quietFrom = quiet->mark();
            (relayed ? *sender : master.peer).command("big 4000 50");
            stuck.sendFrame(FrameType::PING, {});
            // The quiet player takes each round before the next, as a game polling every frame
            // does (the test reads what it prints).
            EXPECT_TRUE(receivedCount({quiet.get(), sender.get(), &master.peer}, "MESSAGE SERVER ",
                                      quietFrom, 50));
            dropped = !master.peer.linesStartingWith("DISCONNECTED 1", masterFrom).empty();
        }
        expectStillPlaying(master, *quiet, quietId);
        EXPECT_TRUE(dropped);
        EXPECT_EQ(master.peer.linesStartingWith("DISCONNECTED", masterFrom).size(), 1u);
    }
}

// A guest that floods the room master while its game is busy with a long frame, with tiny frames
// or with 8 MiB of the largest ones, reaches its own allowance and is dropped; the quiet player's
// messages of the same frame still reach the game.
TEST(HostileLan, AFlooderIsDroppedAloneAndTheQuietPlayersMessagesArrive) {
    Master master("Flood");
    auto quiet = newClient(targetOf(master));
    std::string quietId;
    ASSERT_TRUE(joinAndAnnounce(master, *quiet, "quiet", &quietId));

    struct Flood {
        const char* what;
        std::string frame;
        int count;
    };
    for (const Flood& flood :
         {Flood{"tiny frames", desktop::encodeFrame(FrameType::MESSAGE, "502:1;"), 20000},
          Flood{"4 KiB frames", desktop::encodeFrame(FrameType::MESSAGE, std::string(4096, 'x')),
                2048}}) {
        SCOPED_TRACE(flood.what);
        LoopbackSocket flooder(SOCK_STREAM);
        size_t masterFrom = master.peer.mark();
        ASSERT_TRUE(joinByHand(flooder, master.tcpPort, PEER_SERVICE, "flood"));
        ASSERT_TRUE(master.peer.waitFor(
            [](const std::string& l) { return l.ends_with(" 10:1:flood;"); }, masterFrom));

        masterFrom = master.peer.mark();
        master.peer.command("hold 3000");
        std::string all;
        for (int i = 0; i < flood.count; ++i) all += flood.frame;
        flooder.sendAll(all);  // fails part way once the master has dropped it
        // The quiet player speaks once the flood has been taken in, in the same long frame.
        EXPECT_TRUE(flooder.closedByPeer(2500ms));
        quiet->command("burst 20 511:");
        for (int i = 0; i < 20; ++i) {
            ASSERT_TRUE(master.peer.waitForLine(
                "MESSAGE " + quietId + " 511:" + std::to_string(i) + ";", masterFrom, 5000ms))
                << i;
        }
        ASSERT_TRUE(master.peer.waitForLine("DISCONNECTED 2", masterFrom));
        master.peer.drain(100ms);
        EXPECT_EQ(master.peer.linesStartingWith("DISCONNECTED", masterFrom).size(), 1u);
        expectStillPlaying(master, *quiet, quietId);
    }
}

// A player writes a burst that the room master would relay to everyone: 3,000 pause and resume
// frames (about 30 KB) at once, or 200 of the largest messages (800 KB). It is charged for them
// as they arrive and dropped once past its own allowance, before more than that allowance has
// been relayed; the quiet player that receives the relayed copies stays and keeps playing.
TEST(HostileLan, ABurstForRelayCostsOnlyItsSender) {
    struct Burst {
        const char* what;
        std::string frames;
    };
    std::string pauses;
    for (int i = 0; i < 3000; ++i) {
        pauses += desktop::encodeFrame(FrameType::MESSAGE, i % 2 ? "503:1;" : "502:1;");
    }
    std::string big;
    for (int i = 0; i < 200; ++i) {
        big += desktop::encodeFrame(FrameType::MESSAGE, std::string(4096, 'x'));
    }
    for (const Burst& burst : {Burst{"pause and resume", pauses}, Burst{"large", big}}) {
        SCOPED_TRACE(burst.what);
        Master master("Relay");
        master.peer.command("relay-everything 1");
        auto quiet = newClient(targetOf(master));
        std::string quietId;
        ASSERT_TRUE(joinAndAnnounce(master, *quiet, "quiet", &quietId));
        LoopbackSocket flooder(SOCK_STREAM);
        size_t masterFrom = master.peer.mark();
        ASSERT_TRUE(joinByHand(flooder, master.tcpPort, PEER_SERVICE, "flood"));
        ASSERT_TRUE(master.peer.waitFor(
            [](const std::string& l) { return l.ends_with(" 10:1:flood;"); }, masterFrom));

        masterFrom = master.peer.mark();
        size_t quietFrom = quiet->mark();
        flooder.sendAll(burst.frames);  // fails part way once the master has dropped it
        EXPECT_TRUE(flooder.closedByPeer(2500ms));
        ASSERT_TRUE(master.peer.waitForLine("DISCONNECTED 2", masterFrom));
        EXPECT_TRUE(master.peer.waitFor(
            [](const std::string& l) {
                return l.find("sends faster than the room relays") != std::string::npos;
            },
            masterFrom));
        expectStillPlaying(master, *quiet, quietId);
        const size_t relayed = quiet->linesStartingWith("MESSAGE SERVER 50", quietFrom).size() +
                               quiet->linesStartingWith("MESSAGE SERVER xxx", quietFrom).size();
        EXPECT_GT(relayed, 0u);
        // The burst, and what refilled while the flood came in (well within a second).
        EXPECT_LE(relayed, desktop::DEFAULT_RELAY_RATE.burst.messages +
                               desktop::DEFAULT_RELAY_RATE.perSecond.messages);
        EXPECT_EQ(master.peer.linesStartingWith("DISCONNECTED", masterFrom).size(), 1u);
    }
}

// Idle connections that never say hello, reopened as fast as the room closes them: every real
// join beside them gets in when they come from another address, as an attacker on a LAN does. From
// the joining device's own address the room cannot tell them apart and can only keep the newest
// connections, so a join loses the race now and then; without the rule none got in at all.
TEST(HostileLan, AStreamOfIdleConnectionsDoesNotKeepRealJoinsOut) {
    Master master("Busy");
    auto player = newClient(targetOf(master));
    player->command("discover");
    ASSERT_TRUE(waitForRooms(*player, 1));
    struct Attack {
        const char* from;
        int leastJoined;
    };
    const int JOINS = 60;
    for (const Attack& attack : {Attack{"127.0.0.2", JOINS}, Attack{"127.0.0.1", JOINS * 9 / 10}}) {
        SCOPED_TRACE(attack.from);
        IdleConnectionStream stream(master.tcpPort, attack.from, 2 * desktop::MAX_PENDING_CLIENTS);
        while (stream.opened() < 4 * desktop::MAX_PENDING_CLIENTS) std::this_thread::sleep_for(1ms);
        int joined = 0;
        for (int i = 0; i < JOINS; ++i) {
            size_t from = player->mark();
            player->command("join-index 0");
            auto result = player->waitFor(
                [](const std::string& l) { return l.rfind("CONNECTING ", 0) == 0; }, from);
            if (result == "CONNECTING 1") ++joined;
            player->command("leave");
        }
        EXPECT_GE(joined, attack.leastJoined);
        std::printf("idle connections from %s: %d of %d joins got in beside %zu of them\n",
                    attack.from, joined, JOINS, stream.opened());
    }
    std::string playerId;
    ASSERT_TRUE(joinAndAnnounce(master, *player, "late", &playerId));
    expectStillPlaying(master, *player, playerId);
}

#ifdef NEARBY_GAME_MASTER_PATH
namespace {

// The game's own room master: the game's message handling on the LAN component.
struct GameMaster {
    GameMaster() : peer({"--nearby-port", "0", "Seats"}, NEARBY_GAME_MASTER_PATH) {
        auto room = peer.waitFor([](const std::string& l) { return l.rfind("ROOM ", 0) == 0; });
        if (room) std::sscanf(room->c_str(), "ROOM %hu %hu", &tcpPort, &discoveryPort);
    }
    // The roster as "name id" per entry.
    std::vector<std::string> roster() {
        size_t from = peer.mark();
        peer.command("roster");
        auto header =
            peer.waitFor([](const std::string& l) { return l.rfind("ROSTER ", 0) == 0; }, from);
        std::vector<std::string> entries;
        if (!header) return entries;
        int count = std::stoi(header->substr(7));
        for (int k = 0; k < count; ++k) {
            std::string prefix = "PLAYER " + std::to_string(k) + " ";
            auto row =
                peer.waitFor([&](const std::string& l) { return l.rfind(prefix, 0) == 0; }, from);
            if (row) entries.push_back(row->substr(prefix.size()));
        }
        return entries;
    }
    PeerProcess peer;
    uint16_t tcpPort = 0;
    uint16_t discoveryPort = 0;
};

std::unique_ptr<PeerProcess> joinGame(GameMaster& master, const std::string& name) {
    auto client = newClient("127.0.0.1:" + std::to_string(master.discoveryPort));
    client->command("discover");
    if (!waitForRooms(*client, 1)) return nullptr;
    size_t from = client->mark();
    client->command("join-index 0");
    if (!client->waitForLine("CONNECTING 1", from)) return nullptr;
    client->command("send 10:1:" + name + ";");
    if (!client->waitForLine("MESSAGE SERVER 60:1;", from)) return nullptr;
    return client;
}

}  // namespace

// One device announcing itself again and again, before and after the start, keeps one seat; a
// device that joined before the start but announces itself only after it gets none. The other
// player keeps playing, and the would-be extra seats cannot move.
TEST(HostileLan, OneDeviceHoldsOneSeatAndNobodyJoinsAfterTheStart) {
    GameMaster master;
    ASSERT_NE(master.tcpPort, 0);
    auto good = joinGame(master, "good");
    ASSERT_TRUE(good);
    size_t goodFrom = good->mark();
    auto greedy = joinGame(master, "greedy");
    ASSERT_TRUE(greedy);
    for (int i = 2; i <= 5; ++i) greedy->command("send 10:1:greedy" + std::to_string(i) + ";");
    LoopbackSocket late(SOCK_STREAM);
    ASSERT_TRUE(joinByHand(late, master.tcpPort, PEER_SERVICE));  // welcomed, not announced
    ASSERT_TRUE(master.peer.waitFor(
        [](const std::string& l) { return l.find("that device has a seat already") != l.npos; }));
    master.peer.drain(200ms);
    EXPECT_EQ(master.roster().size(), 3u);

    size_t masterFrom = master.peer.mark();
    master.peer.command("start");
    ASSERT_TRUE(good->waitForLine("MESSAGE SERVER 30:1;", goodFrom));
    greedy->command("send 10:1:again;");
    late.sendFrame(FrameType::MESSAGE, "10:1:late;");
    EXPECT_TRUE(late.closedByPeer(3000ms));
    ASSERT_TRUE(master.peer.waitFor(
        [](const std::string& l) { return l.find("the game has started") != l.npos; }, masterFrom));
    std::vector<std::string> roster = master.roster();
    ASSERT_EQ(roster.size(), 3u);
    EXPECT_EQ(roster[0], "Master SERVER");
    EXPECT_EQ(roster[1].rfind("good client-", 0), 0u);
    EXPECT_EQ(roster[2].rfind("greedy client-", 0), 0u);
    // Relayed to the good player: the greedy device's one announcement, nothing more.
    EXPECT_EQ(good->linesStartingWith("MESSAGE SERVER 10:", goodFrom),
              std::vector<std::string>{"MESSAGE SERVER 10:1:greedy;"});

    // The greedy device cannot speak for seats 3 to 5; both players still speak for their own.
    masterFrom = master.peer.mark();
    greedy->command("send 514:1;");
    greedy->command("send 513:1;");
    good->command("send 512:1;");
    EXPECT_TRUE(master.peer.waitForLine("LOG player-2 done listen", masterFrom));
    EXPECT_TRUE(master.peer.waitForLine("LOG player-1 done listen", masterFrom));
    EXPECT_TRUE(master.peer.linesStartingWith("LOG player-3", masterFrom).empty());
    EXPECT_TRUE(master.peer.waitFor(
        [](const std::string& l) { return l.find("is not player 3") != l.npos; }, masterFrom));
    goodFrom = good->mark();
    master.peer.command("send 510:1;");
    EXPECT_TRUE(good->waitForLine("MESSAGE SERVER 510:1;", goodFrom));
    EXPECT_FALSE(master.peer.exited());
}
#endif
