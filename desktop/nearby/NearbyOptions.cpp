/*
 * Turns the text of the nearby flags into hosts and ports, and builds their help lines. The
 * parsers write their result only once the whole text has passed, so a failure leaves the caller's
 * earlier value in place. Only the form of a host is checked; no name is looked up here.
 */
#include "desktop/nearby/NearbyOptions.h"

namespace desktop {

namespace {

constexpr size_t MAX_HOST_BYTES = 253;

bool isHostChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-';
}

bool parsePortNumber(std::string_view text, uint16_t& port) {
    // Five digits keep the value at 99999 or less, far from overflow. Leading zeros count: "00080"
    // is 80, "000080" is refused.
    if (text.empty() || text.size() > 5) return false;
    uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    if (value == 0 || value > 65535) return false;
    port = static_cast<uint16_t>(value);
    return true;
}

}  // namespace

bool parseNearbyTargets(std::string_view text, std::vector<NearbyTarget>& targets,
                        std::string& error) {
    std::vector<NearbyTarget> parsed;
    std::string_view rest = text;
    while (true) {
        size_t comma = rest.find(',');
        std::string_view item = rest.substr(0, comma);
        std::string_view host = item;
        NearbyTarget target;
        size_t colon = item.find(':');
        // The first colon splits the item, so "pc:" and "pc:1:2" both fail on their port.
        if (colon != std::string_view::npos) {
            host = item.substr(0, colon);
            if (!parsePortNumber(item.substr(colon + 1), target.port)) {
                error = "--nearby-targets: '" + std::string(item) +
                        "' wants a port from 1 to 65535 after ':'";
                return false;
            }
        }
        // Refusing a leading '-' keeps a flag from being taken for a host when the list was left
        // out.
        bool hostOk = !host.empty() && host.size() <= MAX_HOST_BYTES && host.front() != '-';
        for (char c : host) hostOk = hostOk && isHostChar(c);
        if (!hostOk) {
            error = "--nearby-targets: '" + std::string(item) +
                    "' is not HOST[:PORT] with an IPv4 address or a host name";
            return false;
        }
        target.host = std::string(host);
        parsed.push_back(std::move(target));
        if (parsed.size() > MAX_NEARBY_TARGETS) {
            error =
                "--nearby-targets takes at most " + std::to_string(MAX_NEARBY_TARGETS) + " targets";
            return false;
        }
        if (comma == std::string_view::npos) break;
        // After a trailing comma the rest is empty, and the next pass refuses it.
        rest.remove_prefix(comma + 1);
    }
    targets = std::move(parsed);
    return true;
}

bool parseNearbyPort(std::string_view text, uint16_t& port, std::string& error,
                     std::string_view flag) {
    // Zero is refused here too, so a caller that allows it must handle "0" itself.
    if (!parsePortNumber(text, port)) {
        error =
            std::string(flag) + " wants a port from 1 to 65535, not '" + std::string(text) + "'";
        return false;
    }
    return true;
}

// The ports shown come from the constant, 41723 and 41724, so the help follows when it changes.
std::string nearbyUsage() {
    return "  --nearby-targets HOST[:PORT],...\n"
           "                    look for rooms at these hosts instead of broadcasting on\n"
           "                    every network (one machine, or networks without broadcast)\n"
           "  --nearby-port N   UDP port on which rooms are found (default " +
           std::to_string(DEFAULT_DISCOVERY_PORT) + ")\n" +
           "  --nearby-room-port N\n"
           "                    TCP port on which a room master takes its clients (default\n"
           "                    the --nearby-port + 1, " +
           std::to_string(DEFAULT_DISCOVERY_PORT + 1) + ")\n";
}

}  // namespace desktop
