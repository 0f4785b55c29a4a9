#pragma once
// The halma command line's nearby settings:
//
//   --nearby-targets HOST[:PORT],...   probe these hosts for rooms instead of broadcasting on every
//                                      network (play on one machine, or across routed networks)
//   --nearby-port N                    UDP port on which rooms are found (default 41723)
//   --nearby-room-port N               TCP port on which a room master takes its clients
//                                      (default: the discovery port + 1)
//
// HOST is an IPv4 address or a host name; a target without PORT uses the discovery port.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

constexpr uint16_t DEFAULT_DISCOVERY_PORT = 41723;
constexpr size_t MAX_NEARBY_TARGETS = 16;

struct NearbyTarget {
    std::string host;
    uint16_t port = 0;  // 0: the discovery port
    bool operator==(const NearbyTarget&) const = default;
};

// Both answer false and set `error` to a line for the user when the text is not understood.
bool parseNearbyTargets(std::string_view text, std::vector<NearbyTarget>& targets,
                        std::string& error);
// `flag` names the flag in the error.
bool parseNearbyPort(std::string_view text, uint16_t& port, std::string& error,
                     std::string_view flag = "--nearby-port");

// The lines that --help shows for these flags.
std::string nearbyUsage();

}  // namespace desktop
