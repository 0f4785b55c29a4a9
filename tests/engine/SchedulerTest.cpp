// Node timers: intervals, one-shot delays, unscheduling, and their tie to the node's life.
#include <vector>

#include "EngineTestSupport.h"

using namespace engine;
using enginetest::FRAME;

namespace {

class SchedulerTest : public enginetest::SceneFixture {};

// Elapsed time adds up per timer, and each whole interval in it is one call. For 0.075 with frames
// of 0.1, the first frame makes one call and leaves 0.025, the second makes one and leaves 0.05,
// and the third reaches 0.15, which is two calls, four in all.
TEST_F(SchedulerTest, IntervalCallbacksFireOncePerElapsedInterval) {
    struct Case {
        double interval;
        double frameLength;
        int frameCount;
        int expectedCalls;
    };
    const std::vector<Case> cases = {
        {0.0, FRAME, 60, 60},  // every frame
        {0.1, FRAME, 60, 10},  // the online screens' urgent poll
        {0.5, FRAME, 59, 1},   // the second firing is due on frame 60, not before
        {0.5, FRAME, 60, 2},  {0.1, 0.35, 1, 3},  // a long frame catches up whole intervals
        {0.075, 0.1, 3, 4},                       // remainders carry over: 0.3 s is four intervals
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "interval " << c.interval << " frame " << c.frameLength);
        Node* n = addNode();
        int calls = 0;
        n->schedule([&](float) { ++calls; }, c.interval, "poll");
        for (int i = 0; i < c.frameCount; ++i) app().step(c.frameLength);
        EXPECT_EQ(calls, c.expectedCalls);
        // Ends the timer too, whose callback refers to this pass's counter.
        n->removeFromParent();
    }
}

TEST_F(SchedulerTest, ScheduleOnceFiresAfterItsDelayAndThenIsGone) {
    Node* n = addNode();
    int calls = 0;
    n->scheduleOnce([&](float) { ++calls; }, 0.5, "once");
    // Twenty-nine frames end just short of half a second; the step after them reaches it.
    frames(29);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(n->isScheduled("once"));
    app().step();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(n->isScheduled("once"));
    app().advance(1.0);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, UnscheduleFromInsideItsOwnCallbackStopsIt) {
    // The waiting room's waitDoneTransition: poll until a flag is set, then unschedule itself.
    Node* n = addNode();
    int calls = 0;
    n->schedule(
        [&](float) {
            // One second would hold ten calls, so stopping at three shows that no call follows the
            // removal.
            if (++calls == 3 && n->isScheduled("wait")) n->unschedule("wait");
        },
        0.1, "wait");
    app().advance(1.0);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(n->isScheduled("wait"));
}

TEST_F(SchedulerTest, SchedulingAKeyAgainReplacesTheTimer) {
    Node* n = addNode();
    int first = 0, second = 0;
    n->schedule([&](float) { ++first; }, 0.1, "k");
    // The key is what identifies a timer on a node, so the first callback is dropped before it
    // ever runs.
    n->schedule([&](float) { ++second; }, 0.5, "k");
    app().advance(1.0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 2);
}

TEST_F(SchedulerTest, TimersEndWithTheNodeAndWaitWhileItIsPausedOrOutOfTheScene) {
    Node* n = addNode();
    int calls = 0;
    n->schedule([&](float) { ++calls; }, 0.0, "tick");
    frames(2);
    n->pause();
    frames(2);
    EXPECT_EQ(calls, 2);
    n->resume();
    app().step();
    EXPECT_EQ(calls, 3);

    // The frames so far have drained the pool, so without this reference the removal would free n
    // while the test still uses it.
    RefPtr<Node> held = n;
    n->removeFromParentAndCleanup(false);  // out of the scene, timers kept
    frames(2);
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(n->isScheduled("tick"));
    scene_->addChild(n);
    app().step();
    EXPECT_EQ(calls, 4);

    n->removeFromParent();  // with clean-up
    EXPECT_FALSE(n->isScheduled("tick"));
    // Coming back into the scene does not bring back a timer that the clean-up ended.
    scene_->addChild(n);
    frames(2);
    EXPECT_EQ(calls, 4);
}

TEST_F(SchedulerTest, ScheduleUpdateCallsUpdateEveryFrameWithTheFrameTime) {
    struct Ticker : Node {
        std::vector<float> seen;
        void update(float dt) override { seen.push_back(dt); }
    };
    auto* ticker = new Ticker();
    ticker->autorelease();
    scene_->addChild(ticker);
    ticker->scheduleUpdate();
    app().step(0.02);
    app().step(0.03);
    // Exact equality: each call must get its own frame's length, neither averaged nor fixed.
    EXPECT_EQ(ticker->seen, (std::vector<float>{0.02f, 0.03f}));
    ticker->unscheduleUpdate();
    app().step();
    EXPECT_EQ(ticker->seen.size(), 2u);
}

TEST_F(SchedulerTest, TimerScheduledDuringATickStartsCountingOnTheNextOne) {
    Node* a = addNode();
    Node* b = addNode();
    int calls = 0;
    a->scheduleOnce([&](float) { b->schedule([&](float) { ++calls; }, 0.0, "late"); }, 0.0,
                    "early");
    app().step();
    // The timer was added while this tick was running; an interval of 0 would otherwise have let
    // it fire at once.
    EXPECT_EQ(calls, 0);
    app().step();
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, CallbackRemovingItsOwnNodeIsSafe) {
    const int64_t before = Node::getLiveCount();
    Node* n = addNode();
    // The callback holds a plain pointer, so the timer does not keep the node alive and the live
    // count can fall back.
    n->schedule([n](float) { n->removeFromParent(); }, 0.0, "bye");
    app().step();
    app().step();
    EXPECT_EQ(Node::getLiveCount(), before);
}

}  // namespace
