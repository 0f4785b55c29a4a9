// Several real devices on loopback, each a nearby-peer process: a room master and up to six
// would-be clients. Every probe goes to 127.0.0.1 only.
#include <gtest/gtest.h>
#include <signal.h>

#include <memory>
#include <set>

#include "tests/nearby-lan/LanRoom.h"

using namespace std::chrono_literals;

TEST(LanPeers, RoomsAreListedInTheOrderFoundEachOnce) {
    uint16_t firstPort = freeUdpPort();
    uint16_t secondPort = freeUdpPort();
    Master first("First", firstPort);
    ASSERT_EQ(first.discoveryPort, firstPort);
    // The client probes both ports; the second room opens only after the first was found.
    auto client = newClient(targetOf(first) + ",127.0.0.1:" + std::to_string(secondPort));
    client->command("discover");
    ASSERT_TRUE(client->waitForLine("DISCOVERY 1"));
    ASSERT_TRUE(waitForRooms(*client, 1));
    Master second("Second", secondPort);
    ASSERT_EQ(second.discoveryPort, secondPort);
    ASSERT_TRUE(waitForRooms(*client, 2));
    client->drain(300ms);  // several more probe rounds answered by both
    auto rooms = listRooms(*client);
    ASSERT_EQ(rooms.size(), 2u);
    EXPECT_EQ(rooms[0].second, "First");
    EXPECT_EQ(rooms[1].second, "Second");
    EXPECT_NE(rooms[0].first, rooms[1].first);
    EXPECT_EQ(rooms[0].first.size(), 16u);
}

TEST(LanPeers, FullRoomCarriesMessagesWholeInOrderAndRefusesASixthClient) {
    Master master("Full");
    ASSERT_NE(master.discoveryPort, 0);
    std::vector<std::unique_ptr<PeerProcess>> clients;
    std::vector<std::string> ids;
    for (int i = 1; i <= 5; ++i) {
        clients.push_back(newClient(targetOf(master)));
        std::string id;
        ASSERT_TRUE(joinAndAnnounce(master, *clients.back(), "p" + std::to_string(i), &id)) << i;
        ids.push_back(id);
    }
    EXPECT_EQ(master.peer.linesStartingWith("ACCEPTING ").size(), 5u);
    std::set<std::string> distinct(ids.begin(), ids.end());
    EXPECT_EQ(distinct.size(), 5u);

    // The sixth finds the room but is refused; the five stay.
    auto sixth = newClient(targetOf(master));
    sixth->command("discover");
    ASSERT_TRUE(waitForRooms(*sixth, 1));
    sixth->command("join-index 0");
    ASSERT_TRUE(sixth->waitForLine("CONNECTING 0"));

    // Relay from client 1 reaches 2..5 only; a targeted message reaches client 3 only.
    std::vector<size_t> marks;
    for (auto& c : clients) marks.push_back(c->mark());
    master.peer.command("relay " + ids[0] + " 502:1;");
    master.peer.command("send-to " + ids[2] + " 209:3;");
    master.peer.command("send 510:1;");  // after both, to everyone
    for (size_t i = 0; i < clients.size(); ++i) {
        ASSERT_TRUE(clients[i]->waitForLine("MESSAGE SERVER 510:1;", marks[i])) << i;
        auto got = clients[i]->linesStartingWith("MESSAGE ", marks[i]);
        std::vector<std::string> expected;
        if (i != 0) expected.push_back("MESSAGE SERVER 502:1;");
        if (i == 2) expected.push_back("MESSAGE SERVER 209:3;");
        expected.push_back("MESSAGE SERVER 510:1;");
        EXPECT_EQ(got, expected) << "client " << i + 1;
    }
    // A client's targeted message to the master.
    size_t masterFrom = master.peer.mark();
    clients[1]->command("send-to SERVER 60:1;");
    EXPECT_TRUE(master.peer.waitForLine("MESSAGE " + ids[1] + " 60:1;", masterFrom));

    // Bursts glued on the wire arrive as separate whole messages in order, both ways, and the
    // largest legal message arrives whole.
    masterFrom = master.peer.mark();
    size_t clientFrom = clients[4]->mark();
    // A client's burst stays within what the room master relays from one sender at once.
    clients[4]->command("burst 120 511:");
    clients[4]->command("big 4096");
    master.peer.command("burst 300 510:");
    master.peer.command("big 4096");
    std::string big;
    for (size_t i = 0; i < 4096; ++i) big.push_back(static_cast<char>('a' + i % 26));
    ASSERT_TRUE(master.peer.waitForLine("MESSAGE " + ids[4] + " " + big, masterFrom));
    ASSERT_TRUE(clients[4]->waitForLine("MESSAGE SERVER " + big, clientFrom));
    auto atMaster = master.peer.linesStartingWith("MESSAGE " + ids[4] + " ", masterFrom);
    auto atClient = clients[4]->linesStartingWith("MESSAGE SERVER ", clientFrom);
    ASSERT_EQ(atMaster.size(), 121u);
    ASSERT_EQ(atClient.size(), 301u);
    for (int i = 0; i < 120; ++i) {
        EXPECT_EQ(atMaster[i], "MESSAGE " + ids[4] + " 511:" + std::to_string(i) + ";");
    }
    for (int i = 0; i < 300; ++i) {
        EXPECT_EQ(atClient[i], "MESSAGE SERVER 510:" + std::to_string(i) + ";");
    }
    // One byte more is not sent at all (the peer would drop the connection for it).
    clientFrom = clients[4]->mark();
    master.peer.command("big 4097");
    master.peer.command("send after;");
    ASSERT_TRUE(clients[4]->waitForLine("MESSAGE SERVER after;", clientFrom));
    EXPECT_EQ(clients[4]->linesStartingWith("MESSAGE ", clientFrom).size(), 1u);
    EXPECT_TRUE(clients[4]->linesStartingWith("DISCONNECTED", clientFrom).empty());
}

TEST(LanPeers, KilledFrozenAndLeavingClientsAreReportedByTheirPlaceInTheRoom) {
    Master master("Losses");
    std::vector<std::unique_ptr<PeerProcess>> clients;
    for (int i = 1; i <= 5; ++i) {
        clients.push_back(newClient(targetOf(master)));
        ASSERT_TRUE(joinAndAnnounce(master, *clients.back(), "p" + std::to_string(i))) << i;
    }
    // Before the game starts the list closes up, as the roster does: after player 2 goes,
    // player 4 is index 3, and after player 4 goes, player 5 is index 3 too.
    size_t from = master.peer.mark();
    clients[1]->signal(SIGKILL);
    ASSERT_TRUE(master.peer.waitForLine("DISCONNECTED 2", from));
    from = master.peer.mark();
    clients[3]->signal(SIGSTOP);
    ASSERT_TRUE(master.peer.waitForLine("DISCONNECTED 3", from, 3000ms));
    from = master.peer.mark();
    clients[4]->command("leave");
    ASSERT_TRUE(master.peer.waitForLine("DISCONNECTED 3", from));

    // Once started, indices stay: players 1 and 3 remain at 1 and 2 whoever goes first.
    master.peer.command("started 1");
    master.peer.drain(50ms);
    from = master.peer.mark();
    clients[0]->signal(SIGKILL);
    ASSERT_TRUE(master.peer.waitForLine("DISCONNECTED 1", from));
    from = master.peer.mark();
    clients[2]->signal(SIGSTOP);
    ASSERT_TRUE(master.peer.waitForLine("DISCONNECTED 2", from, 3000ms));
    EXPECT_EQ(master.peer.linesStartingWith("DISCONNECTED ").size(), 5u);
    // The client that left on its own is not told that it lost the room.
    clients[4]->drain(100ms);
    EXPECT_TRUE(clients[4]->linesStartingWith("DISCONNECTED").empty());
}

TEST(LanPeers, TheRoomMasterLostIsReportedOnEveryClient) {
    for (int freeze : {SIGKILL, SIGSTOP}) {
        Master master("Gone");
        std::vector<std::unique_ptr<PeerProcess>> clients;
        int count = freeze == SIGKILL ? 5 : 2;
        for (int i = 1; i <= count; ++i) {
            clients.push_back(newClient(targetOf(master)));
            ASSERT_TRUE(joinAndAnnounce(master, *clients.back(), "p" + std::to_string(i))) << i;
        }
        std::vector<size_t> marks;
        for (auto& c : clients) marks.push_back(c->mark());
        master.peer.signal(freeze);
        for (size_t i = 0; i < clients.size(); ++i) {
            EXPECT_TRUE(clients[i]->waitForLine("DISCONNECTED 0", marks[i], 3000ms))
                << "client " << i + 1 << " signal " << freeze;
        }
    }
}

TEST(LanPeers, StartedAndClosedRoomsAreNoLongerListed) {
    uint16_t startedPort = freeUdpPort();
    uint16_t closedPort = freeUdpPort();
    uint16_t openPort = freeUdpPort();
    Master started("Started", startedPort);
    Master closed("Closed", closedPort);
    Master open("Open", openPort);
    auto client = newClient("127.0.0.1:" + std::to_string(startedPort) + ",127.0.0.1:" +
                            std::to_string(closedPort) + ",127.0.0.1:" + std::to_string(openPort));
    client->command("discover");
    ASSERT_TRUE(waitForRooms(*client, 3));

    started.peer.command("started 1");
    closed.peer.command("close");
    started.peer.drain(50ms);
    closed.peer.drain(50ms);
    // A closed room refuses a client that found it earlier.
    auto rooms = listRooms(*client);
    size_t closedIndex = 0;
    for (size_t i = 0; i < rooms.size(); ++i) {
        if (rooms[i].second == "Closed") closedIndex = i;
    }
    size_t from = client->mark();
    client->command("join-index " + std::to_string(closedIndex));
    ASSERT_TRUE(client->waitForLine("CONNECTING 0", from));

    // A new search lists only the open room, however many probe rounds pass.
    client->command("discover");
    ASSERT_TRUE(waitForRooms(*client, 1));
    client->drain(400ms);
    rooms = listRooms(*client);
    ASSERT_EQ(rooms.size(), 1u);
    EXPECT_EQ(rooms[0].second, "Open");
}
