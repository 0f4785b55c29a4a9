/*
 * Drives one nearby device from text commands. runPeerConsole() registers a PrintingEvents with
 * the transport, connects, then alternates between reading stdin and polling. Bytes read from
 * stdin collect in a buffer, whole lines are cut from it and run() maps each to transport calls.
 * Results come back through the PrintingEvents callbacks, which print them with say(). The events
 * object must be set before the transport is connected, and it is shared with run() so that a
 * command can switch relaying on.
 */
#include "desktop/nearby/PeerConsole.h"

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// Flushes after each line, because stdout to a pipe is buffered in blocks and a waiting reader
// would otherwise see nothing until the buffer filled.
void say(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

class PrintingEvents : public desktop::NearbyEvents {
  public:
    explicit PrintingEvents(desktop::NearbyTransport& component) : component_(component) {}
    void onServiceStarted() override { say("SERVICE_STARTED"); }
    void onServiceFailed(int code) override { say("SERVICE_FAILED " + std::to_string(code)); }
    void onStartRoomResult(bool ok) override {
        say(std::string("START_ROOM ") + (ok ? "1 " : "0 ") + component_.roomAddress());
    }
    void onStartDiscoveryResult(bool ok) override {
        say(std::string("DISCOVERY ") + (ok ? "1" : "0"));
    }
    void onConnectingResult(bool ok) override {
        say(std::string("CONNECTING ") + (ok ? "1" : "0"));
    }
    void onAcceptingClient(const std::string& player) override { say("ACCEPTING " + player); }
    void onMessageReceived(const std::string& senderId, const std::string& message) override {
        say("MESSAGE " + senderId + " " + message);
        // The sender's id goes along so that the relay can leave that client out; without it the
        // message would echo back.
        if (relayEverything) component_.relayMessage(message, senderId);
    }
    void onDisconnected(int index) override { say("DISCONNECTED " + std::to_string(index)); }
    void nativeLog(const std::string& text) override { say("LOG " + text); }

    bool relayEverything = false;

  private:
    desktop::NearbyTransport& component_;
};

// Splits off the first word; `rest` keeps everything after the single space that follows it.
std::string firstWord(const std::string& line, std::string& rest) {
    // For "send-to client-1 hi there" the word is "send-to" and rest is "client-1 hi there";
    // splitting that again gives "client-1" and "hi there". Later spaces survive, so message text
    // is kept intact. `rest` must be another string than `line`, since it is overwritten before
    // the word is cut out.
    size_t space = line.find(' ');
    if (space == std::string::npos) {
        rest.clear();
        return line;
    }
    rest = line.substr(space + 1);
    return line.substr(0, space);
}

// Answers false on quit.
bool run(desktop::NearbyTransport& nearby, PrintingEvents& events, const std::string& line) {
    std::string rest;
    std::string command = firstWord(line, rest);
    // Both splits are made for every command; those with one argument use `rest`, so room names
    // and messages may contain spaces.
    std::string second;
    std::string first = firstWord(rest, second);
    if (command == "create") {
        nearby.createRoom(rest);
    } else if (command == "discover") {
        nearby.startRoomDiscovery();
    } else if (command == "stop-discovery") {
        nearby.stopRoomDiscovery();
    } else if (command == "rooms") {
        // The count is read once, so the number printed after ROOMS equals the number of ROOM
        // lines that follow.
        int count = nearby.getRoomCount();
        say("ROOMS " + std::to_string(count));
        for (int i = 0; i < count; ++i) {
            say("ROOM " + std::to_string(i) + " " + nearby.getRoomIdByIndex(i) + " " +
                nearby.getRoomNameByIndex(i));
        }
    } else if (command == "join") {
        nearby.joinRoom(rest);
    } else if (command == "join-index") {
        nearby.joinRoom(nearby.getRoomIdByIndex(std::atoi(rest.c_str())));
    } else if (command == "send") {
        nearby.sendMessage(rest);
    } else if (command == "send-to") {
        // The line gives the endpoint first, the transport takes the message first, hence the
        // swapped order.
        nearby.sendMessageWithTarget(second, first);
    } else if (command == "relay") {
        nearby.relayMessage(second, first);
    } else if (command == "burst") {
        // Many short game-like messages at once, so that they travel glued together.
        int count = std::atoi(first.c_str());
        // "burst 3 m" sends "m0;", "m1;" and "m2;", so a receiver can check the order and spot a
        // missing one.
        for (int i = 0; i < count; ++i) nearby.sendMessage(second + std::to_string(i) + ";");
    } else if (command == "big") {
        size_t bytes = static_cast<size_t>(std::atol(first.c_str()));
        int count = second.empty() ? 1 : std::atoi(second.c_str());
        std::string message;
        // Repeats the alphabet, so 28 bytes are a to z followed by "ab"; a cut or shifted message
        // shows in its text.
        for (size_t i = 0; i < bytes; ++i) message.push_back(static_cast<char>('a' + i % 26));
        for (int i = 0; i < count; ++i) nearby.sendMessage(message);
    } else if (command == "hold") {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(rest.c_str())));
    } else if (command == "relay-everything") {
        events.relayEverything = rest == "1";
    } else if (command == "started") {
        nearby.setRoomStarted(rest == "1");
    } else if (command == "ended") {
        nearby.setGameEnded(rest == "1");
    } else if (command == "close") {
        nearby.closeRoom();
    } else if (command == "accept-complete") {
        nearby.acceptClientComplete();
    } else if (command == "remove") {
        nearby.removeClient(rest);
    } else if (command == "leave") {
        nearby.leaveRoom();
    } else if (command == "reset") {
        nearby.resetServerState();
    } else if (command == "maxclient") {
        nearby.setMaxClient(std::atoi(rest.c_str()));
    } else if (command == "connect") {
        nearby.connectGoogleApiClient();
    } else if (command == "disconnect") {
        nearby.disconnectGoogleApiClient();
    } else if (command == "reconnect") {
        nearby.reconnectGoogleApiClient();
    } else if (command == "available") {
        say(std::string("AVAILABLE ") + (nearby.isGoogleApiClientAvailable() ? "1" : "0"));
    } else if (command == "quit") {
        return false;
    } else if (!command.empty()) {
        // An empty line is passed over in silence; any other unmatched word is reported and the
        // loop goes on.
        say("ERROR unknown command " + command);
    }
    return true;
}

}  // namespace

namespace desktop {

bool parsePeerMillis(const std::string& text, std::chrono::milliseconds& value) {
    char* end = nullptr;
    long number = std::strtol(text.c_str(), &end, 10);
    // The whole text must be a number: "250" passes, while "250ms" stops at the 'm' and empty text
    // leaves `end` at the start. A number too big for long comes back as the largest long and
    // fails the upper bound. `value` is untouched on false.
    if (end == text.c_str() || *end != '\0' || number <= 0 || number > 600000) return false;
    value = std::chrono::milliseconds(number);
    return true;
}

int runPeerConsole(NearbyTransport& nearby, const std::string& appId) {
    PrintingEvents events(nearby);
    nearby.setEvents(&events);
    nearby.setAppId(appId);
    nearby.setAppName("Halma Nuvi");
    nearby.setMaxClient(5);
    nearby.connectGoogleApiClient();
    say("READY");

    // The frame loop stand-in: commands from stdin, events polled every few milliseconds.
    std::string pending;
    bool running = true;
    while (running) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        // Waits at most 5 ms for input, so events are still polled at that pace when no command
        // comes.
        int ready = ::poll(&input, 1, 5);
        if (ready > 0) {
            char buffer[65536];
            ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
            // Zero is the end of stdin and a negative result a read error; both end the loop, and
            // a last line without its newline is not run.
            if (got <= 0) break;
            pending.append(buffer, static_cast<size_t>(got));
            size_t end;
            // One read may bring several lines or part of one, so the unfinished tail stays in
            // `pending` for the next read. Lines after quit are left unrun.
            while (running && (end = pending.find('\n')) != std::string::npos) {
                std::string line = pending.substr(0, end);
                pending.erase(0, end + 1);
                running = run(nearby, events, line);
                // Polls between the lines of one read as well, so that a batch of commands does
                // not hold back events until its end.
                nearby.poll();
            }
        }
        nearby.poll();
    }
    // The end of stdin leaves the loop before its own poll, so this one gives waiting events a
    // last chance to be printed.
    nearby.poll();
    return 0;
}

}  // namespace desktop
