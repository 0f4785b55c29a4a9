#pragma once
// The networks this machine is on, for broadcast discovery.
#include <cstdint>
#include <vector>

namespace desktop {

// The IPv4 broadcast address (host byte order) of every interface that is up, not loopback and
// able to broadcast; each address once.
std::vector<uint32_t> broadcastAddresses();

}  // namespace desktop
