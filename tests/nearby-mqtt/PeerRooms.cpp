/*
 * Drives peer processes by text: a command goes in, then a wait looks for the answering line. Each
 * wait searches from a mark taken before its command, so the answer to an earlier command is not
 * mistaken for this one. Joining builds on the listing; runTool stands apart and runs one program
 * to its end.
 */
#include "tests/nearby-mqtt/PeerRooms.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

using namespace std::chrono_literals;

bool startsWith(const std::string& line, const std::string& prefix) {
    // Searching backwards from position 0 can match only at the start, so the rest of the line is
    // not scanned.
    return line.rfind(prefix, 0) == 0;
}

std::string runTool(const std::vector<std::string>& args) {
    int out[2];
    if (::pipe(out) != 0) return "";
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(out[1], STDERR_FILENO);
        ::close(out[0]);
        // execv needs a null-terminated array and takes raw[0] as the path itself, without a PATH
        // search.
        std::vector<char*> raw;
        for (const std::string& arg : args) raw.push_back(const_cast<char*>(arg.c_str()));
        raw.push_back(nullptr);
        ::execv(raw[0], raw.data());
        ::_exit(127);
    }
    ::close(out[1]);
    // The pipe is read to its end before the wait: a tool writing more than the pipe holds would
    // otherwise block and never exit.
    std::string text;
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, got);
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return text;
}

std::vector<std::string> listRooms(PeerProcess& peer, size_t atLeast) {
    size_t from = peer.mark();
    peer.command("discover");
    peer.waitForLine("DISCOVERY 1", from);
    auto until = std::chrono::steady_clock::now() + 3000ms;
    std::vector<std::string> listed = listedRooms(peer);
    while (listed.size() < atLeast && std::chrono::steady_clock::now() < until) {
        peer.drain(50ms);
        listed = listedRooms(peer);
    }
    peer.drain(200ms);
    return listedRooms(peer);
}

std::vector<std::string> listedRooms(PeerProcess& peer) {
    size_t from = peer.mark();
    peer.command("rooms");
    auto header = peer.waitFor([](const std::string& l) { return startsWith(l, "ROOMS "); }, from);
    std::vector<std::string> listed;
    if (!header) return listed;
    // Six characters precede the count, so "ROOMS 2" gives 2.
    int count = std::stoi(header->substr(6));
    for (int i = 0; i < count; ++i) {
        // The closing space keeps "ROOM 1 " from matching the row of room 10.
        std::string prefix = "ROOM " + std::to_string(i) + " ";
        auto row = peer.waitFor([&](const std::string& l) { return startsWith(l, prefix); }, from);
        if (row) listed.push_back(row->substr(prefix.size()));
    }
    return listed;
}

bool joinFirstRoom(PeerProcess& master, PeerProcess& client, const std::string& user) {
    size_t from = client.mark();
    if (listRooms(client).empty()) return false;
    client.command("join-index 0");
    if (!client.waitForLine("CONNECTING 1", from)) return false;
    // Marked before the send, so that the master's line cannot slip by unseen.
    size_t masterFrom = master.mark();
    client.command("send 10:1:" + user + ";");
    return master.waitForLine("MESSAGE " + user + " 10:1:" + user + ";", masterFrom);
}
