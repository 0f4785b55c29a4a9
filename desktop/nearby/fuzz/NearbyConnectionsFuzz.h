#pragma once
// A fuzz input for whole room connections: the bytes are a script of what up to six guests do on
// real loopback sockets (connect, hello, frames, raw bytes, stop reading, close) and of what the
// room master's game asks of its room (send to all, relay, send to one, start, remove, heartbeat),
// all on one thread that runs the room's network between steps. Sanitizers catch what the parsers'
// target cannot reach: guests removed while the room walks them, handlers of closed links.
#include <cstddef>
#include <cstdint>

namespace desktop {

void fuzzNearbyConnections(const uint8_t* data, size_t size);

}  // namespace desktop
