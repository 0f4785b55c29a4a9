// The queue between the network thread and the game stays bounded when a sender floods or the
// game stops polling.
#include <gtest/gtest.h>

#include "desktop/nearby/NearbyEventQueue.h"
#include "desktop/nearby/StreamFrame.h"

using namespace desktop;
using Kind = NearbyEvent::Kind;

namespace {

NearbyEvent event(Kind kind, std::string message = {}, std::string sender = "client-1") {
    NearbyEvent e;
    e.kind = kind;
    e.text = std::move(sender);
    e.message = std::move(message);
    return e;
}

}  // namespace

TEST(NearbyEventQueue, LogsAreBoundedAndEverythingIsDrainedInOrder) {
    NearbyEventQueue queue;
    for (size_t i = 0; i < MAX_QUEUED_LOGS; ++i) ASSERT_TRUE(queue.push(event(Kind::NATIVE_LOG)));
    EXPECT_FALSE(queue.push(event(Kind::NATIVE_LOG)));
    ASSERT_TRUE(queue.push(event(Kind::MESSAGE_RECEIVED, "502:1;")));
    // A lost peer is still reported.
    EXPECT_TRUE(queue.push(event(Kind::DISCONNECTED)));
    auto taken = queue.takeAll();
    ASSERT_EQ(taken.size(), MAX_QUEUED_LOGS + 2);
    EXPECT_EQ(taken[MAX_QUEUED_LOGS].message, "502:1;");
    EXPECT_EQ(taken.back().kind, Kind::DISCONNECTED);
    EXPECT_TRUE(queue.push(event(Kind::NATIVE_LOG)));
}

// A sender that floods by count or by bytes reaches its own limit; the quiet sender beside it
// still gets every message through, and taking everything frees the flooder's allowance again.
TEST(NearbyEventQueue, EachSenderHasItsOwnAllowance) {
    struct Flood {
        const char* what;
        std::string message;
        size_t fits;
    };
    std::string large(MAX_MESSAGE_BYTES, 'x');
    for (const Flood& flood : {Flood{"tiny messages", "502:1;", MAX_QUEUED_MESSAGES_PER_SENDER},
                               Flood{"4 KiB messages", large,
                                     MAX_QUEUED_MESSAGE_BYTES_PER_SENDER / MAX_MESSAGE_BYTES}}) {
        SCOPED_TRACE(flood.what);
        NearbyEventQueue queue;
        for (size_t i = 0; i < flood.fits; ++i) {
            ASSERT_TRUE(queue.push(event(Kind::MESSAGE_RECEIVED, flood.message, "flooder")));
        }
        EXPECT_FALSE(queue.push(event(Kind::MESSAGE_RECEIVED, flood.message, "flooder")));
        for (int i = 0; i < 10; ++i) {
            EXPECT_TRUE(queue.push(event(Kind::MESSAGE_RECEIVED, "511:1;", "quiet")));
        }
        EXPECT_TRUE(queue.push(event(Kind::DISCONNECTED)));
        EXPECT_EQ(queue.takeAll().size(), flood.fits + 11);
        EXPECT_TRUE(queue.push(event(Kind::MESSAGE_RECEIVED, flood.message, "flooder")));
    }
}

// Many senders at once (new connections while the game does not poll) meet the limit of all
// senders together, which still leaves room for losses and results.
TEST(NearbyEventQueue, AllSendersTogetherAreBoundedBelowTheEventLimit) {
    NearbyEventQueue queue;
    size_t senders = MAX_QUEUED_MESSAGES / MAX_QUEUED_MESSAGES_PER_SENDER;
    for (size_t s = 0; s < senders; ++s) {
        for (size_t i = 0; i < MAX_QUEUED_MESSAGES_PER_SENDER; ++i) {
            ASSERT_TRUE(
                queue.push(event(Kind::MESSAGE_RECEIVED, "502:1;", "client-" + std::to_string(s))));
        }
    }
    EXPECT_FALSE(queue.push(event(Kind::MESSAGE_RECEIVED, "502:1;", "one-more")));
    EXPECT_TRUE(queue.push(event(Kind::DISCONNECTED)));
    EXPECT_TRUE(queue.push(event(Kind::CONNECTING_RESULT)));
}

// The game takes its messages as C strings: one with a NUL byte would reach it cut short, so it
// is dropped whole and a log line says whose it was.
TEST(NearbyEventQueue, AMessageWithANulByteIsDroppedWhole) {
    using namespace std::string_literals;
    NearbyEventQueue queue;
    EXPECT_TRUE(queue.push(event(Kind::MESSAGE_RECEIVED, "501:3\0:5;"s, "client-2")));
    EXPECT_TRUE(queue.push(event(Kind::MESSAGE_RECEIVED, "501:3:5;")));
    auto taken = queue.takeAll();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].kind, Kind::NATIVE_LOG);
    EXPECT_EQ(taken[0].text, "msg_code 501 dropped: a NUL byte in the message from client-2");
    EXPECT_EQ(taken[1].message, "501:3:5;");
}
