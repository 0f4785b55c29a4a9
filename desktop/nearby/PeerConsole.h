#pragma once
// The command loop of the nearby peer tools (nearby-peer for the LAN, nearby-mqtt-peer for a
// broker): one device of a nearby room driven by line commands on stdin, printing what its
// nearby host reports on stdout, one line per event. Tests run several of them as the room
// master and its clients.
//
// Commands: create NAME | discover | stop-discovery | rooms | join ROOM_ID | join-index I |
// send TEXT | send-to ENDPOINT TEXT | relay FROM TEXT | burst COUNT PREFIX | big BYTES [COUNT] |
// relay-everything 0|1 | hold MS | started 0|1 | ended 0|1 | close | accept-complete | remove
// ENDPOINT | leave | reset | maxclient N | connect | disconnect | reconnect | available | quit
//
// relay-everything 1 makes a room master pass every message it receives on to its other clients,
// as the game does with pause, resume and moves. hold MS stops polling for that long, as a game
// busy with a long frame does, while the network goes on.
//
// Events: READY, SERVICE_STARTED, SERVICE_FAILED code, START_ROOM ok ADDRESS (the host's
// roomAddress()), DISCOVERY ok, CONNECTING ok, ACCEPTING endpoint, MESSAGE sender text,
// DISCONNECTED index, LOG text, ROOMS count then ROOM index id name per room, AVAILABLE flag,
// ERROR text.
#include <chrono>
#include <string>

#include "desktop/nearby/NearbyTransport.h"

namespace desktop {

// Sets the service identity the game sets at start-up (appId, "Halma Nuvi", 5 clients),
// connects the service client, prints READY and runs commands until quit or the end of stdin.
int runPeerConsole(NearbyTransport& nearby, const std::string& appId);

// A period given on a tool's command line: 1 to 600000 ms.
bool parsePeerMillis(const std::string& text, std::chrono::milliseconds& value);

}  // namespace desktop
