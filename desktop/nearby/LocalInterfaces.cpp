/*
 * Walks the system's interface list and collects the broadcast addresses of the usable IPv4
 * networks; a failed query gives an empty list.
 */
#include "desktop/nearby/LocalInterfaces.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>

namespace desktop {

std::vector<uint32_t> broadcastAddresses() {
    std::vector<uint32_t> addresses;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return addresses;
    for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        unsigned flags = entry->ifa_flags;
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
        // On Linux ifa_broadaddr shares its storage with the peer address of a point-to-point
        // link, so it means a broadcast address only when IFF_BROADCAST is set.
        if (!(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK) ||
            !(flags & IFF_BROADCAST) || entry->ifa_broadaddr == nullptr) {
            continue;
        }
        const auto* broadcast = reinterpret_cast<const sockaddr_in*>(entry->ifa_broadaddr);
        uint32_t address = ntohl(broadcast->sin_addr.s_addr);
        if (address == 0) continue;
        // Two interfaces on the same subnet have the same broadcast address.
        if (std::find(addresses.begin(), addresses.end(), address) == addresses.end()) {
            addresses.push_back(address);
        }
    }
    freeifaddrs(list);
    return addresses;
}

}  // namespace desktop
