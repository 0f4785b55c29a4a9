// The queue between the network thread and the game stays bounded when the game stops polling.
#include <gtest/gtest.h>

#include "desktop/nearby/NearbyEventQueue.h"

using namespace desktop;
using Kind = NearbyEvent::Kind;

namespace {

NearbyEvent event(Kind kind, std::string message = {}) {
    NearbyEvent e;
    e.kind = kind;
    e.message = std::move(message);
    return e;
}

}  // namespace

TEST(NearbyEventQueue, MessagesAndLogsAreBoundedAndDrainedInOrder) {
    NearbyEventQueue queue;
    for (size_t i = 0; i < MAX_QUEUED_LOGS; ++i) ASSERT_TRUE(queue.push(event(Kind::NATIVE_LOG)));
    EXPECT_FALSE(queue.push(event(Kind::NATIVE_LOG)));
    // Messages count in bytes: a few large ones reach the limit long before the count does.
    std::string large(MAX_QUEUED_MESSAGE_BYTES / 4, 'x');
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(queue.push(event(Kind::MESSAGE_RECEIVED, large)));
    EXPECT_FALSE(queue.push(event(Kind::MESSAGE_RECEIVED, "1")));
    // A lost peer is still reported.
    EXPECT_TRUE(queue.push(event(Kind::DISCONNECTED)));

    auto taken = queue.takeAll();
    ASSERT_EQ(taken.size(), MAX_QUEUED_LOGS + 5);
    EXPECT_EQ(taken.back().kind, Kind::DISCONNECTED);
    // Taking frees the room again; the count limit holds for small messages too.
    for (size_t i = 0; i < MAX_QUEUED_MESSAGES; ++i) {
        ASSERT_TRUE(queue.push(event(Kind::MESSAGE_RECEIVED, "502:1;")));
    }
    EXPECT_FALSE(queue.push(event(Kind::MESSAGE_RECEIVED, "502:1;")));
    EXPECT_TRUE(queue.push(event(Kind::NATIVE_LOG)));
}
