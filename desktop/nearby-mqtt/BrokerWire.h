#pragma once
// What the broker component writes to and reads from the broker: topics and payloads. Nothing
// here touches the network, so the fuzz-free tests and the peer tools take it alone.
//
// Topics, all under one prefix P (the setting "desktop.nearby_broker_prefix", "halma-nuvi" by
// default), each naming the device that writes it:
//
//   P/{id}/status          retained: what device {id} is doing (below); its MQTT last will
//                          clears it, so a device that goes away withdraws it
//   P/{from}/to/{to}       one envelope from device {from} to device {to}
//
// The shipped broker configuration lets a client write only below P/{its own client id}/, so
// the {from} of a topic is checked by the broker: the room master knows who sent a message from
// the topic alone, as it knows the sender's connection on the LAN. Everything read from the
// broker is still untrusted: every payload is parsed strictly and anything else is dropped.
//
// Status payloads, fields one per line:
//   "ROOM" 1 serviceId roomId createdMs name     an open room, listed by devices looking
//   "PLAYING" 1 roomId                           a room that started or closed: no longer
//                                                listed, its clients still hear the last will
//   "CLIENT" 1 masterId roomId                   a device in that room: the master hears its
//                                                last will
//   (empty)                                      nothing: withdrawn, or the device went away
//
// Envelopes: one type letter, then the rest.
//   'H' 1 \n serviceId \n roomId    a client asks to join
//   'W' roomId                      the master welcomes it
//   'R' reason                      the master refuses it (a short reason)
//   'M' text                        one game message (at most MAX_MESSAGE_BYTES)
//   'B'                             the sender leaves the room (client) or ends it (master)
//   'P'                             nothing to say: the sender is still there
//   'E' token                       a device's mark to itself: everything queued before it
//                                   (the retained room list) has arrived
#include <cstdint>
#include <string>
#include <string_view>

namespace desktop {

constexpr int BROKER_PROTOCOL_VERSION = 1;
constexpr const char* DEFAULT_TOPIC_PREFIX = "halma-nuvi";
constexpr size_t MAX_CLIENT_ID_BYTES = 64;
constexpr size_t MAX_TOPIC_PREFIX_BYTES = 64;
constexpr size_t MAX_STATUS_BYTES = 512;
constexpr size_t MAX_MARK_BYTES = 32;

// A client id (and a user name, which doubles as the client id) is 1..64 of A-Z a-z 0-9 . _ -:
// no topic separator or wildcard can come in through it.
bool isValidClientId(std::string_view id);
// A prefix is 1..64 visible characters without '+', '#', an empty level or a '$' at the start.
bool isValidTopicPrefix(std::string_view prefix);

class BrokerTopics {
  public:
    explicit BrokerTopics(std::string prefix = DEFAULT_TOPIC_PREFIX) : prefix_(std::move(prefix)) {}
    std::string status(const std::string& id) const { return prefix_ + "/" + id + "/status"; }
    std::string inbox(const std::string& from, const std::string& to) const {
        return prefix_ + "/" + from + "/to/" + to;
    }
    // Every device's status: the room list.
    std::string allStatuses() const { return prefix_ + "/+/status"; }
    // Every envelope to `me`.
    std::string inboxOf(const std::string& me) const { return prefix_ + "/+/to/" + me; }

    struct Parsed {
        enum class Kind { INVALID, STATUS, INBOX } kind = Kind::INVALID;
        std::string from;  // the writer: STATUS and INBOX
        std::string to;    // INBOX only
    };
    // What a topic read from the broker is; INVALID for anything outside the scheme.
    Parsed parse(std::string_view topic) const;

  private:
    std::string prefix_;
};

struct DeviceStatus {
    enum class Kind { INVALID, GONE, ROOM, PLAYING, CLIENT } kind = Kind::INVALID;
    std::string serviceId;   // ROOM
    std::string roomId;      // ROOM, PLAYING, CLIENT
    uint64_t createdMs = 0;  // ROOM: milliseconds since 1970 on the master's clock
    std::string name;        // ROOM
    std::string masterId;    // CLIENT
};

std::string encodeRoomStatus(const std::string& serviceId, const std::string& roomId,
                             uint64_t createdMs, const std::string& name);
std::string encodePlayingStatus(const std::string& roomId);
std::string encodeClientStatus(const std::string& masterId, const std::string& roomId);
DeviceStatus parseStatus(std::string_view payload);

struct Envelope {
    enum class Kind { INVALID, HELLO, WELCOME, REFUSE, MESSAGE, BYE, PING, MARK };
    Kind kind = Kind::INVALID;
    std::string serviceId;  // HELLO
    std::string roomId;     // HELLO, WELCOME
    std::string text;       // REFUSE reason, MESSAGE text, MARK token
};

std::string encodeHello(const std::string& serviceId, const std::string& roomId);
std::string encodeWelcome(const std::string& roomId);
std::string encodeRefuse(const std::string& reason);
std::string encodeMessage(std::string_view text);
std::string encodeBye();
std::string encodePing();
std::string encodeMark(const std::string& token);
Envelope parseEnvelope(std::string_view payload);

// A room id: 16 lower-case hex digits.
bool isValidRoomId(std::string_view id);

}  // namespace desktop
