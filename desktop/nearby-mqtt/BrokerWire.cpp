/*
 * Turns the broker's topics and payloads into typed values and back, keeping no state between
 * calls. The encoders only join strings; the strict side is parseStatus, parseEnvelope and
 * BrokerTopics::parse, which start from a result whose kind is INVALID and set another kind only
 * once the checks for it have passed. Callers must therefore look at kind before they use another
 * field. A change to an encoder's field order or separators needs the same change in its parser,
 * or devices drop each other's payloads.
 */
#include "desktop/nearby-mqtt/BrokerWire.h"

#include <vector>

#include "desktop/nearby/DiscoveryDatagram.h"
#include "desktop/nearby/StreamFrame.h"

namespace desktop {

namespace {

// Splits at '\n' into exactly `count` fields (the last one keeps no newline); false otherwise.
bool splitLines(std::string_view text, size_t count, std::vector<std::string_view>& fields) {
    // The fields are views into the caller's text, so they last only as long as it does. With
    // count 3, "1\nsvc\nroom" gives "1" and "svc" in the loop and "room" after it; "1\nsvc" fails
    // in the loop for want of a second newline.
    fields.clear();
    while (fields.size() + 1 < count) {
        size_t end = text.find('\n');
        if (end == std::string_view::npos) return false;
        fields.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    // A surplus newline means too many fields, and the whole payload is refused rather than the
    // excess kept in the last field.
    if (text.find('\n') != std::string_view::npos) return false;
    fields.push_back(text);
    return true;
}

// Compared as text, not as a number, so "01" or "1 " does not pass for version 1.
bool isVersion(std::string_view field) {
    return field == std::to_string(BROKER_PROTOCOL_VERSION);
}

// Writes value only on success. Signs, spaces and an empty field fail.
bool parseMillis(std::string_view text, uint64_t& value) {
    // The length limit also rules out overflow below: fifteen nines are far under what 64 bits
    // hold.
    if (text.empty() || text.size() > 15) return false;  // well past year 30000
    uint64_t parsed = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        parsed = parsed * 10 + static_cast<uint64_t>(c - '0');
    }
    value = parsed;
    return true;
}

bool isReasonText(std::string_view text) {
    if (text.size() > MAX_REASON_BYTES) return false;
    for (char c : text) {
        // The cast matters where char is signed: without it the bytes of UTF-8 letters would be
        // negative, count as control characters and fail. An empty reason passes.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    }
    return true;
}

}  // namespace

// Checks the device levels of a topic and also the token of a mark, so loosening it changes both.
bool isValidClientId(std::string_view id) {
    if (id.empty() || id.size() > MAX_CLIENT_ID_BYTES) return false;
    for (char c : id) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '.' || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// BrokerTopics joins the prefix to the rest with its own '/', so a slash at either end would make
// an empty level. Inner slashes are fine: "games/halma" passes.
bool isValidTopicPrefix(std::string_view prefix) {
    if (prefix.empty() || prefix.size() > MAX_TOPIC_PREFIX_BYTES || prefix.front() == '$' ||
        prefix.front() == '/' || prefix.back() == '/' ||
        prefix.find("//") != std::string_view::npos) {
        return false;
    }
    for (char c : prefix) {
        // Bytes outside ASCII fail whether char is signed or not: as negative values they fall
        // under the first test, as large ones under the second.
        if (c <= ' ' || c > '~' || c == '+' || c == '#') return false;
    }
    return true;
}

bool isValidRoomId(std::string_view id) {
    if (id.size() != ROOM_ID_DIGITS) return false;
    for (char c : id) {
        // Upper-case digits are refused, so an id has one spelling and can be compared as plain
        // text.
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// With the prefix "halma-nuvi", "halma-nuvi/ann/to/bob" is cut to "ann/to/bob", then split into
// from "ann" and rest "to/bob", which gives an INBOX for "bob".
BrokerTopics::Parsed BrokerTopics::parse(std::string_view topic) const {
    Parsed parsed;
    // The size test must come before the index. The '/' test keeps "halma-nuvi2/ann/status" from
    // matching the prefix "halma-nuvi".
    if (!topic.starts_with(prefix_) || topic.size() <= prefix_.size() ||
        topic[prefix_.size()] != '/') {
        return parsed;
    }
    topic.remove_prefix(prefix_.size() + 1);
    size_t slash = topic.find('/');
    if (slash == std::string_view::npos) return parsed;
    std::string_view from = topic.substr(0, slash);
    std::string_view rest = topic.substr(slash + 1);
    if (!isValidClientId(from)) return parsed;
    if (rest == "status") {
        parsed.kind = Parsed::Kind::STATUS;
        parsed.from = std::string(from);
        return parsed;
    }
    // A further level, as in "to/bob/x", fails here because a client id holds no '/'.
    if (rest.starts_with("to/") && isValidClientId(rest.substr(3))) {
        parsed.kind = Parsed::Kind::INBOX;
        parsed.from = std::string(from);
        parsed.to = std::string(rest.substr(3));
    }
    return parsed;
}

std::string encodeRoomStatus(const std::string& serviceId, const std::string& roomId,
                             uint64_t createdMs, const std::string& name) {
    return "ROOM\n" + std::to_string(BROKER_PROTOCOL_VERSION) + "\n" + serviceId + "\n" + roomId +
           "\n" + std::to_string(createdMs) + "\n" + name;
}

std::string encodePlayingStatus(const std::string& roomId) {
    return "PLAYING\n" + std::to_string(BROKER_PROTOCOL_VERSION) + "\n" + roomId;
}

std::string encodeClientStatus(const std::string& masterId, const std::string& roomId) {
    return "CLIENT\n" + std::to_string(BROKER_PROTOCOL_VERSION) + "\n" + masterId + "\n" + roomId;
}

// An empty payload is GONE, while a malformed or oversized one stays INVALID, so garbage is not
// taken for a device's withdrawal.
DeviceStatus parseStatus(std::string_view payload) {
    DeviceStatus status;
    if (payload.empty()) {
        status.kind = DeviceStatus::Kind::GONE;
        return status;
    }
    if (payload.size() > MAX_STATUS_BYTES) return status;
    std::vector<std::string_view> f;
    // The counts include the tag itself, so f[1] is the version. splitLines has to run first, as
    // it guarantees that the indexes used after it exist. createdMs may already be filled when the
    // name then fails; kind stays INVALID.
    if (payload.starts_with("ROOM\n") && splitLines(payload, 6, f) && isVersion(f[1]) &&
        isValidServiceId(f[2]) && isValidRoomId(f[3]) && parseMillis(f[4], status.createdMs) &&
        isValidRoomName(f[5])) {
        status.kind = DeviceStatus::Kind::ROOM;
        status.serviceId = std::string(f[2]);
        status.roomId = std::string(f[3]);
        status.name = std::string(f[5]);
    } else if (payload.starts_with("PLAYING\n") && splitLines(payload, 3, f) && isVersion(f[1]) &&
               isValidRoomId(f[2])) {
        status.kind = DeviceStatus::Kind::PLAYING;
        status.roomId = std::string(f[2]);
    } else if (payload.starts_with("CLIENT\n") && splitLines(payload, 4, f) && isVersion(f[1]) &&
               isValidClientId(f[2]) && isValidRoomId(f[3])) {
        status.kind = DeviceStatus::Kind::CLIENT;
        status.masterId = std::string(f[2]);
        status.roomId = std::string(f[3]);
    }
    return status;
}

// No newline follows the letter: the result looks like "H1\nsvc\nroom", and parseEnvelope strips
// the letter before splitting, so there the version is field 0.
std::string encodeHello(const std::string& serviceId, const std::string& roomId) {
    return "H" + std::to_string(BROKER_PROTOCOL_VERSION) + "\n" + serviceId + "\n" + roomId;
}

std::string encodeWelcome(const std::string& roomId) {
    return "W" + roomId;
}

std::string encodeRefuse(const std::string& reason) {
    // Cut to the limit that isReasonText enforces; a longer reason would make the receiver drop
    // the whole refusal.
    return "R" + reason.substr(0, MAX_REASON_BYTES);
}

std::string encodeMessage(std::string_view text) {
    std::string payload = "M";
    payload.append(text);
    return payload;
}

std::string encodeBye() {
    return "B";
}

std::string encodePing() {
    return "P";
}

std::string encodeMark(const std::string& token) {
    return "E" + token;
}

Envelope parseEnvelope(std::string_view payload) {
    Envelope envelope;
    // The extra 1 is the type letter, so a game message of exactly MAX_MESSAGE_BYTES still fits.
    if (payload.empty() || payload.size() > 1 + MAX_MESSAGE_BYTES) return envelope;
    std::string_view rest = payload.substr(1);
    std::vector<std::string_view> f;
    switch (payload.front()) {
        case 'H':
            if (splitLines(rest, 3, f) && isVersion(f[0]) && isValidServiceId(f[1]) &&
                isValidRoomId(f[2])) {
                envelope.kind = Envelope::Kind::HELLO;
                envelope.serviceId = std::string(f[1]);
                envelope.roomId = std::string(f[2]);
            }
            break;
        case 'W':
            if (isValidRoomId(rest)) {
                envelope.kind = Envelope::Kind::WELCOME;
                envelope.roomId = std::string(rest);
            }
            break;
        case 'R':
            if (isReasonText(rest)) {
                envelope.kind = Envelope::Kind::REFUSE;
                envelope.text = std::string(rest);
            }
            break;
        case 'M':
            // The text is taken as it is, empty or with newlines; the size test above is its only
            // limit here.
            envelope.kind = Envelope::Kind::MESSAGE;
            envelope.text = std::string(rest);
            break;
        case 'B':
            // Trailing bytes make a goodbye INVALID, and likewise a ping below.
            if (rest.empty()) envelope.kind = Envelope::Kind::BYE;
            break;
        case 'P':
            if (rest.empty()) envelope.kind = Envelope::Kind::PING;
            break;
        case 'E':
            if (rest.size() <= MAX_MARK_BYTES && isValidClientId(rest)) {
                envelope.kind = Envelope::Kind::MARK;
                envelope.text = std::string(rest);
            }
            break;
        default:
            break;
    }
    return envelope;
}

}  // namespace desktop
