// nearby-peer: one device of a nearby room, driven by line commands on stdin and printing what
// the nearby component reports on stdout, one line per event. Tests and the namespace script run
// several of these as the room master and its clients.
//
//   nearby-peer [--nearby-port N] [--nearby-targets HOST[:PORT],...] [--heartbeat MS]
//               [--timeout MS] [--probe MS] [--connect-timeout MS] [--app-id ID]
//
// Commands: create NAME | discover | stop-discovery | rooms | join ROOM_ID | join-index I |
// send TEXT | send-to ENDPOINT TEXT | relay FROM TEXT | burst COUNT PREFIX | big BYTES [COUNT] |
// relay-everything 0|1 | started 0|1 | ended 0|1 | close | accept-complete | remove ENDPOINT |
// leave | reset | maxclient N | connect | disconnect | reconnect | available | quit
//
// relay-everything 1 makes a room master pass every message it receives on to its other clients,
// as the game does with pause, resume and moves.
//
// Events: READY, SERVICE_STARTED, SERVICE_FAILED code, START_ROOM ok tcpPort discoveryPort,
// DISCOVERY ok, CONNECTING ok, ACCEPTING endpoint, MESSAGE sender text, DISCONNECTED index,
// LOG text, ROOMS count then ROOM index id name per room, AVAILABLE flag, ERROR text.
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "desktop/nearby/NearbyComponent.h"
#include "desktop/nearby/NearbyOptions.h"

namespace {

using desktop::NearbyComponent;

void say(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

class PrintingEvents : public desktop::NearbyEvents {
  public:
    explicit PrintingEvents(NearbyComponent& component) : component_(component) {}
    void onServiceStarted() override { say("SERVICE_STARTED"); }
    void onServiceFailed(int code) override { say("SERVICE_FAILED " + std::to_string(code)); }
    void onStartRoomResult(bool ok) override {
        say(std::string("START_ROOM ") + (ok ? "1 " : "0 ") +
            std::to_string(component_.roomTcpPort()) + " " +
            std::to_string(component_.roomDiscoveryPort()));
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
        if (relayEverything) component_.relayMessage(message, senderId);
    }
    void onDisconnected(int index) override { say("DISCONNECTED " + std::to_string(index)); }
    void nativeLog(const std::string& text) override { say("LOG " + text); }

    bool relayEverything = false;

  private:
    NearbyComponent& component_;
};

bool parseMillis(const std::string& text, std::chrono::milliseconds& value) {
    char* end = nullptr;
    long number = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || number <= 0 || number > 600000) return false;
    value = std::chrono::milliseconds(number);
    return true;
}

// Splits off the first word; `rest` keeps everything after the single space that follows it.
std::string firstWord(const std::string& line, std::string& rest) {
    size_t space = line.find(' ');
    if (space == std::string::npos) {
        rest.clear();
        return line;
    }
    rest = line.substr(space + 1);
    return line.substr(0, space);
}

// Answers false on quit.
bool run(NearbyComponent& nearby, PrintingEvents& events, const std::string& line) {
    std::string rest;
    std::string command = firstWord(line, rest);
    std::string second;
    std::string first = firstWord(rest, second);
    if (command == "create") {
        nearby.createRoom(rest);
    } else if (command == "discover") {
        nearby.startRoomDiscovery();
    } else if (command == "stop-discovery") {
        nearby.stopRoomDiscovery();
    } else if (command == "rooms") {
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
        nearby.sendMessageWithTarget(second, first);
    } else if (command == "relay") {
        nearby.relayMessage(second, first);
    } else if (command == "burst") {
        // Many short game-like messages at once, so that they travel glued together.
        int count = std::atoi(first.c_str());
        for (int i = 0; i < count; ++i) nearby.sendMessage(second + std::to_string(i) + ";");
    } else if (command == "big") {
        size_t bytes = static_cast<size_t>(std::atol(first.c_str()));
        int count = second.empty() ? 1 : std::atoi(second.c_str());
        std::string message;
        for (size_t i = 0; i < bytes; ++i) message.push_back(static_cast<char>('a' + i % 26));
        for (int i = 0; i < count; ++i) nearby.sendMessage(message);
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
        say("ERROR unknown command " + command);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    desktop::NearbySettings settings;
    std::string appId = "com.pindoworks.quorrel.service";
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "nearby-peer: %s wants a value\n", flag.c_str());
            return 2;
        }
        std::string value = argv[++i];
        std::string error;
        bool ok = true;
        if (flag == "--nearby-port") {
            ok = desktop::parseNearbyPort(value, settings.discoveryPort, error) || value == "0";
            if (value == "0") settings.discoveryPort = 0;
        } else if (flag == "--nearby-targets") {
            ok = desktop::parseNearbyTargets(value, settings.targets, error);
        } else if (flag == "--heartbeat") {
            ok = parseMillis(value, settings.heartbeatInterval);
        } else if (flag == "--timeout") {
            ok = parseMillis(value, settings.peerTimeout);
        } else if (flag == "--probe") {
            ok = parseMillis(value, settings.probeInterval);
        } else if (flag == "--connect-timeout") {
            ok = parseMillis(value, settings.connectTimeout);
        } else if (flag == "--app-id") {
            appId = value;
        } else {
            ok = false;
            error = "unknown flag " + flag;
        }
        if (!ok) {
            std::fprintf(stderr, "nearby-peer: %s\n",
                         error.empty() ? ("bad value for " + flag).c_str() : error.c_str());
            return 2;
        }
    }

    NearbyComponent nearby(settings);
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
        int ready = ::poll(&input, 1, 5);
        if (ready > 0) {
            char buffer[65536];
            ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (got <= 0) break;
            pending.append(buffer, static_cast<size_t>(got));
            size_t end;
            while (running && (end = pending.find('\n')) != std::string::npos) {
                std::string line = pending.substr(0, end);
                pending.erase(0, end + 1);
                running = run(nearby, events, line);
                nearby.poll();
            }
        }
        nearby.poll();
    }
    nearby.poll();
    return 0;
}
