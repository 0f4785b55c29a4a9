// What the broker component reads from the broker is untrusted: each row is a payload or topic
// and what it must parse as. And the bounded room list, and the broker address of the command
// line.
#include <gtest/gtest.h>

#include "desktop/nearby-mqtt/BrokerOptions.h"
#include "desktop/nearby-mqtt/BrokerRotation.h"
#include "desktop/nearby-mqtt/BrokerWire.h"
#include "desktop/nearby-mqtt/RoomDirectory.h"

namespace {

using namespace desktop;
using SK = DeviceStatus::Kind;
using EK = Envelope::Kind;

const std::string ROOM = "0123456789abcdef";

TEST(BrokerWire, StatusesParseOnlyWhenEveryFieldIsWellFormed) {
    struct Case {
        std::string payload;
        SK kind;
    } cases[] = {
        {"", SK::GONE},  // withdrawn, or the last will
        {encodeRoomStatus("svc", ROOM, 1700000000000, "Kamar Dewi"), SK::ROOM},
        {encodePlayingStatus(ROOM), SK::PLAYING},
        {encodeClientStatus("master", ROOM), SK::CLIENT},
        {"ROOM\n2\nsvc\n" + ROOM + "\n1\nname", SK::INVALID},    // another version
        {"ROOM\n1\nsvc\n0123\n1\nname", SK::INVALID},            // short room id
        {"ROOM\n1\nsvc\n" + ROOM + "\n-1\nname", SK::INVALID},   // no number
        {"ROOM\n1\nsvc\n" + ROOM + "\n1\nna\nme", SK::INVALID},  // a field too many
        {"ROOM\n1\nsvc\n" + ROOM + "\n1\n", SK::INVALID},        // empty name
        {"ROOM\n1\nsvc\n" + ROOM + "\n1\n" + std::string(65, 'x'), SK::INVALID},  // long name
        {"CLIENT\n1\nma/ster\n" + ROOM, SK::INVALID},                  // id with a separator
        {"PLAYING\n1\n" + ROOM + std::string(600, ' '), SK::INVALID},  // oversized
        {"HELLO", SK::INVALID},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseStatus(c.payload).kind, c.kind) << c.payload.substr(0, 60);
    }
    DeviceStatus room = parseStatus(encodeRoomStatus("svc", ROOM, 42, "Kamar Dewi"));
    EXPECT_EQ(room.serviceId, "svc");
    EXPECT_EQ(room.createdMs, 42u);
    EXPECT_EQ(room.name, "Kamar Dewi");
}

TEST(BrokerWire, EnvelopesParseOnlyWhenWellFormedAndAtMostOneMessageLong) {
    struct Case {
        std::string payload;
        EK kind;
    } cases[] = {
        {encodeHello("svc", ROOM), EK::HELLO},
        {encodeWelcome(ROOM), EK::WELCOME},
        {encodeRefuse("room full"), EK::REFUSE},
        {encodeMessage("501:3:45;"), EK::MESSAGE},
        {encodeMessage(std::string(4096, 'a')), EK::MESSAGE},
        {encodeMessage(std::string(4097, 'a')), EK::INVALID},  // over the LAN's cap
        {encodeBye(), EK::BYE},
        {encodePing(), EK::PING},
        {encodeMark("m0123"), EK::MARK},
        {"", EK::INVALID},
        {"Bx", EK::INVALID},
        {"H2\nsvc\n" + ROOM, EK::INVALID},
        {"Wnot-a-room-id", EK::INVALID},
        {"R" + std::string(65, 'r'), EK::INVALID},
        {"Rbad\nreason", EK::INVALID},
        {"Zgarbage", EK::INVALID},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseEnvelope(c.payload).kind, c.kind) << c.payload.substr(0, 60);
    }
    EXPECT_EQ(parseEnvelope(encodeMessage("10:1:dewi;")).text, "10:1:dewi;");
}

TEST(BrokerWire, TopicsNameTheirWriterAndNothingElseParses) {
    BrokerTopics topics("halma-nuvi");
    auto status = topics.parse(topics.status("p1"));
    EXPECT_EQ(status.kind, BrokerTopics::Parsed::Kind::STATUS);
    EXPECT_EQ(status.from, "p1");
    auto inbox = topics.parse(topics.inbox("p1", "master"));
    EXPECT_EQ(inbox.kind, BrokerTopics::Parsed::Kind::INBOX);
    EXPECT_EQ(inbox.from, "p1");
    EXPECT_EQ(inbox.to, "master");
    for (const char* bad :
         {"halma-nuvi/p1", "halma-nuvi/p1/other", "halma-nuvix/p1/status", "other/p1/status",
          "halma-nuvi/p+1/status", "halma-nuvi/p1/to/a/b", "halma-nuvi//status"}) {
        EXPECT_EQ(topics.parse(bad).kind, BrokerTopics::Parsed::Kind::INVALID) << bad;
    }
    EXPECT_TRUE(isValidTopicPrefix("games/halma-nuvi"));
    for (const char* bad : {"", "/a", "a/", "a//b", "a/+", "#", "$SYS", "a b"}) {
        EXPECT_FALSE(isValidTopicPrefix(bad)) << bad;
    }
}

// Newest is when this device first saw a room, whatever its status claims.
TEST(BrokerWire, TheRoomListKeepsTheRoomsSeenLastInStablePlaces) {
    RoomDirectory directory(3);
    directory.start("svc");
    auto open = [](uint64_t created, const std::string& name) {
        return parseStatus(
            encodeRoomStatus("svc", "000000000000000" + name.substr(0, 1), created, name));
    };
    // The retained burst: a room that claims the far future, then five more, one of another
    // service and one withdrawn again.
    directory.note("z", open(99999999999999, "9-claims-the-future"));
    directory.note("a", open(10, "1-first"));
    directory.note("b", open(50, "2-second"));
    directory.note("c", open(30, "3-withdrawn"));
    directory.note("c", parseStatus(""));
    directory.note("d", open(20, "4-third"));
    directory.note("e", parseStatus(encodeRoomStatus("other", ROOM, 99, "elsewhere")));
    directory.note("g", open(5, "6-last"));
    EXPECT_EQ(directory.count(), 0u);  // nothing is listed before the burst is over
    directory.finishBurst();
    ASSERT_EQ(directory.count(), 3u);
    EXPECT_EQ(directory.at(0)->name, "6-last");
    EXPECT_EQ(directory.at(1)->name, "4-third");
    EXPECT_EQ(directory.at(2)->name, "2-second");
    // Later: a listed room that starts keeps its place but cannot be joined; the list is full.
    directory.note("d", parseStatus(encodePlayingStatus("0000000000000004")));
    directory.note("f", open(60, "5-late"));
    ASSERT_EQ(directory.count(), 3u);
    EXPECT_FALSE(directory.at(1)->open);
    EXPECT_EQ(directory.find("0000000000000005"), nullptr);

    // The next search: a broker that sends the rooms in another order changes nothing of what
    // this device saw before; the one it never saw is the newest.
    directory.start("svc");
    directory.note("h", open(1, "7-new"));
    directory.note("g", open(5, "6-last"));
    directory.note("z", open(99999999999999, "9-claims-the-future"));
    directory.note("b", open(50, "2-second"));
    directory.finishBurst();
    ASSERT_EQ(directory.count(), 3u);
    EXPECT_EQ(directory.at(0)->name, "7-new");
    EXPECT_EQ(directory.at(1)->name, "6-last");
    EXPECT_EQ(directory.at(2)->name, "2-second");
}

TEST(BrokerOptions, BrokerAddressesFromTheCommandLine) {
    struct Case {
        const char* text;
        bool ok;
        bool tls;
        const char* host;
        uint16_t port;
    } cases[] = {
        {"mqtt://127.0.0.1", true, false, "127.0.0.1", 1883},
        {"mqtt://broker.example.com:1884", true, false, "broker.example.com", 1884},
        {"mqtts://broker.example.com", true, true, "broker.example.com", 8883},
        {"mqtts://broker.example.com:443/", true, true, "broker.example.com", 443},
        {"mqtt://user:secret@host", false, false, "", 0},  // credentials only from the settings
        {"mqtt://host:0", false, false, "", 0},
        {"mqtt://host:65536", false, false, "", 0},
        {"mqtt://", false, false, "", 0},
        {"mqtt://-host", false, false, "", 0},
        {"http://host", false, false, "", 0},
        {"host:1883", false, false, "", 0},
    };
    for (const Case& c : cases) {
        BrokerAddress address;
        std::string error;
        ASSERT_EQ(parseBrokerAddress(c.text, address, error), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            EXPECT_EQ(error.find("secret"), std::string::npos) << error;
            continue;
        }
        EXPECT_EQ(address.tls, c.tls) << c.text;
        EXPECT_EQ(address.host, c.host) << c.text;
        EXPECT_EQ(address.port, c.port) << c.text;
    }
}

TEST(BrokerOptions, AListOfBrokersIsAllPlainOrAllTls) {
    BrokerList brokers;
    std::string error;
    ASSERT_TRUE(parseBrokerList("mqtt://a:1883,mqtt://b:1884,mqtt://c", brokers, error)) << error;
    EXPECT_EQ(brokerListText(brokers), "mqtt://a:1883,mqtt://b:1884,mqtt://c:1883");
    for (const char* bad : {"mqtt://a,mqtts://b", "mqtt://a,", ",mqtt://a", "mqtt://a,,mqtt://b",
                            "mqtt://a,mqtt://u:p@b"}) {
        EXPECT_FALSE(parseBrokerList(bad, brokers, error)) << bad;
        EXPECT_EQ(error.find(":p@"), std::string::npos) << error;
    }
    std::string seventeen = "mqtt://a";
    for (int i = 0; i < 16; ++i) seventeen += ",mqtt://a";
    EXPECT_FALSE(parseBrokerList(seventeen, brokers, error));
}

// The link's policy: a lost node is followed at once by the next; a failed round waits, longer
// each time; a broker that takes no MQTT 5 is spoken to in 3.1.1 from then on.
TEST(BrokerRotation, TheNextNodeAtOnceAndAPauseOnlyAfterAWholeRound) {
    using namespace std::chrono_literals;
    BrokerList nodes;
    std::string error;
    ASSERT_TRUE(parseBrokerList("mqtt://a,mqtt://b,mqtt://c", nodes, error));
    BrokerRotation rotation(nodes, MqttVersion::AUTO);
    EXPECT_EQ(rotation.current().host, "a");
    EXPECT_EQ(rotation.version(), MqttVersion::V5);
    EXPECT_TRUE(rotation.refusedVersion());  // a takes no 5: again at once, in 3.1.1
    EXPECT_EQ(rotation.version(), MqttVersion::V311);
    rotation.accepted();
    EXPECT_EQ(rotation.lost(), 0ms);
    EXPECT_EQ(rotation.current().host, "b");
    EXPECT_EQ(rotation.version(), MqttVersion::V5);
    EXPECT_EQ(rotation.failed(), 0ms);  // b down: c at once
    EXPECT_EQ(rotation.current().host, "c");
    EXPECT_EQ(rotation.failed(), 0ms);  // c down: a at once
    EXPECT_EQ(rotation.current().host, "a");
    EXPECT_EQ(rotation.version(), MqttVersion::V311);  // remembered
    EXPECT_EQ(rotation.failed(), 1000ms);              // a whole round failed
    EXPECT_EQ(rotation.failed(), 0ms);
    EXPECT_EQ(rotation.failed(), 0ms);
    EXPECT_EQ(rotation.failed(), 2000ms);
    for (int i = 0; i < 11; ++i) rotation.failed();  // 4 s, 8 s, then 10 s at most
    EXPECT_EQ(rotation.failed(), 10000ms);
    rotation.accepted();
    EXPECT_EQ(rotation.failed(), 0ms);

    BrokerRotation fixed(nodes, MqttVersion::V5);
    EXPECT_FALSE(fixed.refusedVersion());  // told to speak 5: no other version
    EXPECT_EQ(fixed.version(), MqttVersion::V5);
    BrokerRotation one({nodes[0]}, MqttVersion::V311);
    EXPECT_EQ(one.lost(), 0ms);
    EXPECT_EQ(one.failed(), 1000ms);
}

}  // namespace
