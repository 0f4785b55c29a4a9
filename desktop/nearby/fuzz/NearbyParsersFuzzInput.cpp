#include <string>
#include <string_view>
#include <vector>

#include "desktop/nearby/DiscoveryDatagram.h"
#include "desktop/nearby/NearbyOptions.h"
#include "desktop/nearby/StreamFrame.h"
#include "desktop/nearby/fuzz/NearbyParsersFuzz.h"

namespace desktop {

namespace {

// What the parsers promise whatever the bytes: a parsed datagram encodes back to the same
// bytes, decoded frames fit their limits, and the decoder holds no more than one frame.
void check(bool condition) {
    if (!condition) __builtin_trap();
}

void fuzzDatagram(std::string_view bytes) {
    ParsedDatagram parsed = parseDatagram(bytes);
    if (parsed.kind == DatagramKind::PROBE) check(encodeProbe(parsed.serviceId) == bytes);
    if (parsed.kind == DatagramKind::ADVERT) check(encodeAdvert(parsed.advert) == bytes);
}

void fuzzStream(const uint8_t* data, size_t size) {
    if (size == 0) return;
    // The first byte sets the chunk size, as the network cuts the stream anywhere.
    size_t chunk = 1 + data[0] % 64;
    ++data;
    --size;
    FrameDecoder decoder;
    std::vector<Frame> frames;
    std::string reencoded;
    size_t fed = 0;
    while (fed < size && !decoder.broken()) {
        size_t take = std::min(chunk, size - fed);
        decoder.feed(data + fed, take, frames);
        fed += take;
    }
    for (const Frame& frame : frames) {
        check(frame.payload.size() <= MAX_MESSAGE_BYTES);
        reencoded += encodeFrame(frame.type, frame.payload);
        std::string serviceId;
        int version = 0;
        if (frame.type == FrameType::HELLO) parseHello(frame.payload, serviceId, version);
    }
    // Whole frames come out exactly as they went in.
    check(reencoded.size() <= size);
    check(std::string_view(reinterpret_cast<const char*>(data), reencoded.size()) == reencoded);
}

}  // namespace

void fuzzNearbyParsers(const uint8_t* data, size_t size) {
    if (size == 0) return;
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 4) {
        case 0:
            fuzzDatagram(rest);
            break;
        case 1:
            fuzzStream(data + 1, size - 1);
            break;
        case 2: {
            std::string serviceId;
            int version = 0;
            parseHello(rest, serviceId, version);
            break;
        }
        case 3: {
            std::vector<NearbyTarget> targets;
            std::string error;
            uint16_t port = 0;
            if (parseNearbyTargets(rest, targets, error))
                check(targets.size() <= MAX_NEARBY_TARGETS);
            parseNearbyPort(rest, port, error);
            break;
        }
    }
}

}  // namespace desktop
