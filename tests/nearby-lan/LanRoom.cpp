/*
 * Runs small multi-process rooms: one peer process hosts a room, others find it and join, all
 * steered by text commands and the lines they print. A Master starts its peer and reads the ports
 * from the start line; targetOf turns the discovery port into the target a client is created with.
 * joinAndAnnounce then lists, joins and announces. Output lines are kept and never consumed, so
 * each helper that repeats a command first marks the end of the output and matches only from
 * there.
 */
#include "tests/nearby-lan/LanRoom.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <sstream>

using namespace std::chrono_literals;

std::vector<std::string> withQuick(std::vector<std::string> args) {
    static const std::vector<std::string> QUICK = {
        "--heartbeat", "100", "--timeout", "1000", "--probe", "100", "--connect-timeout", "2000",
    };
    args.insert(args.end(), QUICK.begin(), QUICK.end());
    return args;
}

// Binding to port 0 makes the kernel choose a port, and getsockname reads the choice back. Closing
// the socket frees it for the process that is given the number.
uint16_t freeUdpPort() {
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

namespace {

// The extra flags come last, after the port and the quick periods.
std::vector<std::string> masterArgs(uint16_t port, std::vector<std::string> extra) {
    std::vector<std::string> args = withQuick({"--nearby-port", std::to_string(port)});
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

}  // namespace

Master::Master(const std::string& roomName, uint16_t port, std::vector<std::string> extra)
    : peer(masterArgs(port, std::move(extra))) {
    peer.command("create " + roomName);
    auto started =
        peer.waitFor([](const std::string& l) { return l.rfind("START_ROOM ", 0) == 0; });
    // Both ports stay 0 unless the room started with result 1. The prefix "START_ROOM 1 " is 13
    // characters long, so the fields after it are the TCP port and then the discovery port.
    if (started && started->rfind("START_ROOM 1 ", 0) == 0) {
        std::istringstream fields(started->substr(13));
        fields >> tcpPort >> discoveryPort;
    }
}

std::unique_ptr<PeerProcess> newClient(const std::string& targets) {
    return std::make_unique<PeerProcess>(withQuick({"--nearby-targets", targets}));
}

// Needs a master whose room has started, since its discoveryPort is 0 until then.
std::string targetOf(const Master& master) {
    return "127.0.0.1:" + std::to_string(master.discoveryPort);
}

// An answer is a count line followed by that many rows. No header gives an empty list, and a
// missing row ends the list early with the rows read so far.
std::vector<std::pair<std::string, std::string>> listRooms(PeerProcess& client) {
    size_t from = client.mark();
    client.command("rooms");
    auto header =
        client.waitFor([](const std::string& l) { return l.rfind("ROOMS ", 0) == 0; }, from);
    std::vector<std::pair<std::string, std::string>> rooms;
    if (!header) return rooms;
    int count = std::stoi(header->substr(6));
    for (int i = 0; i < count; ++i) {
        // The trailing space keeps row 1 from matching row 10.
        std::string prefix = "ROOM " + std::to_string(i) + " ";
        auto row =
            client.waitFor([&](const std::string& l) { return l.rfind(prefix, 0) == 0; }, from);
        if (!row) break;
        std::string rest = row->substr(prefix.size());
        // Only the first space splits the row, so a room name may hold spaces itself: "ab12 my
        // room" gives "ab12" and "my room".
        rooms.emplace_back(rest.substr(0, rest.find(' ')), rest.substr(rest.find(' ') + 1));
    }
    return rooms;
}

bool waitForRooms(PeerProcess& client, size_t count, std::chrono::milliseconds deadline) {
    auto until = std::chrono::steady_clock::now() + deadline;
    while (std::chrono::steady_clock::now() < until) {
        if (listRooms(client).size() >= count) return true;
        client.drain(50ms);
    }
    return false;
}

bool joinAndAnnounce(Master& master, PeerProcess& client, const std::string& name,
                     std::string* endpointId) {
    size_t from = client.mark();
    client.command("discover");
    if (!waitForRooms(client, 1)) return false;
    // Index 0 is the master's room only if the client probes nobody else.
    client.command("join-index 0");
    if (!client.waitForLine("CONNECTING 1", from)) return false;
    size_t masterFrom = master.peer.mark();
    client.command("send 10:1:" + name + ";");
    auto got = master.peer.waitFor(
        [&](const std::string& l) {
            return l.size() > name.size() && l.ends_with(" 10:1:" + name + ";");
        },
        masterFrom);
    if (!got) return false;
    // "MESSAGE " is 8 characters, so the id runs from there to the next space: "MESSAGE client-1
    // 10:1:bob;" gives "client-1".
    if (endpointId != nullptr) *endpointId = got->substr(8, got->find(' ', 8) - 8);
    return true;
}
