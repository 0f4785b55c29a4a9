#pragma once
// How many devices a room takes, on the LAN and over a broker alike.
#include <cstddef>

namespace desktop {

constexpr int DEFAULT_MAX_CLIENTS = 5;
constexpr int MAX_CLIENTS_LIMIT = 32;
// Connections that have not said hello yet. One more makes room for itself by closing the oldest
// pending connection of the address that holds the most of them: a stream of idle connections
// cannot keep a joining device out, whose hello follows its connection within milliseconds, and
// one device cannot push out the others.
constexpr size_t MAX_PENDING_CLIENTS = 32;

}  // namespace desktop
