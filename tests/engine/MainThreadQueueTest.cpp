// Work posted from other threads runs on the game's thread, at the start of the next frame, in
// the order each thread posted it, and within the queue's bound.
#include <gtest/gtest.h>

#include <map>
#include <thread>
#include <vector>

#include "ServiceTestSupport.h"
#include "engine/Director.h"
#include "engine/MainThreadQueue.h"
#include "engine/headless/HeadlessApp.h"

namespace {

using engine::MainThreadQueue;

TEST(MainThreadQueue, postsFromManyThreadsRunOnTheGamesThreadAtTheNextFrameInOrder) {
    engine::HeadlessApp app;
    constexpr int THREADS = 8;
    constexpr int EACH = 200;
    std::map<int, std::vector<int>> seen;  // only the game's thread writes it
    std::vector<std::thread::id> ranOn;
    std::vector<std::thread> hosts;
    for (int t = 0; t < THREADS; ++t) {
        hosts.emplace_back([&, t] {
            for (int i = 0; i < EACH; ++i) {
                engine::runOnGameThread([&, t, i] {
                    seen[t].push_back(i);
                    ranOn.push_back(std::this_thread::get_id());
                });
            }
        });
    }
    for (std::thread& host : hosts) host.join();
    EXPECT_TRUE(seen.empty());  // nothing runs before the frame
    EXPECT_EQ(MainThreadQueue::shared().pending(), size_t{THREADS * EACH});

    app.step();
    ASSERT_EQ(seen.size(), size_t{THREADS});
    for (const auto& [thread, order] : seen) {
        std::vector<int> expected(EACH);
        for (int i = 0; i < EACH; ++i) expected[i] = i;
        EXPECT_EQ(order, expected) << "thread " << thread;
    }
    for (std::thread::id id : ranOn) ASSERT_EQ(id, std::this_thread::get_id());
    EXPECT_EQ(MainThreadQueue::shared().pending(), 0u);
}

TEST(MainThreadQueue, runsInStoppedFramesAndWhatATaskPostsWaitsForTheNextFrame) {
    engine::HeadlessApp app;
    engine::Director::shared().stopAnimation();
    int runs = 0;
    std::thread([&] {
        engine::runOnGameThread([&] {
            ++runs;
            // An ad dismissed while the loop is stopped restarts it from here.
            engine::Director::shared().startAnimation();
            engine::runOnGameThread([&] { ++runs; });
        });
    }).join();
    app.step();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(engine::Director::shared().isAnimating());
    app.step();
    EXPECT_EQ(runs, 2);
}

TEST(MainThreadQueue, aHostFasterThanTheGameIsBoundedAndTheDropsAreLogged) {
    engine::HeadlessApp app;
    enginetest::LogCapture log;
    int runs = 0;
    for (size_t i = 0; i < MainThreadQueue::MAX_TASKS + 5; ++i) {
        engine::runOnGameThread([&] { ++runs; });
    }
    app.step();
    EXPECT_EQ(runs, static_cast<int>(MainThreadQueue::MAX_TASKS));
    EXPECT_TRUE(log.contains("5 host callbacks dropped")) << log.lines.size();

    // The payload is bounded too: one task may carry up to the whole budget, no more.
    EXPECT_TRUE(engine::runOnGameThread([&] { ++runs; }, MainThreadQueue::MAX_BYTES));
    EXPECT_FALSE(engine::runOnGameThread([&] { ++runs; }, 1));
    app.step();
    EXPECT_TRUE(engine::runOnGameThread([&] { ++runs; }, MainThreadQueue::MAX_BYTES));
    EXPECT_FALSE(engine::runOnGameThread([&] { ++runs; }, MainThreadQueue::MAX_BYTES + 1));
}

TEST(MainThreadQueue, logLinesHaveABudgetOfTheirOwnAndEveryRefusalIsCounted) {
    engine::HeadlessApp app;
    using Kind = MainThreadQueue::Kind;
    MainThreadQueue& queue = MainThreadQueue::shared();
    const uint64_t logsBefore = queue.refused(Kind::ONLY_LOGS);
    const uint64_t changesBefore = queue.refused(Kind::CHANGES_STATE);
    int lines = 0, changes = 0;
    for (size_t i = 0; i < MainThreadQueue::MAX_LOG_TASKS + 3; ++i)
        engine::runOnGameThread([&] { ++lines; }, 0, Kind::ONLY_LOGS);
    EXPECT_FALSE(engine::runOnGameThread([&] { ++lines; }, MainThreadQueue::MAX_LOG_BYTES + 1,
                                         Kind::ONLY_LOGS));
    for (size_t i = 0; i < MainThreadQueue::MAX_TASKS; ++i)
        ASSERT_TRUE(engine::runOnGameThread([&] { ++changes; }));
    EXPECT_FALSE(engine::runOnGameThread([&] { ++changes; }));
    EXPECT_EQ(queue.refused(Kind::ONLY_LOGS), logsBefore + 4);
    EXPECT_EQ(queue.refused(Kind::CHANGES_STATE), changesBefore + 1);
    app.step();
    EXPECT_EQ(lines, static_cast<int>(MainThreadQueue::MAX_LOG_TASKS));
    EXPECT_EQ(changes, static_cast<int>(MainThreadQueue::MAX_TASKS));
}

TEST(MainThreadQueue, aResetForTestsForgetsWhatWaitsAndAGameThatStartsKeepsIt) {
    int runs = 0;
    {
        engine::HeadlessApp app;
        engine::runOnGameThread([&] { ++runs; });
    }  // the app resets the director
    engine::HeadlessApp next;
    next.step();
    EXPECT_EQ(runs, 0);
    // A host's callback made before its game starts runs at the game's first frame.
    engine::runOnGameThread([&] { ++runs; });
    engine::Director::shared().reset(engine::Director::Posted::KEEP);
    next.step();
    EXPECT_EQ(runs, 1);
}

}  // namespace
