// Several real devices on one real broker: a mosquitto on a free loopback port with the shipped
// configuration, and nearby-mqtt-peer processes as the room master and its clients, each with
// its own account in its own profile.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <thread>

#include "desktop/nearby/NearbySettings.h"
#include "tests/nearby-lan/PeerProcess.h"
#include "tests/nearby-mqtt/BrokerProcess.h"
#include "tests/nearby-mqtt/PeerRooms.h"
#include "tests/support/MissingPackage.h"

using namespace std::chrono_literals;

namespace {

BrokerProcess::Accounts accounts() {
    BrokerProcess::Accounts list;
    // "p1/to/master": an account made on the broker whose name holds the shape of a topic.
    for (const char* user :
         {"master", "p1", "p2", "p3", "p4", "p5", "p6", "mallory", "loader", "p1/to/master"}) {
        list.emplace_back(user, std::string(user) + "-secret");
    }
    return list;
}

class BrokerPeers : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!broker.ok() && broker.why() == "mosquitto is not installed") {
            HALMA_SKIP_WITHOUT_PACKAGE("mosquitto", "the mosquitto broker");
        }
        ASSERT_TRUE(broker.ok()) << broker.why();
    }

    // A device with its account, connected to the broker.
    std::unique_ptr<PeerProcess> device(const std::string& user, const std::string& password = "") {
        std::string profile =
            writeBrokerProfile(broker.folder(), "profile-" + user, broker.address(), user,
                               password.empty() ? user + "-secret" : password);
        auto peer = std::make_unique<PeerProcess>(std::vector<std::string>{
            "--broker", broker.address(), "--profile", profile, "--connect-timeout", "3000"});
        return peer;
    }
    std::unique_ptr<PeerProcess> connected(const std::string& user) {
        auto peer = device(user);
        EXPECT_TRUE(peer->waitForLine("SERVICE_STARTED")) << user;
        return peer;
    }
    std::unique_ptr<PeerProcess> master(const std::string& room,
                                        const std::string& user = "master") {
        auto peer = connected(user);
        peer->command("create " + room);
        EXPECT_TRUE(peer->waitForLine("START_ROOM 1 " + user));
        return peer;
    }

    std::vector<std::string> rooms(PeerProcess& peer, size_t atLeast = 1) {
        return listRooms(peer, atLeast);
    }
    bool join(PeerProcess& masterPeer, PeerProcess& client, const std::string& user) {
        return joinFirstRoom(masterPeer, client, user);
    }

    BrokerProcess broker{accounts(), LOADER_ACL};
};

TEST_F(BrokerPeers, AFullRoomCarriesMessagesWholeInOrderAndRefusesASixthClient) {
    auto m = master("Full");
    std::vector<std::unique_ptr<PeerProcess>> clients;
    for (int i = 1; i <= 5; ++i) {
        std::string user = "p" + std::to_string(i);
        clients.push_back(connected(user));
        ASSERT_TRUE(join(*m, *clients.back(), user)) << user;
    }
    EXPECT_EQ(m->linesStartingWith("ACCEPTING ").size(), 5u);

    auto sixth = connected("p6");
    size_t from = sixth->mark();
    ASSERT_EQ(rooms(*sixth).size(), 1u);
    sixth->command("join-index 0");
    ASSERT_TRUE(sixth->waitForLine("CONNECTING 0", from));
    EXPECT_TRUE(sixth->waitForLine("LOG broker: join: the room refused: room full", from));

    // Relay from p1 reaches p2..p5 only; a targeted message reaches p3 only.
    std::vector<size_t> marks;
    for (auto& c : clients) marks.push_back(c->mark());
    m->command("relay p1 502:1;");
    m->command("send-to p3 209:3;");
    m->command("send 510:1;");
    for (size_t i = 0; i < clients.size(); ++i) {
        ASSERT_TRUE(clients[i]->waitForLine("MESSAGE SERVER 510:1;", marks[i])) << i;
        std::vector<std::string> expected;
        if (i != 0) expected.push_back("MESSAGE SERVER 502:1;");
        if (i == 2) expected.push_back("MESSAGE SERVER 209:3;");
        expected.push_back("MESSAGE SERVER 510:1;");
        EXPECT_EQ(clients[i]->linesStartingWith("MESSAGE ", marks[i]), expected) << i;
    }

    // Bursts arrive as separate whole messages in order, both ways, and the largest legal
    // message arrives whole; one byte more is not sent at all.
    size_t masterFrom = m->mark();
    size_t clientFrom = clients[4]->mark();
    // A client's burst stays within what the room master relays from one sender at once.
    clients[4]->command("burst 120 511:");
    clients[4]->command("big 4096");
    m->command("burst 300 510:");
    m->command("big 4096");
    std::string big;
    for (size_t i = 0; i < 4096; ++i) big.push_back(static_cast<char>('a' + i % 26));
    ASSERT_TRUE(m->waitForLine("MESSAGE p5 " + big, masterFrom));
    ASSERT_TRUE(clients[4]->waitForLine("MESSAGE SERVER " + big, clientFrom));
    auto atMaster = m->linesStartingWith("MESSAGE p5 ", masterFrom);
    auto atClient = clients[4]->linesStartingWith("MESSAGE SERVER ", clientFrom);
    ASSERT_EQ(atMaster.size(), 121u);
    ASSERT_EQ(atClient.size(), 301u);
    for (int i = 0; i < 120; ++i) {
        EXPECT_EQ(atMaster[i], "MESSAGE p5 511:" + std::to_string(i) + ";");
    }
    for (int i = 0; i < 300; ++i) {
        EXPECT_EQ(atClient[i], "MESSAGE SERVER 510:" + std::to_string(i) + ";");
    }
    clientFrom = clients[4]->mark();
    m->command("big 4097");
    m->command("send after;");
    ASSERT_TRUE(clients[4]->waitForLine("MESSAGE SERVER after;", clientFrom));
    EXPECT_EQ(clients[4]->linesStartingWith("MESSAGE ", clientFrom).size(), 1u);
}

TEST_F(BrokerPeers, KilledFrozenAndLeavingClientsAreReportedByTheirPlaceInTheRoom) {
    auto m = master("Losses");
    std::vector<std::unique_ptr<PeerProcess>> clients;
    for (int i = 1; i <= 5; ++i) {
        std::string user = "p" + std::to_string(i);
        clients.push_back(connected(user));
        ASSERT_TRUE(join(*m, *clients.back(), user)) << user;
    }
    // Before the game starts the list closes up, as the roster does.
    size_t from = m->mark();
    clients[1]->signal(SIGKILL);  // its last will, at once
    ASSERT_TRUE(m->waitForLine("DISCONNECTED 2", from, 2000ms));
    from = m->mark();
    auto frozeAt = std::chrono::steady_clock::now();
    clients[3]->signal(SIGSTOP);  // silent: found by the room's heartbeats, as on the LAN
    ASSERT_TRUE(m->waitForLine("DISCONNECTED 3", from, 7000ms));
    EXPECT_LT(std::chrono::steady_clock::now() - frozeAt, 5500ms);
    from = m->mark();
    clients[4]->command("leave");
    ASSERT_TRUE(m->waitForLine("DISCONNECTED 3", from));

    // Once started, indices stay.
    m->command("started 1");
    m->drain(100ms);
    from = m->mark();
    clients[0]->signal(SIGKILL);
    ASSERT_TRUE(m->waitForLine("DISCONNECTED 1", from));
    from = m->mark();
    clients[2]->command("leave");
    ASSERT_TRUE(m->waitForLine("DISCONNECTED 2", from));
    EXPECT_EQ(m->linesStartingWith("DISCONNECTED ").size(), 5u);
    clients[4]->drain(100ms);
    EXPECT_TRUE(clients[4]->linesStartingWith("DISCONNECTED").empty());
    clients[3]->signal(SIGCONT);
}

// A player writes 3,000 pause and resume messages at once for the room master to relay: it is
// sent away once past its own relay allowance, and the quiet player that receives the relayed
// copies stays in the room with no more than about that allowance of them.
TEST_F(BrokerPeers, ABurstForRelayCostsOnlyItsSender) {
    auto m = master("Relay");
    m->command("relay-everything 1");
    auto quiet = connected("p1");
    ASSERT_TRUE(join(*m, *quiet, "p1"));
    auto flooder = connected("p2");
    ASSERT_TRUE(join(*m, *flooder, "p2"));
    size_t from = m->mark();
    size_t quietFrom = quiet->mark();
    flooder->command("burst 3000 502:");
    ASSERT_TRUE(m->waitForLine("DISCONNECTED 2", from, 5000ms));
    EXPECT_TRUE(m->waitFor(
        [](const std::string& l) {
            return l.find("sends faster than the room relays") != std::string::npos;
        },
        from));
    m->command("send 510:1;");
    ASSERT_TRUE(quiet->waitForLine("MESSAGE SERVER 510:1;", quietFrom));
    // The burst, and what refilled while the flood came in (well within a second): far from
    // the 3,000 sent.
    EXPECT_LE(quiet->linesStartingWith("MESSAGE SERVER 502:", quietFrom).size(),
              desktop::DEFAULT_RELAY_RATE.burst.messages +
                  desktop::DEFAULT_RELAY_RATE.perSecond.messages);
    EXPECT_TRUE(quiet->linesStartingWith("DISCONNECTED", quietFrom).empty());
    EXPECT_EQ(m->linesStartingWith("DISCONNECTED", from).size(), 1u);
}

TEST_F(BrokerPeers, TheRoomMasterLostIsReportedOnEveryClient) {
    for (int how : {SIGKILL, SIGSTOP}) {
        auto m = master("Gone");
        std::vector<std::unique_ptr<PeerProcess>> clients;
        for (int i = 1; i <= 2; ++i) {
            std::string user = "p" + std::to_string(i);
            clients.push_back(connected(user));
            ASSERT_TRUE(join(*m, *clients.back(), user)) << user;
        }
        std::vector<size_t> marks;
        for (auto& c : clients) marks.push_back(c->mark());
        m->signal(how);
        for (size_t i = 0; i < clients.size(); ++i) {
            EXPECT_TRUE(clients[i]->waitForLine("DISCONNECTED 0", marks[i], 6000ms))
                << "client " << i + 1 << " signal " << how;
        }
        // The killed master's last will took its room off the list.
        auto other = connected("p6");
        EXPECT_TRUE(how == SIGSTOP || rooms(*other, 0).empty());
    }
}

TEST_F(BrokerPeers, StartedAndClosedRoomsAreNoLongerListedNewestFirst) {
    auto started = master("Started", "p1");
    auto closed = master("Closed", "p2");
    auto older = master("Older", "p3");
    std::this_thread::sleep_for(20ms);
    auto newer = master("Newer", "p4");
    auto looking = connected("p5");
    ASSERT_EQ(rooms(*looking, 4).size(), 4u);
    started->command("started 1");
    closed->command("close");
    started->drain(100ms);
    closed->drain(100ms);
    auto listed = rooms(*looking, 2);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_TRUE(listed[0].ends_with(" Newer"));
    EXPECT_TRUE(listed[1].ends_with(" Older"));
}

TEST_F(BrokerPeers, ThousandsOfRoomsOnTheBrokerListTheNewestFirstBounded) {
    // More than the broker lets wait for one device at QoS 1 (max_queued_messages 1000).
    ASSERT_TRUE(
        broker.announceRooms("loader", "loader-secret", "com.pindoworks.quorrel.service", 3000));
    auto looking = connected("p1");
    auto listed = rooms(*looking, 64);
    ASSERT_EQ(listed.size(), 64u);
    for (size_t i = 0; i < listed.size(); ++i) {
        EXPECT_TRUE(listed[i].ends_with(" room " + std::to_string(2999 - i))) << listed[i];
    }
    // A real room among them is found and joined like any other.
    auto m = master("Fresh");
    auto c = connected("p2");
    ASSERT_TRUE(join(*m, *c, "p2"));
}

TEST_F(BrokerPeers, AGuestThatNeverAnnouncesAPlayerLosesItsPlace) {
    std::string profile = writeBrokerProfile(broker.folder(), "profile-master", broker.address(),
                                             "master", "master-secret");
    PeerProcess m(
        {"--broker", broker.address(), "--profile", profile, "--announce-timeout", "500"});
    ASSERT_TRUE(m.waitForLine("SERVICE_STARTED"));
    m.command("maxclient 1");
    m.command("create Quiet");
    ASSERT_TRUE(m.waitForLine("START_ROOM 1 master"));
    auto quiet = connected("p1");
    ASSERT_EQ(rooms(*quiet).size(), 1u);
    size_t from = quiet->mark();
    quiet->command("join-index 0");
    ASSERT_TRUE(quiet->waitForLine("CONNECTING 1", from));
    // Never announced: sent away without troubling the game, and its place goes to the next.
    EXPECT_TRUE(quiet->waitForLine("DISCONNECTED 0", from, 3000ms));
    EXPECT_TRUE(m.waitForLine("LOG broker: lost p1: joined but never announced a player"));
    EXPECT_TRUE(m.linesStartingWith("DISCONNECTED").empty());
    auto player = connected("p2");
    EXPECT_TRUE(join(m, *player, "p2"));
}

TEST_F(BrokerPeers, TheBrokerStoppedEndsTheRoomOnEveryDevice) {
    auto m = master("Stop");
    auto c = connected("p1");
    ASSERT_TRUE(join(*m, *c, "p1"));
    size_t masterFrom = m->mark();
    size_t clientFrom = c->mark();
    broker.kill();
    EXPECT_TRUE(m->waitForLine("DISCONNECTED 1", masterFrom));
    EXPECT_TRUE(c->waitForLine("DISCONNECTED 0", clientFrom));
    m->command("available");
    EXPECT_TRUE(m->waitForLine("AVAILABLE 0", masterFrom));
    // A request meanwhile fails at once and says why.
    size_t from = c->mark();
    c->command("discover");
    EXPECT_TRUE(c->waitForLine("DISCOVERY 0", from));
    EXPECT_TRUE(c->waitFor([](const std::string& l) { return startsWith(l, "NOTICE "); }, from));
    // Back again, the devices reconnect by themselves.
    ASSERT_TRUE(broker.restart());
    EXPECT_TRUE(c->waitForLine("SERVICE_STARTED", from, 15000ms));
}

// The reason is logged once per outage and told when a screen first asks for a room, not while
// the game is still starting.
TEST_F(BrokerPeers, RefusedCredentialsAndAnUnreachableBrokerAreToldAndLogged) {
    auto refused = device("p1", "wrong-password");
    ASSERT_TRUE(refused->waitFor(
        [](const std::string& l) { return startsWith(l, "LOG broker: cannot connect"); }));
    refused->drain(200ms);
    EXPECT_TRUE(refused->linesStartingWith("NOTICE ").empty());
    refused->command("discover");
    ASSERT_TRUE(refused->waitForLine("DISCOVERY 0"));
    refused->command("discover");
    refused->drain(200ms);
    auto notice = refused->linesStartingWith("NOTICE ");
    ASSERT_EQ(notice.size(), 2u);
    EXPECT_NE(notice[0].find("refused this device"), std::string::npos);
    EXPECT_EQ(notice[1], "NOTICE Not connected to the room server 127.0.0.1");
    EXPECT_EQ(refused->linesStartingWith("LOG broker: cannot connect").size(), 1u);
    for (const std::string& line : refused->lines()) {
        EXPECT_EQ(line.find("wrong-password"), std::string::npos) << line;
    }
    refused->command("create Nope");
    EXPECT_TRUE(refused->waitForLine("START_ROOM 0 p1"));

    std::string address = broker.address();
    broker.kill();
    auto lonely = std::make_unique<PeerProcess>(std::vector<std::string>{"--broker", address});
    // Tried again and again in the background (1 s, 2 s, 4 s ...), logged once.
    ASSERT_TRUE(lonely->waitFor(
        [](const std::string& l) { return startsWith(l, "LOG broker: cannot connect"); }));
    lonely->drain(3500ms);
    EXPECT_EQ(lonely->linesStartingWith("LOG broker: cannot connect").size(), 1u);
    lonely->command("create Lonely");
    EXPECT_TRUE(lonely->waitFor(
        [](const std::string& l) { return startsWith(l, "NOTICE Cannot reach the room server"); }));
    lonely->command("available");
    EXPECT_TRUE(lonely->waitForLine("AVAILABLE 0"));
}

TEST_F(BrokerPeers, PublishingUnderAnotherIdIsRefusedAndForgedOrMalformedEnvelopesAreDropped) {
    if (!std::filesystem::exists(MOSQUITTO_PUB)) {
        HALMA_SKIP_WITHOUT_PACKAGE("mosquitto-clients", "mosquitto_pub");
    }
    auto m = master("Guarded");
    auto c = connected("p1");
    ASSERT_TRUE(join(*m, *c, "p1"));
    // mallory, with an account of its own, writes a move as if it were p1, even asking for p1's
    // client id; then sends under its own id a malformed envelope and a move from outside.
    auto publishAs = [&](const std::string& user, const std::string& topic,
                         const std::string& payload, bool retain = false) {
        std::vector<std::string> args = {MOSQUITTO_PUB,
                                         "-h",
                                         "127.0.0.1",
                                         "-p",
                                         std::to_string(broker.port()),
                                         "-u",
                                         user,
                                         "-P",
                                         user + "-secret",
                                         "-i",
                                         "p1",
                                         "-V",
                                         "5",
                                         "-q",
                                         "1",
                                         "-t",
                                         topic,
                                         "-m",
                                         payload};
        if (retain) args.push_back("-r");
        return runTool(args);
    };
    auto publish = [&](const std::string& topic, const std::string& payload) {
        return publishAs("mallory", topic, payload);
    };
    size_t from = m->mark();
    // MQTT 5 tells the publisher: the broker refused it.
    EXPECT_NE(publish("halma-nuvi/p1/to/master", "M501:3:45;").find("Not authorized"),
              std::string::npos);
    // The account named like a topic gets no further: its own id is "p1/to/master", and the
    // ACL's exact shapes give it only topics the game never reads.
    EXPECT_NE(publishAs("p1/to/master", "halma-nuvi/p1/to/master", "B").find("Not authorized"),
              std::string::npos);
    EXPECT_EQ(
        publishAs("p1/to/master", "halma-nuvi/p1/to/master/status", "B").find("Not authorized"),
        std::string::npos);

    publish("halma-nuvi/mallory/to/master", "Zgarbage");
    publish("halma-nuvi/mallory/to/master", "M501:3:45;");
    c->command("send 60:1;");  // after all three
    ASSERT_TRUE(m->waitForLine("MESSAGE p1 60:1;", from));
    EXPECT_EQ(m->linesStartingWith("MESSAGE ", from), std::vector<std::string>{"MESSAGE p1 60:1;"});
    EXPECT_FALSE(m->linesStartingWith("LOG broker: dropped a malformed envelope from mallory", from)
                     .empty());
    EXPECT_FALSE(
        m->linesStartingWith("LOG broker: dropped an envelope from mallory: not in the room", from)
            .empty());
    // The broker made mallory's connection mallory, whatever id it asked for.
    EXPECT_NE(broker.log().find("as mallory"), std::string::npos);
    EXPECT_EQ(broker.log().find("as p1 (p5, c1, k60"), std::string::npos);
    // p1 is still in the room and was never taken over.
    size_t clientFrom = c->mark();
    m->command("send-to p1 510:2;");
    EXPECT_TRUE(c->waitForLine("MESSAGE SERVER 510:2;", clientFrom));
    // An envelope the broker kept (retained) is not one the game sends: a device that connects
    // later and is handed it drops it.
    publishAs("mallory", "halma-nuvi/mallory/to/p2", "Mhello;", true);
    auto late = connected("p2");
    EXPECT_TRUE(late->waitForLine("LOG broker: dropped a retained envelope from mallory"));
    EXPECT_TRUE(late->linesStartingWith("MESSAGE").empty());
}

TEST_F(BrokerPeers, OverTlsTheBrokerIsTrustedOnlyThroughTheGivenCa) {
    if (!std::filesystem::exists("/usr/bin/openssl")) {
        HALMA_SKIP_WITHOUT_PACKAGE("openssl", "/usr/bin/openssl");
    }
    ASSERT_TRUE(broker.addTlsListener()) << broker.log();
    // By address: a machine without /etc/hosts has no name for loopback.
    std::string address = "mqtts://127.0.0.1:" + std::to_string(broker.tlsPort());
    std::string trusting =
        writeBrokerProfile(broker.folder(), "tls-p1", address, "p1", "p1-secret", broker.caFile());
    PeerProcess good({"--broker", address, "--profile", trusting});
    EXPECT_TRUE(good.waitForLine("SERVICE_STARTED"));
    // Without the test's CA the system's CAs do not vouch for the broker: no connection.
    std::string plain = writeBrokerProfile(broker.folder(), "tls-p2", address, "p2", "p2-secret");
    PeerProcess doubting({"--broker", address, "--profile", plain});
    EXPECT_TRUE(doubting.waitFor(
        [](const std::string& l) { return startsWith(l, "LOG broker: cannot connect"); }));
    doubting.command("discover");
    EXPECT_TRUE(doubting.waitFor([](const std::string& l) { return startsWith(l, "NOTICE "); }));
    doubting.command("available");
    EXPECT_TRUE(doubting.waitForLine("AVAILABLE 0"));
    EXPECT_TRUE(doubting.linesStartingWith("SERVICE_STARTED").empty());
    EXPECT_FALSE(doubting
                     .linesStartingWith("LOG broker: cannot connect to " + address +
                                        ": the secure connection failed")
                     .empty());
}

}  // namespace
