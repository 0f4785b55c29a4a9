// The datagram and stream formats: what parses, what is refused, and framing across any cut.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/nearby/DiscoveryDatagram.h"
#include "desktop/nearby/StreamFrame.h"

using namespace desktop;

namespace {

// Seven lines, each ended by a newline: marker, protocol version, kind, service id, room id, TCP
// port and room name. The malformed cases below are made by editing one part of this text, so it
// must itself parse; the round-trip test checks that.
const std::string GOOD_ADVERT =
    "HALMA-NEARBY\n1\nROOM\ncom.pindoworks.quorrel.service\n0123456789abcdef\n40001\nMy Room\n";

// Feeds one decoder in slices and reads its broken state only after the last slice, so a failure
// anywhere in the stream is seen. Ten bytes with chunk 3 go in as 3, 3, 3 and 1. The chunk must
// not be zero, or the loop would not advance.
std::vector<Frame> decodeInChunks(const std::string& bytes, size_t chunk, bool& broken) {
    FrameDecoder decoder;
    std::vector<Frame> frames;
    for (size_t at = 0; at < bytes.size(); at += chunk) {
        size_t take = std::min(chunk, bytes.size() - at);
        decoder.feed(reinterpret_cast<const uint8_t*>(bytes.data()) + at, take, frames);
    }
    broken = decoder.broken();
    return frames;
}

// Builds a frame by hand so that the length and type can be wrong. The length is big-endian and
// counts the type byte plus the payload: 4098 becomes the bytes 00 00 10 02 and fits a payload of
// 4097. Nothing here checks it against the payload.
std::string rawFrame(uint32_t length, uint8_t type, const std::string& payload) {
    std::string bytes = {static_cast<char>(length >> 24), static_cast<char>(length >> 16),
                         static_cast<char>(length >> 8), static_cast<char>(length)};
    bytes.push_back(static_cast<char>(type));
    return bytes + payload;
}

}  // namespace

TEST(DiscoveryDatagram, ProbeAndAdvertRoundTrip) {
    ParsedDatagram probe = parseDatagram(encodeProbe("svc.id"));
    EXPECT_EQ(probe.kind, DatagramKind::PROBE);
    EXPECT_EQ(probe.serviceId, "svc.id");

    // 65535 is the highest port there is, and the room name holds a letter outside ASCII, so both
    // must survive the text format unchanged.
    RoomAdvert advert{"svc.id", "00ff00ff00ff00ff", 65535, "Räume 1"};
    ParsedDatagram parsed = parseDatagram(encodeAdvert(advert));
    ASSERT_EQ(parsed.kind, DatagramKind::ADVERT);
    EXPECT_EQ(parsed.advert.roomId, advert.roomId);
    EXPECT_EQ(parsed.advert.tcpPort, 65535);
    EXPECT_EQ(parsed.advert.roomName, advert.roomName);
    EXPECT_EQ(parseDatagram(GOOD_ADVERT).kind, DatagramKind::ADVERT);
}

TEST(DiscoveryDatagram, MalformedOrForeignDatagramsAreInvalid) {
    // Takes the text by value, which leaves GOOD_ADVERT untouched, and changes the first match
    // only. The searched part must occur, since replace() throws when given the position of a
    // failed find().
    auto replace = [](std::string text, const std::string& from, const std::string& to) {
        return text.replace(text.find(from), from.size(), to);
    };
    // The edited adverts sit just outside a rule where they can: a room id of 15 digits or in
    // capitals, port 0 or 65536, a port with a leading zero or a sign, a name that is empty, has a
    // tab or runs to 65 bytes.
    const std::vector<std::string> bad = {
        "",
        "HALMA-NEARBY\n1\nPROBE\nsvc",           // last line not ended
        "HALMA-NEARBY\n1\nPROBE\nsvc\nextra\n",  // a probe with a room's fields
        "HALMA-NEARBY\n1\nPROBE\n\n",            // empty service id
        "HALMA-NEARBY\n1\nPROBE\nsvc id\n",      // space in the service id
        "HALMA-NEARBY\n1\nHELLO\nsvc\n",         // unknown kind
        replace(GOOD_ADVERT, "HALMA-NEARBY", "HALMA-NEARBX"),
        replace(GOOD_ADVERT, "\n1\n", "\n2\n"),  // another protocol version
        replace(GOOD_ADVERT, "0123456789abcdef", "0123456789ABCDEF"),
        replace(GOOD_ADVERT, "0123456789abcdef", "0123456789abcde"),
        replace(GOOD_ADVERT, "40001", "0"),
        replace(GOOD_ADVERT, "40001", "65536"),
        replace(GOOD_ADVERT, "40001", "040001"),
        replace(GOOD_ADVERT, "40001", "+4000"),
        replace(GOOD_ADVERT, "My Room", ""),
        replace(GOOD_ADVERT, "My Room", "My\tRoom"),
        replace(GOOD_ADVERT, "My Room", std::string(65, 'x')),
        GOOD_ADVERT + "\n",
        GOOD_ADVERT + std::string(600, 'x'),
    };
    for (const std::string& datagram : bad) {
        EXPECT_EQ(parseDatagram(datagram).kind, DatagramKind::INVALID) << datagram;
    }
}

TEST(StreamFrame, GluedFramesComeOutWholeAndInOrderWhereverTheStreamIsCut) {
    std::string stream = encodeFrame(FrameType::HELLO, encodeHello("svc")) +
                         encodeFrame(FrameType::MESSAGE, "502:1;") +
                         encodeFrame(FrameType::PING, "") +
                         encodeFrame(FrameType::MESSAGE, std::string(MAX_MESSAGE_BYTES, 'm')) +
                         encodeFrame(FrameType::MESSAGE, "510:3;");
    // Chunks of 1 and 3 cut inside the four length bytes. 4096 is less than the largest frame,
    // which has five bytes before its payload, so that frame spans two feeds at least. The last
    // size delivers all five frames in one feed.
    for (size_t chunk : {size_t{1}, size_t{3}, size_t{4096}, stream.size()}) {
        // Starts with the value the test does not want, so the helper has to overwrite it.
        bool broken = true;
        std::vector<Frame> frames = decodeInChunks(stream, chunk, broken);
        EXPECT_FALSE(broken);
        ASSERT_EQ(frames.size(), 5u) << "chunk " << chunk;
        EXPECT_EQ(frames[0].type, FrameType::HELLO);
        EXPECT_EQ(frames[1].payload, "502:1;");
        EXPECT_EQ(frames[2].type, FrameType::PING);
        EXPECT_EQ(frames[3].payload.size(), MAX_MESSAGE_BYTES);
        EXPECT_EQ(frames[4].payload, "510:3;");
    }
}

TEST(StreamFrame, StreamsThatDoNotFrameBreakForGood) {
    // The huge length has to break on the header alone, since a decoder that waited for the
    // payload would never report an error. Zero leaves no room even for the type byte. In the last
    // row 66 is one type byte plus 65 bytes of reason.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"message over 4 KiB", rawFrame(2 + MAX_MESSAGE_BYTES, 4, std::string(4097, 'x'))},
        {"huge length", rawFrame(0xffffffffu, 4, "")},
        {"zero length", rawFrame(0, 4, "")},
        {"unknown type", rawFrame(1, 9, "")},
        {"type zero", rawFrame(1, 0, "")},
        {"ping with payload", rawFrame(2, 5, "x")},
        {"long refusal", rawFrame(66, 3, std::string(65, 'r'))},
    };
    for (const auto& [what, bytes] : cases) {
        bool broken = false;
        // A good frame follows the bad one. If the decoder found its footing again, "after" would
        // turn up in the frames and the emptiness check would fail.
        std::string stream = bytes + encodeFrame(FrameType::MESSAGE, "after");
        std::vector<Frame> frames = decodeInChunks(stream, 7, broken);
        EXPECT_TRUE(broken) << what;
        EXPECT_TRUE(frames.empty()) << what;
    }
}

TEST(StreamFrame, HelloCarriesServiceAndVersion) {
    std::string serviceId;
    int version = 0;
    ASSERT_TRUE(parseHello(encodeHello("svc.id"), serviceId, version));
    EXPECT_EQ(serviceId, "svc.id");
    EXPECT_EQ(version, NEARBY_PROTOCOL_VERSION);
    // A hello needs a service id without spaces, a newline and a numeric version with nothing
    // missing on either side; a version of five digits is refused as well.
    for (const char* bad : {"", "svc", "svc\n", "\n1", "svc\nx", "s c\n1", "svc\n12345"}) {
        EXPECT_FALSE(parseHello(bad, serviceId, version)) << bad;
    }
}
