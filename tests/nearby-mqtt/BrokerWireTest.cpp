// What the broker component reads from the broker is untrusted: each row is a payload or topic
// and what it must parse as. And the bounded room list, and the broker address of the command
// line.
#include <gtest/gtest.h>

#include "desktop/nearby-mqtt/BrokerOptions.h"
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

TEST(BrokerWire, TheRoomListKeepsTheNewestRoomsInStablePlaces) {
    RoomDirectory directory(3);
    directory.start("svc");
    auto open = [](uint64_t created, const std::string& name) {
        return parseStatus(
            encodeRoomStatus("svc", "000000000000000" + name.substr(0, 1), created, name));
    };
    // The retained burst: five rooms, one of another service, one withdrawn again.
    directory.note("a", open(10, "1-oldest"));
    directory.note("b", open(50, "2-newest"));
    directory.note("c", open(30, "3-middle"));
    directory.note("c", parseStatus(""));
    directory.note("d", open(20, "4-older"));
    directory.note("e", parseStatus(encodeRoomStatus("other", ROOM, 99, "elsewhere")));
    directory.note("g", open(5, "6-oldest-of-all"));  // not among the newest three
    EXPECT_EQ(directory.count(), 0u);                 // nothing is listed before the burst is over
    directory.finishBurst();
    ASSERT_EQ(directory.count(), 3u);
    EXPECT_EQ(directory.at(0)->name, "2-newest");
    EXPECT_EQ(directory.at(1)->name, "4-older");
    EXPECT_EQ(directory.at(2)->name, "1-oldest");
    // Later: a listed room that starts keeps its place but cannot be joined; the list is full.
    directory.note("d", parseStatus(encodePlayingStatus("0000000000000004")));
    directory.note("f", open(60, "5-late"));
    ASSERT_EQ(directory.count(), 3u);
    EXPECT_FALSE(directory.at(1)->open);
    EXPECT_EQ(directory.find("0000000000000005"), nullptr);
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

}  // namespace
