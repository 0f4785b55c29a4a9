// One process, real loopback sockets: the component's service state, delivery on the polling
// thread only, and what it does with foreign datagrams and broken streams.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "desktop/nearby/DiscoveryDatagram.h"
#include "desktop/nearby/StreamFrame.h"
#include "tests/nearby-lan/LoopbackSocket.h"
#include "tests/nearby-lan/RecordingEvents.h"

using namespace desktop;
using namespace std::chrono_literals;

namespace {

// The finder, the probes, the good advert and the hand-made hellos below all use this id, so a
// difference in service can only come from a case that sets one.
const std::string SERVICE = "svc.test";

// A component wired to its recorder and service id but not yet connected, so that each test
// decides when, or whether, the service starts.
struct Device {
    explicit Device(NearbySettings settings) : component(std::move(settings)) {
        component.setEvents(&events);
        component.setAppId(SERVICE);
    }
    NearbyComponent component;
    RecordingEvents events;
};

}  // namespace

TEST(NearbyComponent, ServiceStateAndCallbacksOnlyFromPoll) {
    // With no port given, the probes go to loopback port 9, where no test room answers.
    Device device(loopbackSettings());
    EXPECT_FALSE(device.component.isGoogleApiClientAvailable());
    // Without the service nothing starts, and each request still gets its answer.
    device.component.createRoom("room");
    std::this_thread::sleep_for(50ms);
    // Nothing has called poll() yet. The pause before this check gives a callback from another
    // thread time to show, where an immediate check could pass by luck.
    EXPECT_TRUE(device.events.lines.empty()) << "a callback arrived outside poll()";
    ASSERT_TRUE(pollUntil({&device.component}, [&] { return device.events.has("START_ROOM 0"); }));
    device.component.startRoomDiscovery();
    ASSERT_TRUE(pollUntil({&device.component}, [&] { return device.events.has("DISCOVERY 0"); }));
    device.component.joinRoom("0123456789abcdef");
    ASSERT_TRUE(pollUntil({&device.component}, [&] { return device.events.has("CONNECTING 0"); }));
    // Comparing the whole list shows that each request was answered once, in order, with nothing
    // in between.
    EXPECT_EQ(device.events.lines,
              (std::vector<std::string>{"START_ROOM 0", "DISCOVERY 0", "CONNECTING 0"}));

    device.events.lines.clear();
    device.component.connectGoogleApiClient();
    // Availability turns true within the connect call itself, while SERVICE_STARTED still has to
    // wait for a poll().
    EXPECT_TRUE(device.component.isGoogleApiClientAvailable());
    ASSERT_TRUE(
        pollUntil({&device.component}, [&] { return device.events.has("SERVICE_STARTED"); }));
    // No poll() runs between the two calls, so the refusal of the bad name is still undelivered
    // when the second request replaces it.
    device.component.createRoom("bad\nname");
    device.component.createRoom("room");
    // The two lines are SERVICE_STARTED and one START_ROOM. A stray "START_ROOM 0" delivered as
    // well would make three or end up last, and either fails the test.
    ASSERT_TRUE(pollUntil({&device.component}, [&] { return device.events.lines.size() == 2; }));
    // The first request's answer belongs to a session the second one replaced.
    EXPECT_EQ(device.events.lines.back(), "START_ROOM 1");
    EXPECT_NE(device.component.roomTcpPort(), 0);
    device.component.disconnectGoogleApiClient();
    EXPECT_FALSE(device.component.isGoogleApiClientAvailable());
}

TEST(NearbyComponent, ForeignAndMalformedAdvertsAreNotListed) {
    LoopbackSocket fakeMaster(SOCK_DGRAM);
    uint16_t port = fakeMaster.bindLoopback();
    LoopbackSocket fakeRoom(SOCK_STREAM);  // a room is listed once its TCP port takes a connection
    // The kernel completes connections to a listening socket by itself, so the fake room never has
    // to accept.
    uint16_t roomPort = fakeRoom.listenLoopback();
    Device finder(loopbackSettings(port));
    finder.component.connectGoogleApiClient();
    finder.component.startRoomDiscovery();

    // Answer the first probe with one good advert among foreign and broken ones.
    char buffer[1024];
    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    pollfd wait{fakeMaster.fd, POLLIN, 0};
    // The deadline keeps recvfrom from blocking forever. The probe has to arrive without
    // finder.component.poll() being called, as this thread is waiting here.
    ASSERT_EQ(::poll(&wait, 1, 3000), 1);
    ssize_t got = ::recvfrom(fakeMaster.fd, buffer, sizeof buffer, 0,
                             reinterpret_cast<sockaddr*>(&from), &fromLength);
    ParsedDatagram probe = parseDatagram(std::string_view(buffer, static_cast<size_t>(got)));
    ASSERT_EQ(probe.kind, DatagramKind::PROBE);
    EXPECT_EQ(probe.serviceId, SERVICE);
    // Each advert has its own id, so the id listed at the end tells which one got through.
    std::string foreign = encodeAdvert({"other.service", "1111111111111111", roomPort, "foreign"});
    std::string otherVersion = encodeAdvert({SERVICE, "2222222222222222", roomPort, "v2"});
    // Only the version between the two newlines changes. If the layout ever lost that line, find
    // would give npos and replace would throw, so the case cannot quietly turn into a valid
    // advert.
    otherVersion.replace(otherVersion.find("\n1\n"), 3, "\n2\n");
    std::string good = encodeAdvert({SERVICE, "3333333333333333", roomPort, "good"});
    // The good advert goes last, after the ones to be ignored, and twice, so that a repeat must
    // not add a second room.
    for (const std::string& datagram :
         {foreign, otherVersion, std::string("garbage"), good, good}) {
        ::sendto(fakeMaster.fd, datagram.data(), datagram.size(), 0,
                 reinterpret_cast<sockaddr*>(&from), fromLength);
    }
    // Waits for any room, not exactly one, and then leaves time for a wrongly accepted one to
    // appear before counting.
    ASSERT_TRUE(
        pollUntil({&finder.component}, [&] { return finder.component.getRoomCount() > 0; }));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(finder.component.getRoomCount(), 1);
    EXPECT_EQ(finder.component.getRoomIdByIndex(0), "3333333333333333");
    EXPECT_EQ(finder.component.getRoomNameByIndex(0), "good");
    // An index past the end or below zero answers an empty string.
    EXPECT_EQ(finder.component.getRoomNameByIndex(1), "");
    EXPECT_EQ(finder.component.getRoomIdByIndex(-1), "");
}

TEST(NearbyComponent, AStreamThatDoesNotFrameDropsOnlyThatConnection) {
    Device master(loopbackSettings());
    master.component.connectGoogleApiClient();
    master.component.createRoom("room");
    ASSERT_TRUE(pollUntil({&master.component}, [&] { return master.events.has("START_ROOM 1"); }));
    uint16_t tcpPort = master.component.roomTcpPort();

    struct Case {
        const char* what;
        std::string afterHello;
    };
    // A frame is a four-byte big-endian length, which counts the type byte, then the type and the
    // payload. Here 0x1002 is 4098: one type byte and 4097 bytes of text, one over the limit. The
    // explicit 5 keeps the zero bytes, at which a plain C string would end.
    std::string overLong = std::string("\x00\x00\x10\x02\x04", 5) + std::string(4097, 'x');
    for (const Case& c :
         {Case{"message over 4 KiB", overLong},
          Case{"unknown frame type", std::string("\x00\x00\x00\x01\x09", 5)},
          Case{"second hello", encodeFrame(FrameType::HELLO, encodeHello(SERVICE))}}) {
        // Every case expects the same "DISCONNECTED 1", so a line left from the case before would
        // satisfy the wait too early. The index stays 1 because each lost connection leaves the
        // room empty again.
        master.events.lines.clear();
        LoopbackSocket raw(SOCK_STREAM);
        ASSERT_TRUE(raw.connectLoopback(tcpPort));
        ASSERT_TRUE(raw.sendAll(encodeFrame(FrameType::HELLO, encodeHello(SERVICE))));
        // Unlike the garbage connection further down, this one has said hello and sent a message
        // before it breaks, so the game is told of its loss.
        ASSERT_TRUE(raw.sendAll(encodeFrame(FrameType::MESSAGE, "10:1:raw;")));
        ASSERT_TRUE(raw.sendAll(c.afterHello));
        EXPECT_TRUE(raw.closedByPeer(2000ms)) << c.what;
        ASSERT_TRUE(pollUntil({&master.component}, [&] {
            return master.events.has("DISCONNECTED 1");
        })) << c.what;
    }

    // Garbage before any hello is closed without troubling the game; the room still works.
    master.events.lines.clear();
    LoopbackSocket garbage(SOCK_STREAM);
    ASSERT_TRUE(garbage.connectLoopback(tcpPort));
    // Read as a frame length, "GET " is 0x47455420, over a billion bytes.
    ASSERT_TRUE(garbage.sendAll("GET / HTTP/1.0\r\n\r\n"));
    EXPECT_TRUE(garbage.closedByPeer(2000ms));
    LoopbackSocket late(SOCK_STREAM);
    ASSERT_TRUE(late.connectLoopback(tcpPort));
    // Both frames go out in one write, so the master must split them itself.
    ASSERT_TRUE(late.sendAll(encodeFrame(FrameType::HELLO, encodeHello(SERVICE)) +
                             encodeFrame(FrameType::MESSAGE, "hi")));
    ASSERT_TRUE(pollUntil({&master.component}, [&] {
        return !master.events.lines.empty() &&
               master.events.lines.back().rfind("MESSAGE client-", 0) == 0;
    }));
    // Checks every line, since a loss reported for the garbage connection could stand before the
    // late guest's message.
    for (const std::string& line : master.events.lines)
        EXPECT_NE(line.rfind("DISCONNECTED", 0), 0u);
}

// The room master's TCP port is one a firewall can be opened for: the discovery port + 1 by
// default (another free port, said in the log, when that is taken), or the one set, which must
// be free.
TEST(NearbyComponent, TheRoomsTcpPortIsTheDiscoveryPortPlusOneOrTheOneSet) {
    // A discovery port whose next port is free for TCP too.
    uint16_t discovery = 0;
    for (int attempt = 0; attempt < 50 && discovery == 0; ++attempt) {
        // Both sockets close at the end of each attempt, which frees the pair again for the rooms
        // created below.
        LoopbackSocket udp(SOCK_DGRAM), tcp(SOCK_STREAM);
        const uint16_t port = udp.bindLoopback();
        // Port 65535 has no next port, and 0 means the bind failed.
        if (port == 0 || port == UINT16_MAX) continue;
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(static_cast<uint16_t>(port + 1));
        at.sin_addr.s_addr = htonl(INADDR_ANY);
        if (bind(tcp.fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0) discovery = port;
    }
    ASSERT_NE(discovery, 0);
    const uint16_t next = static_cast<uint16_t>(discovery + 1);

    // create: the room's answer and its TCP port; the component is stopped after.
    auto create = [&](NearbySettings settings, std::vector<std::string>* logs = nullptr) {
        Device device(std::move(settings));
        device.component.connectGoogleApiClient();
        // EXPECT, because a fatal ASSERT returns without a value and would not compile in a lambda
        // that returns one.
        EXPECT_TRUE(
            pollUntil({&device.component}, [&] { return device.events.has("SERVICE_STARTED"); }));
        device.component.createRoom("room");
        EXPECT_TRUE(pollUntil({&device.component}, [&] {
            // Either answer ends the wait, so a refused room is seen at once and not only on the
            // deadline.
            return device.events.has("START_ROOM 1") || device.events.has("START_ROOM 0");
        }));
        if (logs) *logs = device.events.logs;
        return std::make_pair(device.events.has("START_ROOM 1"), device.component.roomTcpPort());
    };

    EXPECT_EQ(create(loopbackSettings(discovery)), std::make_pair(true, next));
    NearbySettings chosen = loopbackSettings(discovery);
    chosen.roomPort = next;
    EXPECT_EQ(create(chosen), std::make_pair(true, next));

    LoopbackSocket holder(SOCK_STREAM);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(next);
    at.sin_addr.s_addr = htonl(INADDR_ANY);
    ASSERT_EQ(bind(holder.fd, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    // Listening matters as well as binding: Linux can let two sockets with SO_REUSEADDR share a
    // port as long as neither listens.
    ASSERT_EQ(listen(holder.fd, 1), 0);
    std::vector<std::string> logs;
    // The same settings gave the next port above; with the holder in place the room must still
    // start, on another port.
    const auto fallback = create(loopbackSettings(discovery), &logs);
    EXPECT_TRUE(fallback.first);
    EXPECT_NE(fallback.second, next);
    EXPECT_NE(fallback.second, 0);
    const std::string note = "TCP port " + std::to_string(next) + " is taken";
    EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [&](const std::string& line) {
        return line.find(note) != line.npos;
    })) << ::testing::PrintToString(logs);
    // A port the player named is that port or no room.
    EXPECT_FALSE(create(chosen).first);
}
