#pragma once
// Rooms of real nearby-peer processes on loopback for multi-process tests: a room master on a
// discovery port of its own and clients that probe only it. Every probe goes to 127.0.0.1.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/nearby-lan/PeerProcess.h"

// The service id nearby-peer uses unless told otherwise.
inline const std::string PEER_SERVICE = "com.pindoworks.quorrel.service";

// Short periods so that losses show within about a second; generous enough for a loaded machine.
std::vector<std::string> withQuick(std::vector<std::string> args);

// A UDP port that was free a moment ago, for a master that must be known before it starts.
uint16_t freeUdpPort();

struct Master {
    // Port 0: any free discovery port, read back from the room's start. `extra` are more flags.
    explicit Master(const std::string& roomName, uint16_t port = 0,
                    std::vector<std::string> extra = {});
    PeerProcess peer;
    uint16_t discoveryPort = 0;
    uint16_t tcpPort = 0;
};

std::unique_ptr<PeerProcess> newClient(const std::string& targets);
std::string targetOf(const Master& master);

// Room ids and names as the client lists them, in order.
std::vector<std::pair<std::string, std::string>> listRooms(PeerProcess& client);
// Asks for the list until it holds `count` rooms; false on the deadline.
bool waitForRooms(PeerProcess& client, size_t count,
                  std::chrono::milliseconds deadline = std::chrono::milliseconds(3000));

// Finds the master's room, joins it and sends the player's first message, as the game does;
// waits until the master has it, so that clients enter the room's list in this order.
bool joinAndAnnounce(Master& master, PeerProcess& client, const std::string& name,
                     std::string* endpointId = nullptr);
