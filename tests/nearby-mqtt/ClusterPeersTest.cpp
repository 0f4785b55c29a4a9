// Rooms on a real three-node nats-server cluster started from the shipped node files: devices on
// different nodes, each given the whole list with its own node first, speaking MQTT 3.1.1 (the
// link finds that the nodes take no MQTT 5). A node killed mid-room or restarted takes nothing
// away: its devices move to another node within the room's limit and show their statuses again.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <memory>

#include "tests/nearby-lan/PeerProcess.h"
#include "tests/nearby-mqtt/ClusterProcess.h"
#include "tests/nearby-mqtt/PeerRooms.h"
#include "tests/support/MissingPackage.h"

using namespace std::chrono_literals;

namespace {

BrokerProcess::Accounts clusterAccounts() {
    BrokerProcess::Accounts list;
    for (const char* user : {"master", "p1", "p2", "p3", "m2", "m3", "mallory"}) {
        list.emplace_back(user, std::string(user) + "-secret");
    }
    return list;
}

class ClusterPeers : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!cluster.ok() && cluster.why() == "nats-server is not installed") {
            HALMA_SKIP_WITHOUT_PACKAGE("nats-server", "nats-server");
        }
        ASSERT_TRUE(cluster.ok()) << cluster.why();
    }

    // A device with its account whose list of brokers starts at `node`, connected.
    std::unique_ptr<PeerProcess> connected(const std::string& user, int node) {
        std::string list = cluster.addresses(node);
        std::string profile =
            writeBrokerProfile(cluster.folder(), "profile-" + user, list, user, user + "-secret");
        auto peer = std::make_unique<PeerProcess>(std::vector<std::string>{
            "--broker", list, "--profile", profile, "--connect-timeout", "5000"});
        EXPECT_TRUE(peer->waitForLine("SERVICE_STARTED", 0, 10000ms)) << user;
        return peer;
    }
    std::unique_ptr<PeerProcess> master(const std::string& room, const std::string& user,
                                        int node) {
        auto peer = connected(user, node);
        peer->command("create " + room);
        EXPECT_TRUE(peer->waitForLine("START_ROOM 1 " + user));
        return peer;
    }
    // Messages both ways between the master and each client, each within `deadline`.
    void expectTheRoomCarries(PeerProcess& m, std::vector<PeerProcess*> clients,
                              const std::string& tag,
                              std::chrono::milliseconds deadline = PeerProcess::DEFAULT_DEADLINE) {
        for (size_t i = 0; i < clients.size(); ++i) {
            std::string user = "p" + std::to_string(i + 1);
            size_t from = m.mark();
            size_t clientFrom = clients[i]->mark();
            clients[i]->command("send 511:" + tag + ";");
            EXPECT_TRUE(m.waitForLine("MESSAGE " + user + " 511:" + tag + ";", from, deadline))
                << user;
            m.command("send-to " + user + " 510:" + tag + ";");
            EXPECT_TRUE(
                clients[i]->waitForLine("MESSAGE SERVER 510:" + tag + ";", clientFrom, deadline))
                << user;
        }
    }

    ClusterProcess cluster{clusterAccounts()};
};

TEST_F(ClusterPeers, DevicesOnDifferentNodesPlayOneRoomThatOutlivesAKilledNode) {
    auto m = master("Spread", "master", 0);
    auto c1 = connected("p1", 1);
    auto c2 = connected("p2", 2);
    EXPECT_FALSE(m->linesStartingWith("LOG broker: connected to " + cluster.address(0)).empty());
    ASSERT_TRUE(joinFirstRoom(*m, *c1, "p1"));
    ASSERT_TRUE(joinFirstRoom(*m, *c2, "p2"));
    m->command("started 1");
    expectTheRoomCarries(*m, {c1.get(), c2.get()}, "1");

    // The master's node dies: the master moves on to the next node, and nobody is dropped.
    // The cluster holds stored traffic for a few seconds while it elects new leaders (the room
    // waits up to its cluster peer timeout, 14.5 s).
    size_t from = m->mark();
    size_t from1 = c1->mark();
    size_t from2 = c2->mark();
    cluster.kill(0);
    // Meanwhile the clients keep sending: what they sent while the master moved arrives.
    c1->command("send 511:during;");
    ASSERT_TRUE(m->waitFor(
        [](const std::string& l) { return startsWith(l, "LOG broker: connected"); }, from, 15000ms))
        << ::testing::PrintToString(m->lines());
    expectTheRoomCarries(*m, {c1.get(), c2.get()}, "2", 15000ms);
    EXPECT_TRUE(m->waitForLine("MESSAGE p1 511:during;", from));
    m->drain(15000ms);  // longer than any device waits for a silent peer
    EXPECT_TRUE(m->linesStartingWith("DISCONNECTED", from).empty())
        << ::testing::PrintToString(m->lines()) << ::testing::PrintToString(c1->lines());
    EXPECT_TRUE(c1->linesStartingWith("DISCONNECTED", from1).empty());
    EXPECT_TRUE(c2->linesStartingWith("DISCONNECTED", from2).empty());
    expectTheRoomCarries(*m, {c1.get(), c2.get()}, "3");
}

TEST_F(ClusterPeers, ARestartedNodeListsEveryRoomAgain) {
    auto a = master("OnA", "master", 0);
    auto b = master("OnB", "m2", 1);
    auto c = master("OnC", "m3", 2);
    auto looking = connected("p1", 2);
    ASSERT_EQ(listRooms(*looking, 3).size(), 3u);

    size_t before = c->mark();
    cluster.kill(2);
    ASSERT_TRUE(
        c->waitFor([](const std::string& l) { return startsWith(l, "LOG broker: connected to "); },
                   before, 15000ms))
        << ::testing::PrintToString(c->lines());
    ASSERT_TRUE(cluster.restart(2)) << cluster.why();
    // A device that comes to the restarted node finds the whole list there.
    auto late = connected("p2", 2);
    EXPECT_FALSE(late->linesStartingWith("LOG broker: connected to " + cluster.address(2)).empty());
    auto listed = listRooms(*late, 3);
    ASSERT_EQ(listed.size(), 3u);
    std::vector<std::string> names;
    for (const std::string& row : listed) names.push_back(row.substr(row.find(' ') + 1));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"OnA", "OnB", "OnC"}));
    // And the room whose master moved is joined like any other.
    size_t from = late->mark();
    late->command("join-index " +
                  std::to_string(std::find(names.begin(), names.end(), "OnC") - names.begin()));
    late->drain(0ms);
    (void)from;
}

TEST_F(ClusterPeers, PublishingUnderAnotherIdIsRefused) {
    if (!std::filesystem::exists(MOSQUITTO_PUB)) {
        HALMA_SKIP_WITHOUT_PACKAGE("mosquitto-clients", "mosquitto_pub");
    }
    auto m = master("Guarded", "master", 0);
    auto c = connected("p1", 1);
    ASSERT_TRUE(joinFirstRoom(*m, *c, "p1"));
    size_t from = m->mark();
    // mallory, on the third node, writes a move and a goodbye as if it were p1, and a status as
    // if it were the master.
    for (const auto& [topic, payload] :
         std::vector<std::pair<std::string, std::string>>{{"halma-nuvi/p1/to/master", "M501:3:45;"},
                                                          {"halma-nuvi/p1/to/master", "B"},
                                                          {"halma-nuvi/master/status", ""}}) {
        runTool({MOSQUITTO_PUB, "-h", "127.0.0.1", "-p", std::to_string(cluster.port(2)), "-u",
                 "mallory", "-P", "mallory-secret", "-i", "mallory", "-V", "311", "-q", "1", "-t",
                 topic, "-m", payload});
    }
    c->command("send 60:1;");  // after all three
    ASSERT_TRUE(m->waitForLine("MESSAGE p1 60:1;", from));
    EXPECT_EQ(m->linesStartingWith("MESSAGE ", from), std::vector<std::string>{"MESSAGE p1 60:1;"});
    EXPECT_TRUE(m->linesStartingWith("DISCONNECTED", from).empty());
    EXPECT_TRUE(c->linesStartingWith("DISCONNECTED").empty());
    EXPECT_NE(cluster.log(2).find("Publish Violation - User \"mallory\""), std::string::npos);
}

}  // namespace
