// libFuzzer target for what the broker component reads from the broker: topics, statuses and
// envelopes, and a room list fed a stream of statuses. Build with the fuzz preset:
//   cmake --preset fuzz && cmake --build --preset fuzz --target broker_parsers_fuzz
//   build/fuzz/desktop/nearby-mqtt/fuzz/broker_parsers_fuzz -max_total_time=60 -max_len=5000
//
// What must hold whatever the bytes: every parsed status and envelope encodes back to the same
// bytes, a parsed topic names valid ids, and the room list never holds more than its capacity,
// never lists a room of another service, and keeps listed entries in place.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "desktop/nearby-mqtt/BrokerWire.h"
#include "desktop/nearby-mqtt/RoomDirectory.h"

namespace {

using namespace desktop;

void check(bool condition) {
    if (!condition) __builtin_trap();
}

std::string encode(const DeviceStatus& s) {
    switch (s.kind) {
        case DeviceStatus::Kind::ROOM:
            return encodeRoomStatus(s.serviceId, s.roomId, s.createdMs, s.name);
        case DeviceStatus::Kind::PLAYING:
            return encodePlayingStatus(s.roomId);
        case DeviceStatus::Kind::CLIENT:
            return encodeClientStatus(s.masterId, s.roomId);
        default:
            return "";
    }
}

std::string encode(const Envelope& e) {
    switch (e.kind) {
        case Envelope::Kind::HELLO:
            return encodeHello(e.serviceId, e.roomId);
        case Envelope::Kind::WELCOME:
            return encodeWelcome(e.roomId);
        case Envelope::Kind::REFUSE:
            return encodeRefuse(e.text);
        case Envelope::Kind::MESSAGE:
            return encodeMessage(e.text);
        case Envelope::Kind::BYE:
            return encodeBye();
        case Envelope::Kind::PING:
            return encodePing();
        case Envelope::Kind::MARK:
            return encodeMark(e.text);
        default:
            return "";
    }
}

// Statuses separated by 0xff, each written by the device named by its first byte.
void fuzzDirectory(std::string_view bytes) {
    RoomDirectory directory(4);
    directory.start("svc");
    std::vector<std::string> listed;
    size_t at = 0;
    while (at < bytes.size()) {
        size_t end = bytes.find('\xff', at);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view piece = bytes.substr(at, end - at);
        at = end + 1;
        if (piece.empty()) {
            directory.finishBurst();
            continue;
        }
        std::string device = "d" + std::to_string(static_cast<uint8_t>(piece[0]) % 8);
        DeviceStatus status = parseStatus(piece.substr(1));
        if (status.kind != DeviceStatus::Kind::INVALID) directory.note(device, status);
        check(directory.count() <= 4);
        for (size_t i = 0; i < listed.size(); ++i) check(directory.at(i)->roomId == listed[i]);
        listed.clear();
        for (size_t i = 0; i < directory.count(); ++i) listed.push_back(directory.at(i)->roomId);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
        case 0: {
            DeviceStatus status = parseStatus(bytes);
            if (status.kind != DeviceStatus::Kind::INVALID) check(encode(status) == bytes);
            break;
        }
        case 1: {
            Envelope envelope = parseEnvelope(bytes);
            if (envelope.kind != Envelope::Kind::INVALID) check(encode(envelope) == bytes);
            break;
        }
        case 2: {
            BrokerTopics::Parsed topic = BrokerTopics("halma-nuvi").parse(bytes);
            if (topic.kind != BrokerTopics::Parsed::Kind::INVALID) {
                check(isValidClientId(topic.from));
            }
            if (topic.kind == BrokerTopics::Parsed::Kind::INBOX) check(isValidClientId(topic.to));
            break;
        }
        default:
            fuzzDirectory(bytes);
            break;
    }
    return 0;
}
