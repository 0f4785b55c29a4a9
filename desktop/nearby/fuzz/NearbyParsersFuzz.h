#pragma once
// One fuzz input for the nearby parsers: the first byte chooses what the rest is, a datagram, a
// hello, target options or room-stream bytes split into chunks of varying size.
#include <cstddef>
#include <cstdint>

namespace desktop {

void fuzzNearbyParsers(const uint8_t* data, size_t size);

}  // namespace desktop
