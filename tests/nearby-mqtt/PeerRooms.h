#pragma once
// What the multi-process broker tests do with their nearby-mqtt-peer devices: run a tool, list
// rooms, join the first one as the game does.
#include <string>
#include <vector>

#include "tests/nearby-lan/PeerProcess.h"

bool startsWith(const std::string& line, const std::string& prefix);

// Runs a tool to its end; answers what it wrote to stdout and stderr.
std::string runTool(const std::vector<std::string>& args);

// The rooms the device lists, as "id name": a new search, then the list once it holds at least
// `atLeast` rooms (or after 3 s), and a little later so that nothing more comes.
std::vector<std::string> listRooms(PeerProcess& peer, size_t atLeast = 1);
// The list as it stands, without a new search.
std::vector<std::string> listedRooms(PeerProcess& peer);

// Finds the first listed room, joins it and sends the player's first message, as the game does;
// waits until the master has it, so that clients enter the room's list in this order.
bool joinFirstRoom(PeerProcess& master, PeerProcess& client, const std::string& user);
