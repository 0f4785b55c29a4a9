#pragma once
// How a nearby component talks on the network. The defaults suit play on a LAN; tests shorten
// the periods and use their own ports.
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "desktop/nearby/NearbyOptions.h"
#include "desktop/nearby/PeerBudget.h"

namespace desktop {

// What a room master takes from one client over time, charged as the client's messages arrive:
// everything a client sends may be relayed to every other, so each sender's burst is bounded
// before anyone else pays for it. A game sends a few short messages a second, at any game speed
// well under a tenth of this. Five clients' bursts together (640 messages, 640 KiB) stay below
// what a receiving client's queue holds from its room master between two polls (1024) and below
// the room master's 1 MiB outgoing allowance per client, so that no burst of others can make
// an honest client overflow. A client past its tokens is dropped.
constexpr PeerRate DEFAULT_RELAY_RATE{{128, 128 * 1024}, {256, 128 * 1024}};

struct NearbySettings {
    // UDP port on which room masters answer probes. 0 lets a room master take any free port
    // (NearbyComponent::roomDiscoveryPort tells which), for tests that run side by side; a
    // device looking for rooms then probes its targets only.
    uint16_t discoveryPort = DEFAULT_DISCOVERY_PORT;
    // TCP port on which a room master takes its clients (RoomListener.h); none: the discovery
    // port + 1, or a free port when that is taken; 0: any free port.
    std::optional<uint16_t> roomPort;
    // Where probes go; empty: the broadcast address of every active IPv4 interface.
    std::vector<NearbyTarget> targets;
    // Every connection sends a heartbeat this often and is given up when nothing arrived for
    // peerTimeout, so a silent peer is found within peerTimeout + heartbeatInterval.
    std::chrono::milliseconds heartbeatInterval{1000};
    std::chrono::milliseconds peerTimeout{3500};
    std::chrono::milliseconds probeInterval{500};
    // A join that is not welcomed within this time fails.
    std::chrono::milliseconds connectTimeout{5000};
    // On the room master: a connection must say hello within handshakeTimeout (a joining device
    // says it at once), and a welcomed client must send its first message, the player's
    // announcement, within announceTimeout (the game sends it on its next frame). Connections
    // that do not are closed without troubling the game, so that they hold no place.
    std::chrono::milliseconds handshakeTimeout{2000};
    std::chrono::milliseconds announceTimeout{5000};
    PeerRate relayRate = DEFAULT_RELAY_RATE;
};

}  // namespace desktop
