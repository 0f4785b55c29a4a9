// nearby-peer: one LAN device of a nearby room, driven by line commands on stdin (see
// desktop/nearby/PeerConsole.h for the commands and the lines it prints).
//
//   nearby-peer [--nearby-port N] [--nearby-targets HOST[:PORT],...] [--heartbeat MS]
//               [--timeout MS] [--probe MS] [--connect-timeout MS] [--app-id ID]
//               [--relay-allowance N]
//
// --relay-allowance lets a room master take N messages and N KiB from one client at once and
// every second (for tests that need more relayed traffic than a game sends).
// START_ROOM prints the room's TCP and discovery ports.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "desktop/nearby/NearbyComponent.h"
#include "desktop/nearby/NearbyOptions.h"
#include "desktop/nearby/PeerConsole.h"

using desktop::NearbyComponent;

int main(int argc, char** argv) {
    desktop::NearbySettings settings;
    std::string appId = "com.pindoworks.quorrel.service";
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        if (flag == "--help" || flag == "-h") {
            std::printf(
                "usage: nearby-peer [--nearby-port N] [--nearby-targets HOST[:PORT],...]\n"
                "                   [--heartbeat MS] [--timeout MS] [--probe MS]\n"
                "                   [--connect-timeout MS] [--app-id ID]\n"
                "One LAN device of a nearby room, driven by line commands on stdin (create NAME,\n"
                "discover, rooms, join-index N, send TEXT, ...: desktop/nearby/PeerConsole.h).\n");
            return 0;
        }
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
            ok = desktop::parsePeerMillis(value, settings.heartbeatInterval);
        } else if (flag == "--timeout") {
            ok = desktop::parsePeerMillis(value, settings.peerTimeout);
        } else if (flag == "--probe") {
            ok = desktop::parsePeerMillis(value, settings.probeInterval);
        } else if (flag == "--connect-timeout") {
            ok = desktop::parsePeerMillis(value, settings.connectTimeout);
        } else if (flag == "--app-id") {
            appId = value;
        } else if (flag == "--relay-allowance") {
            const int n = std::atoi(value.c_str());
            ok = n > 0 && n <= 1024 * 1024;
            const desktop::PeerAllowance allowance{static_cast<size_t>(n),
                                                   static_cast<size_t>(n) * 1024};
            settings.relayRate = {allowance, allowance};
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
    return desktop::runPeerConsole(nearby, appId);
}
