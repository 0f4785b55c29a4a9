#pragma once
// The datagrams with which devices find rooms on the local network.
//
// A device looking for rooms sends a probe; every room master that hears it and serves the same
// service answers with an advert naming its room. Both are short ASCII texts, one field per line,
// every line ended by '\n':
//
//   probe:  "HALMA-NEARBY", version, "PROBE", service id, padding ('.' characters)
//   advert: "HALMA-NEARBY", version, "ROOM", service id, room id (16 hex digits),
//           TCP port (1..65535), room name
//
// A probe is padded to exactly PROBE_BYTES, at least the size of the largest advert, and a room
// master answers only a probe at least as large as its advert: probes with a forged sender
// cannot be turned into larger answers to someone else. A probe of another size is INVALID.
//
// Anything else, including another version, parses as INVALID and is ignored by the receiver.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace desktop {

constexpr int NEARBY_PROTOCOL_VERSION = 1;
constexpr size_t MAX_DATAGRAM_BYTES = 512;
constexpr size_t MAX_SERVICE_ID_BYTES = 128;
constexpr size_t MAX_ROOM_NAME_BYTES = 64;
constexpr size_t ROOM_ID_DIGITS = 16;
constexpr size_t PROBE_BYTES = 256;
// The five fixed texts with their line ends, a room id, a port of five digits, the longest
// service id and room name.
static_assert(PROBE_BYTES >=
              13 + 2 + 5 + 17 + 6 + MAX_SERVICE_ID_BYTES + 1 + MAX_ROOM_NAME_BYTES + 1);
static_assert(PROBE_BYTES <= MAX_DATAGRAM_BYTES);

struct RoomAdvert {
    std::string serviceId;
    std::string roomId;
    uint16_t tcpPort = 0;
    std::string roomName;
};

enum class DatagramKind { INVALID, PROBE, ADVERT };

struct ParsedDatagram {
    DatagramKind kind = DatagramKind::INVALID;
    std::string serviceId;  // PROBE and ADVERT
    RoomAdvert advert;      // ADVERT only
};

// A service id is 1..128 visible ASCII characters (no space).
bool isValidServiceId(std::string_view id);
// A room name is 1..64 bytes, none of them a control character (UTF-8 text passes).
bool isValidRoomName(std::string_view name);

std::string encodeProbe(const std::string& serviceId);
std::string encodeAdvert(const RoomAdvert& advert);
ParsedDatagram parseDatagram(std::string_view bytes);

}  // namespace desktop
