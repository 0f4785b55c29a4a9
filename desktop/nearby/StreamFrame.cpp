/*
 * Turns typed payloads into length-prefixed bytes and rebuilds them from a stream cut at arbitrary
 * points. The decoder alternates between filling the header and filling the body, keeping its
 * progress in members so that a frame may span several feed calls. Limits are checked twice: the
 * overall length as soon as the header is complete, the limit of the type once the body is.
 */
#include "desktop/nearby/StreamFrame.h"

#include <algorithm>

#include "desktop/nearby/DiscoveryDatagram.h"

namespace desktop {

namespace {

// The longest payload each type may carry; -1 for a type that does not exist.
long maxPayload(uint8_t type) {
    switch (static_cast<FrameType>(type)) {
        case FrameType::HELLO:
            return MAX_HELLO_BYTES;
        case FrameType::WELCOME:
        case FrameType::PING:
            return 0;
        case FrameType::REFUSE:
            return MAX_REASON_BYTES;
        case FrameType::MESSAGE:
            return MAX_MESSAGE_BYTES;
    }
    // Reached for bytes outside the enumerators, such as 0 or 6.
    return -1;
}

}  // namespace

std::string encodeFrame(FrameType type, std::string_view payload) {
    // The length counts the type byte but not the header: a 3-byte payload gives length 4 and 8
    // bytes in all.
    size_t length = 1 + payload.size();
    std::string frame;
    frame.reserve(FRAME_HEADER_BYTES + length);
    frame.push_back(static_cast<char>((length >> 24) & 0xff));
    frame.push_back(static_cast<char>((length >> 16) & 0xff));
    frame.push_back(static_cast<char>((length >> 8) & 0xff));
    frame.push_back(static_cast<char>(length & 0xff));
    frame.push_back(static_cast<char>(type));
    frame.append(payload);
    return frame;
}

std::string encodeHello(const std::string& serviceId) {
    return serviceId + "\n" + std::to_string(NEARBY_PROTOCOL_VERSION);
}

bool parseHello(std::string_view payload, std::string& serviceId, int& version) {
    size_t split = payload.find('\n');
    if (split == std::string_view::npos) return false;
    std::string_view id = payload.substr(0, split);
    std::string_view number = payload.substr(split + 1);
    // Four digits keep the value at 9999 or less, so the sum below cannot overflow. The outputs
    // are written only after every check has passed.
    if (!isValidServiceId(id) || number.empty() || number.size() > 4) return false;
    int value = 0;
    for (char c : number) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    serviceId = std::string(id);
    version = value;
    return true;
}

FrameDecoder::Status FrameDecoder::feed(const uint8_t* data, size_t size,
                                        std::vector<Frame>& frames) {
    while (size > 0 && !broken_) {
        if (headerHave_ < FRAME_HEADER_BYTES) {
            size_t take = std::min(size, FRAME_HEADER_BYTES - headerHave_);
            std::copy(data, data + take, header_ + headerHave_);
            headerHave_ += take;
            data += take;
            size -= take;
            if (headerHave_ < FRAME_HEADER_BYTES) break;
            bodyLength_ = (size_t{header_[0]} << 24) | (size_t{header_[1]} << 16) |
                          (size_t{header_[2]} << 8) | size_t{header_[3]};
            // Checked before the reserve, so that a bogus length cannot ask for gigabytes.
            if (bodyLength_ == 0 || bodyLength_ > MAX_FRAME_BODY_BYTES) {
                broken_ = true;
                break;
            }
            body_.clear();
            body_.reserve(bodyLength_);
        }
        // This may be zero when the chunk ends with the header; the body then stays short and the
        // next call resumes here.
        size_t take = std::min(size, bodyLength_ - body_.size());
        body_.append(reinterpret_cast<const char*>(data), take);
        data += take;
        size -= take;
        if (body_.size() < bodyLength_) break;

        auto type = static_cast<uint8_t>(body_[0]);
        long limit = maxPayload(type);
        // The payload is one byte less than the body: a PING of body length 2 has 1 > 0 and breaks
        // the stream.
        if (limit < 0 || static_cast<long>(bodyLength_ - 1) > limit) {
            broken_ = true;
            break;
        }
        frames.push_back({static_cast<FrameType>(type), body_.substr(1)});
        headerHave_ = 0;
        body_.clear();
    }
    // Frames completed before the break stay in the caller's vector, even when the answer is
    // BROKEN.
    return broken_ ? Status::BROKEN : Status::OK;
}

}  // namespace desktop
