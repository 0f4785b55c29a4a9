/*
 * Writes and reads the text datagrams of room discovery. Both encoders start from the same four
 * header lines, and parseDatagram checks in the order size, lines, magic and version, service id,
 * then the fields of the kind. A datagram that fails a check comes back with the INVALID kind a
 * fresh ParsedDatagram starts with. The encoders check nothing themselves, so a service id or room
 * name must be valid before it is passed in: a line break inside one would shift the fields after
 * it.
 */
#include "desktop/nearby/DiscoveryDatagram.h"

#include <algorithm>
#include <vector>

namespace desktop {

namespace {

constexpr std::string_view MAGIC = "HALMA-NEARBY";
constexpr size_t MAX_FIELDS = 7;

// Splits into exactly the '\n'-ended lines; fails on a missing final '\n' or too many lines.
bool splitLines(std::string_view bytes, std::vector<std::string_view>& lines) {
    while (!bytes.empty()) {
        size_t end = bytes.find('\n');
        // An eighth line is refused before it is stored, so a datagram of nothing but line ends
        // cannot grow the vector past seven.
        if (end == std::string_view::npos || lines.size() == MAX_FIELDS) return false;
        lines.push_back(bytes.substr(0, end));
        bytes.remove_prefix(end + 1);
    }
    return true;
}

bool isRoomId(std::string_view id) {
    if (id.size() != ROOM_ID_DIGITS) return false;
    for (char c : id) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

bool isPadding(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == '.'; });
}

// Plain decimal without sign or leading zero, 1..65535.
bool parsePort(std::string_view text, uint16_t& port) {
    // Five digits keep value at 99999 or less, far from overflow; refusing a leading '0' also
    // refuses port 0. "65536" gets through the loop and fails the range check.
    if (text.empty() || text.size() > 5 || text[0] == '0') return false;
    uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    if (value > 65535) return false;
    port = static_cast<uint16_t>(value);
    return true;
}

std::string header(const char* kind, const std::string& serviceId) {
    return std::string(MAGIC) + "\n" + std::to_string(NEARBY_PROTOCOL_VERSION) + "\n" + kind +
           "\n" + serviceId + "\n";
}

}  // namespace

bool isValidServiceId(std::string_view id) {
    if (id.empty() || id.size() > MAX_SERVICE_ID_BYTES) return false;
    for (char c : id) {
        if (c <= ' ' || c > '~') return false;
    }
    return true;
}

bool isValidRoomName(std::string_view name) {
    if (name.empty() || name.size() > MAX_ROOM_NAME_BYTES) return false;
    for (char c : name) {
        // Where char is signed, the bytes of UTF-8 letters are negative and would pass for control
        // characters without this cast.
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) return false;
    }
    return true;
}

std::string encodeProbe(const std::string& serviceId) {
    std::string probe = header("PROBE", serviceId);
    // One byte is left for the last '\n': service id "svc" makes a header of 25 bytes, so 230 dots
    // and the line end bring it to 256.
    if (probe.size() + 1 < PROBE_BYTES) probe.append(PROBE_BYTES - probe.size() - 1, '.');
    return probe + "\n";
}

std::string encodeAdvert(const RoomAdvert& advert) {
    return header("ROOM", advert.serviceId) + advert.roomId + "\n" +
           std::to_string(advert.tcpPort) + "\n" + advert.roomName + "\n";
}

ParsedDatagram parseDatagram(std::string_view bytes) {
    ParsedDatagram parsed;
    if (bytes.size() > MAX_DATAGRAM_BYTES) return parsed;
    std::vector<std::string_view> lines;
    // Empty input splits into no lines without failing and is refused here; the lines up to index
    // 3 exist from here on.
    if (!splitLines(bytes, lines) || lines.size() < 4) return parsed;
    if (lines[0] != MAGIC || lines[1] != std::to_string(NEARBY_PROTOCOL_VERSION)) return parsed;
    if (!isValidServiceId(lines[3])) return parsed;
    if (lines[2] == "PROBE" && lines.size() == 5 && isPadding(lines[4]) &&
        bytes.size() == PROBE_BYTES) {
        parsed.kind = DatagramKind::PROBE;
        parsed.serviceId = std::string(lines[3]);
        return parsed;
    }
    if (lines[2] != "ROOM" || lines.size() != 7) return parsed;
    RoomAdvert advert;
    if (!isRoomId(lines[4]) || !parsePort(lines[5], advert.tcpPort) || !isValidRoomName(lines[6])) {
        return parsed;
    }
    // The lines are views into the caller's bytes, so the fields are copied to outlive them.
    advert.serviceId = std::string(lines[3]);
    advert.roomId = std::string(lines[4]);
    advert.roomName = std::string(lines[6]);
    parsed.kind = DatagramKind::ADVERT;
    parsed.serviceId = advert.serviceId;
    parsed.advert = std::move(advert);
    return parsed;
}

}  // namespace desktop
