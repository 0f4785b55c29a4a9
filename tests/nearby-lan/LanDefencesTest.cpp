// One process, real loopback sockets: what the component does against devices that forge
// adverts, reflect probes, exhaust file descriptors or hold a place without playing.
#include <dirent.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "desktop/nearby/DiscoveryDatagram.h"
#include "desktop/nearby/RoomFinder.h"
#include "tests/nearby-lan/LanRoom.h"
#include "tests/nearby-lan/LoopbackSocket.h"
#include "tests/nearby-lan/RecordingEvents.h"

using namespace desktop;
using namespace std::chrono_literals;

namespace {

const std::string SERVICE = "svc.test";

struct Device {
    explicit Device(NearbySettings settings) : component(std::move(settings)) {
        component.setEvents(&events);
        component.setAppId(SERVICE);
        component.connectGoogleApiClient();
    }
    // Opens a room; false when it did not open.
    bool createRoom() {
        component.createRoom("room");
        return pollUntil({&component}, [&] { return events.has("START_ROOM 1"); });
    }
    size_t logsContaining(const std::string& text) const {
        return static_cast<size_t>(std::count_if(
            events.logs.begin(), events.logs.end(),
            [&](const std::string& line) { return line.find(text) != std::string::npos; }));
    }
    NearbyComponent component;
    RecordingEvents events;
};

// The datagram `socket` receives within `wait`, or nothing.
std::optional<std::string> receiveDatagram(LoopbackSocket& socket, sockaddr_in* from,
                                           std::chrono::milliseconds wait) {
    pollfd ready{socket.fd, POLLIN, 0};
    if (::poll(&ready, 1, static_cast<int>(wait.count())) != 1) return std::nullopt;
    char buffer[2048];
    socklen_t length = sizeof *from;
    ssize_t got =
        ::recvfrom(socket.fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(from), &length);
    if (got < 0) return std::nullopt;
    return std::string(buffer, static_cast<size_t>(got));
}

void sendDatagram(LoopbackSocket& socket, const std::string& bytes, const sockaddr_in& to) {
    ::sendto(socket.fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to),
             sizeof to);
}

sockaddr_in loopbackPort(uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

}  // namespace

// A device answers every probe with 64 forged adverts from its own address: some for TCP ports
// that take no connection, some for a port it listens on. The real room is still listed, none of
// the unreachable ones are, and the forger lists no more than its share.
TEST(LanDefences, ForgedAdvertsDoNotHideTheRealRoom) {
    Device master(loopbackSettings());
    ASSERT_TRUE(master.createRoom());
    LoopbackSocket forger(SOCK_DGRAM);
    uint16_t forgerPort = forger.bindTo("127.0.0.2");
    LoopbackSocket forgerRooms(SOCK_STREAM);
    uint16_t listening = forgerRooms.listenLoopback("127.0.0.2");
    LoopbackSocket closed(SOCK_STREAM);
    uint16_t notListening = closed.bindTo("127.0.0.2");  // bound, never listening: refuses

    NearbySettings settings = loopbackSettings();
    settings.targets = {{"127.0.0.1", master.component.roomDiscoveryPort()},
                        {"127.0.0.2", forgerPort}};
    Device finder(settings);
    finder.component.startRoomDiscovery();
    auto until = std::chrono::steady_clock::now() + 1500ms;
    int answered = 0;
    while (std::chrono::steady_clock::now() < until) {
        finder.component.poll();
        sockaddr_in prober{};
        if (!receiveDatagram(forger, &prober, 10ms)) continue;
        ++answered;
        for (int i = 0; i < 64; ++i) {
            char id[17];
            std::snprintf(id, sizeof id, "%016x", answered * 100 + i);
            sendDatagram(forger,
                         encodeAdvert({SERVICE, id, i % 2 ? listening : notListening,
                                       "fake " + std::to_string(i)}),
                         prober);
        }
    }
    ASSERT_GT(answered, 0);
    int count = finder.component.getRoomCount();
    int fakes = 0;
    bool realListed = false;
    for (int i = 0; i < count; ++i) {
        std::string name = finder.component.getRoomNameByIndex(i);
        if (name == "room") realListed = true;
        if (name.rfind("fake ", 0) == 0) {
            ++fakes;
            EXPECT_EQ(std::atoi(name.c_str() + 5) % 2, 1) << name << " takes no connection";
        }
    }
    EXPECT_TRUE(realListed);
    EXPECT_GE(fakes, 1);  // a room that takes connections is listed
    EXPECT_LE(fakes, static_cast<int>(MAX_ROOMS_PER_ADDRESS));
}

// A crowd: 16 loopback addresses each advertise 4 rooms whose ports take connections, 64 in all,
// answering every probe that reaches one of them; the real room opens only once they have had a
// second to fill the list. The real room, which this device probed itself, is still listed, and
// the rooms of addresses it never asked take no more than their share.
TEST(LanDefences, ACrowdOfAdvertsDoesNotHideARoomThisDeviceAskedFor) {
    constexpr int ADDRESSES = 16;
    constexpr int ROOMS_EACH = 4;
    std::vector<std::unique_ptr<LoopbackSocket>> senders;
    std::vector<std::unique_ptr<LoopbackSocket>> listeners;
    std::vector<uint16_t> ports;
    for (int a = 0; a < ADDRESSES; ++a) {
        const std::string address = "127.0.0." + std::to_string(2 + a);
        senders.push_back(std::make_unique<LoopbackSocket>(SOCK_DGRAM));
        senders.back()->bindTo(address.c_str());
        listeners.push_back(std::make_unique<LoopbackSocket>(SOCK_STREAM));
        ports.push_back(listeners.back()->listenLoopback(address.c_str()));
    }
    LoopbackSocket ear(SOCK_DGRAM);  // the crowd hears this device's probes here
    const uint16_t earPort = ear.bindTo("127.0.0.2");

    const uint16_t discoveryPort = freeUdpPort();
    NearbySettings settings = loopbackSettings(discoveryPort);
    settings.targets.push_back({"127.0.0.2", earPort});
    Device finder(settings);
    finder.component.startRoomDiscovery();
    auto answerProbes = [&](std::chrono::milliseconds during) {
        auto until = std::chrono::steady_clock::now() + during;
        while (std::chrono::steady_clock::now() < until) {
            finder.component.poll();
            sockaddr_in prober{};
            if (!receiveDatagram(ear, &prober, 10ms)) continue;
            for (int a = 0; a < ADDRESSES; ++a) {
                for (int r = 0; r < ROOMS_EACH; ++r) {
                    char id[17];
                    std::snprintf(id, sizeof id, "%016x", 0x1000 + a * ROOMS_EACH + r);
                    sendDatagram(
                        *senders[a],
                        encodeAdvert({SERVICE, id, ports[a], "crowd " + std::to_string(a)}),
                        prober);
                }
            }
        }
    };
    answerProbes(1000ms);
    EXPECT_GE(finder.component.getRoomCount(), static_cast<int>(MAX_UNVOUCHED_ROOMS));

    Device master(loopbackSettings(discoveryPort));
    ASSERT_TRUE(master.createRoom());
    bool realListed = false;
    auto until = std::chrono::steady_clock::now() + 3000ms;
    while (!realListed && std::chrono::steady_clock::now() < until) {
        answerProbes(100ms);
        master.component.poll();
        for (int i = 0; i < finder.component.getRoomCount(); ++i) {
            if (finder.component.getRoomNameByIndex(i) == "room") realListed = true;
        }
    }
    EXPECT_TRUE(realListed);
    int unasked = 0;
    for (int i = 0; i < finder.component.getRoomCount(); ++i) {
        const std::string name = finder.component.getRoomNameByIndex(i);
        if (name.rfind("crowd ", 0) == 0 && name != "crowd 0") ++unasked;  // not 127.0.0.2
    }
    EXPECT_LE(unasked, static_cast<int>(MAX_UNVOUCHED_ROOMS));
    EXPECT_LE(finder.component.getRoomCount(), static_cast<int>(MAX_FOUND_ROOMS));
}

// A room whose port took no connection at its first check (its master was busy, say) is checked
// again a little later and then listed.
TEST(LanDefences, ARoomThatFailedItsCheckIsCheckedAgainLater) {
    LoopbackSocket fakeMaster(SOCK_DGRAM);
    uint16_t port = fakeMaster.bindLoopback();
    LoopbackSocket room(SOCK_STREAM);
    uint16_t roomPort = room.bindTo("127.0.0.1");  // bound, not yet listening: refuses
    Device finder(loopbackSettings(port));
    finder.component.startRoomDiscovery();
    std::string advert = encodeAdvert({SERVICE, "4444444444444444", roomPort, "late"});
    auto answerProbes = [&](std::chrono::milliseconds during) {
        auto until = std::chrono::steady_clock::now() + during;
        while (std::chrono::steady_clock::now() < until) {
            finder.component.poll();
            sockaddr_in prober{};
            if (receiveDatagram(fakeMaster, &prober, 10ms))
                sendDatagram(fakeMaster, advert, prober);
        }
    };
    answerProbes(500ms);
    EXPECT_EQ(finder.component.getRoomCount(), 0);
    ::listen(room.fd, 4);
    answerProbes(ROOM_RECHECK_AFTER + 1000ms);
    EXPECT_EQ(finder.component.getRoomCount(), 1);
    EXPECT_EQ(finder.component.getRoomNameByIndex(0), "late");
}

// Probes with a forged sender must not be turned into larger answers: a probe is padded to the
// size of the largest advert, and a smaller one gets no answer.
TEST(LanDefences, AProbeIsNeverAnsweredWithMoreBytesThanItCarried) {
    std::string probe = encodeProbe(SERVICE);
    EXPECT_EQ(probe.size(), PROBE_BYTES);
    EXPECT_EQ(parseDatagram(probe).kind, DatagramKind::PROBE);
    std::string longest =
        encodeAdvert({std::string(MAX_SERVICE_ID_BYTES, 's'), std::string(ROOM_ID_DIGITS, 'a'),
                      65535, std::string(MAX_ROOM_NAME_BYTES, 'n')});
    EXPECT_LE(longest.size(), PROBE_BYTES);
    EXPECT_EQ(parseDatagram(longest).kind, DatagramKind::ADVERT);

    Device master(loopbackSettings());
    ASSERT_TRUE(master.createRoom());
    LoopbackSocket prober(SOCK_DGRAM);
    prober.bindLoopback();
    sockaddr_in room = loopbackPort(master.component.roomDiscoveryPort());
    std::string unpadded = "HALMA-NEARBY\n1\nPROBE\n" + SERVICE + "\n";
    EXPECT_EQ(parseDatagram(unpadded).kind, DatagramKind::INVALID);
    EXPECT_EQ(parseDatagram(probe.substr(0, probe.size() - 2) + "\n").kind, DatagramKind::INVALID);
    sendDatagram(prober, unpadded, room);
    sockaddr_in from{};
    EXPECT_FALSE(receiveDatagram(prober, &from, 300ms)) << "a small probe was answered";
    sendDatagram(prober, probe, room);
    auto advert = receiveDatagram(prober, &from, 2000ms);
    ASSERT_TRUE(advert);
    EXPECT_EQ(parseDatagram(*advert).kind, DatagramKind::ADVERT);
    EXPECT_LE(advert->size(), probe.size());
}

namespace {

// The highest file descriptor open in this process.
int highestOpenDescriptor() {
    int highest = 2;
    DIR* dir = ::opendir("/proc/self/fd");
    if (dir == nullptr) return -1;
    while (dirent* entry = ::readdir(dir)) highest = std::max(highest, std::atoi(entry->d_name));
    ::closedir(dir);
    return highest;
}

}  // namespace

// Out of file descriptors, a waiting connection makes every accept fail at once; the room master
// waits longer and longer between tries instead of spinning, and takes the connection once
// descriptors are free again.
TEST(LanDefences, AcceptBacksOffWhileOutOfFileDescriptors) {
    Device master(loopbackSettings());
    ASSERT_TRUE(master.createRoom());
    LoopbackSocket client(SOCK_STREAM);  // its descriptor exists before the limit
    int highest = highestOpenDescriptor();
    ASSERT_GT(highest, 0);
    std::vector<int> fillers;  // take every free number below the limit
    for (int fd = ::dup(0); fd >= 0 && fd < highest; fd = ::dup(0)) fillers.push_back(fd);
    rlimit before{};
    ::getrlimit(RLIMIT_NOFILE, &before);
    rlimit limited = before;
    limited.rlim_cur = static_cast<rlim_t>(highest + 1);
    for (int fd = highest + 1; fd < highest + 8; ++fd) ::close(fd);  // the last dup, if any
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limited), 0);

    ASSERT_TRUE(client.connectLoopback(master.component.roomTcpPort()));
    auto until = std::chrono::steady_clock::now() + 1000ms;
    while (std::chrono::steady_clock::now() < until) {
        master.component.poll();
        std::this_thread::sleep_for(5ms);
    }
    size_t failures = master.logsContaining("cannot accept a connection");
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &before), 0);
    for (int fd : fillers) ::close(fd);
    // 50 + 100 + 200 + 400 ms: five tries in the second, where a spinning accept makes thousands.
    EXPECT_GE(failures, 1u);
    EXPECT_LE(failures, 6u);

    ASSERT_TRUE(client.sendFrame(FrameType::HELLO, encodeHello(SERVICE)));
    auto welcome = client.readFrame(3000ms);
    ASSERT_TRUE(welcome);
    EXPECT_EQ(welcome->type, FrameType::WELCOME);
}

// A connection that is welcomed and then only pings, never announcing a player, is closed
// without troubling the game, and its place goes to the next device.
TEST(LanDefences, AWelcomedConnectionThatNeverAnnouncesAPlayerLosesItsPlace) {
    NearbySettings settings = loopbackSettings();
    settings.announceTimeout = 400ms;
    Device master(settings);
    master.component.setMaxClient(1);
    ASSERT_TRUE(master.createRoom());
    LoopbackSocket idle(SOCK_STREAM);
    ASSERT_TRUE(joinByHand(idle, master.component.roomTcpPort(), SERVICE));
    LoopbackSocket refused(SOCK_STREAM);
    ASSERT_TRUE(refused.connectLoopback(master.component.roomTcpPort()));
    ASSERT_TRUE(refused.sendFrame(FrameType::HELLO, encodeHello(SERVICE)));
    auto answer = refused.readFrame(2000ms);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->type, FrameType::REFUSE) << "the idle connection holds the only place";

    auto until = std::chrono::steady_clock::now() + 2000ms;
    bool closed = false;
    while (!closed && std::chrono::steady_clock::now() < until) {
        idle.sendFrame(FrameType::PING, {});
        master.component.poll();
        pollfd ready{idle.fd, POLLIN, 0};
        char byte;
        if (::poll(&ready, 1, 50) == 1 && ::recv(idle.fd, &byte, 1, MSG_DONTWAIT) == 0) {
            closed = true;
        }
    }
    EXPECT_TRUE(closed);
    ASSERT_TRUE(pollUntil({&master.component},
                          [&] { return master.logsContaining("never announced a player") == 1; }));
    LoopbackSocket player(SOCK_STREAM);
    EXPECT_TRUE(joinByHand(player, master.component.roomTcpPort(), SERVICE, "player"));
    ASSERT_TRUE(pollUntil({&master.component}, [&] {
        return !master.events.lines.empty() &&
               master.events.lines.back().ends_with(" 10:1:player;");
    }));
    for (const std::string& line : master.events.lines) {
        EXPECT_NE(line.rfind("DISCONNECTED", 0), 0u) << line;
    }
}
