#pragma once
// The framing of a room connection (TCP).
//
// Every frame is a 4-byte big-endian body length followed by the body: one type byte and the
// payload. A game message travels whole in one MESSAGE frame, at most 4 KiB of it. A length of
// zero, a body longer than the largest legal frame, an unknown type or a payload too long for its
// type means the stream does not frame: the decoder turns BROKEN for good and the connection is
// dropped.
//
// The exchange: the joining device sends HELLO ("service id\nversion"); the room master answers
// WELCOME or REFUSE (a short reason) and from then on both sides send MESSAGE and PING frames.
// PING only proves the sender is alive.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

constexpr size_t MAX_MESSAGE_BYTES = 4096;
constexpr size_t MAX_REASON_BYTES = 64;
constexpr size_t MAX_HELLO_BYTES = 160;
constexpr size_t FRAME_HEADER_BYTES = 4;
constexpr size_t MAX_FRAME_BODY_BYTES = 1 + MAX_MESSAGE_BYTES;

enum class FrameType : uint8_t { HELLO = 1, WELCOME = 2, REFUSE = 3, MESSAGE = 4, PING = 5 };

struct Frame {
    FrameType type = FrameType::PING;
    std::string payload;
};

// The payload must fit its type (callers check message lengths before framing).
std::string encodeFrame(FrameType type, std::string_view payload);

std::string encodeHello(const std::string& serviceId);
// True for a well-formed hello; fills the service id and the version.
bool parseHello(std::string_view payload, std::string& serviceId, int& version);

class FrameDecoder {
  public:
    enum class Status { OK, BROKEN };
    // Consumes bytes and appends every completed frame to `frames`. Holds at most one frame's
    // bytes in between. Once BROKEN, further bytes are ignored.
    Status feed(const uint8_t* data, size_t size, std::vector<Frame>& frames);
    bool broken() const { return broken_; }

  private:
    uint8_t header_[FRAME_HEADER_BYTES] = {};
    size_t headerHave_ = 0;
    size_t bodyLength_ = 0;
    std::string body_;
    bool broken_ = false;
};

}  // namespace desktop
