// Actions on the virtual clock: when they end, where they end, and how sequences hand time on.
#include <functional>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/ActionComposite.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"

using namespace engine;
using enginetest::FRAME;

namespace {

class ActionTest : public enginetest::SceneFixture {};

// One row of the table below. The action is made by a function, so it comes into being only when
// its row runs, just before a node takes it.
struct EndCase {
    const char* name;
    std::function<Action*()> make;
    int framesToEnd;  // the action must still run one frame earlier
    std::function<void(const Node&)> expectEnd;
};

// The start values differ from a node's usual ones, so an action that ignores where it starts
// shows up: MoveBy (5, 5) must end at (15, 25). The rotation of 350 makes the short way to 10
// cross the full turn, +20 degrees to 370, and the result is not wrapped back to 10.
void prepare(Node& n) {
    n.setPosition(10.0f, 20.0f);
    n.setScale(2.0f);
    n.setRotation(350.0f);
    n.setOpacity(100);
    n.setColor({200, 100, 0});
}

TEST_F(ActionTest, EachActionEndsExactlyWhenItsDurationHasElapsedAtItsEndValue) {
    // The frame counts are the duration times 60, rounded up: 0.5 s takes 30 frames, while the
    // 0.075 s of RotateBy is 4.5 frames and so ends in the fifth. Most end values are compared
    // exactly, so an action must set its target in the last frame and not merely come close.
    const std::vector<EndCase> cases = {
        {"MoveTo",
         [] {
             return MoveTo::create(0.5, {100.0f, -40.0f});
         },
         30, [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(100.0f, -40.0f)); }},
        {"MoveBy",
         [] {
             return MoveBy::create(0.25, {5.0f, 5.0f});
         },
         15, [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(15.0f, 25.0f)); }},
        {"JumpTo",
         [] {
             return JumpTo::create(0.5, {300.0f, 400.0f}, 25.0f, 1);
         },
         30, [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(300.0f, 400.0f)); }},
        {"JumpBy in place",
         [] {
             // Three hops with no distance must land exactly on the starting point, with nothing
             // left over from the arc.
             return JumpBy::create(2.5, {0.0f, 0.0f}, 15.0f, 3);
         },
         150, [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(10.0f, 20.0f)); }},
        {"ScaleTo", [] { return ScaleTo::create(0.3, 0.55f, 0.75f); }, 18,
         [](const Node& n) {
             EXPECT_EQ(n.getScaleX(), 0.55f);
             EXPECT_EQ(n.getScaleY(), 0.75f);
         }},
        {"ScaleBy", [] { return ScaleBy::create(0.1, 0.5f); }, 6,
         [](const Node& n) { EXPECT_EQ(n.getScale(), 1.0f); }},
        {"RotateTo the short way", [] { return RotateTo::create(0.2, 10.0f); }, 12,
         [](const Node& n) { EXPECT_FLOAT_EQ(n.getRotation(), 370.0f); }},
        {"RotateBy", [] { return RotateBy::create(0.075, 20.0f); }, 5,
         [](const Node& n) { EXPECT_FLOAT_EQ(n.getRotation(), 370.0f); }},
        {"FadeIn", [] { return FadeIn::create(0.25); }, 15,
         [](const Node& n) { EXPECT_EQ(n.getOpacity(), 255); }},
        {"FadeOut", [] { return FadeOut::create(0.3); }, 18,
         [](const Node& n) { EXPECT_EQ(n.getOpacity(), 0); }},
        {"FadeTo", [] { return FadeTo::create(0.25, 125); }, 15,
         [](const Node& n) { EXPECT_EQ(n.getOpacity(), 125); }},
        {"TintTo", [] { return TintTo::create(0.25, 166, 166, 166); }, 15,
         [](const Node& n) { EXPECT_EQ(n.getColor(), Color3B(166, 166, 166)); }},
        {"Blink restores visibility", [] { return Blink::create(1.0, 2); }, 60,
         [](const Node& n) { EXPECT_TRUE(n.isVisible()); }},
        {"DelayTime", [] { return DelayTime::create(1.2); }, 72, [](const Node&) {}},
        {"EaseBackOut", [] { return EaseBackOut::create(ScaleTo::create(0.25, 0.8f)); }, 15,
         [](const Node& n) { EXPECT_EQ(n.getScale(), 0.8f); }},
        {"EaseSineOut jump",
         [] {
             return EaseSineOut::create(JumpTo::create(0.5, {7.0f, 8.0f}, 25.0f, 1));
         },
         30, [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(7.0f, 8.0f)); }},
        {"EaseSineIn",
         [] {
             // Measured from the start: 20 - 130 = -110. The exact comparison needs the curve to
             // give exactly 1 at the end.
             return EaseSineIn::create(MoveBy::create(0.3, {0.0f, -130.0f}));
         },
         18, [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(10.0f, -110.0f)); }},
        {"EaseSineInOut", [] { return EaseSineInOut::create(ScaleTo::create(0.75, 0.9f)); }, 45,
         [](const Node& n) { EXPECT_EQ(n.getScale(), 0.9f); }},
        {"EaseElasticOut", [] { return EaseElasticOut::create(ScaleTo::create(0.75, 1.0f), 0.3f); },
         45, [](const Node& n) { EXPECT_EQ(n.getScale(), 1.0f); }},
        {"Sequence", [] { return Sequence::create(DelayTime::create(0.1), FadeOut::create(0.15)); },
         15, [](const Node& n) { EXPECT_EQ(n.getOpacity(), 0); }},
        {"Spawn ends with its longest",
         [] {
             // The move is over after 12 frames and the fade after 18. The spawn has to last for
             // the longer one and keep the end value of the shorter.
             return Spawn::create(FadeOut::create(0.3), MoveBy::create(0.2, {0.0f, 130.0f}));
         },
         18,
         [](const Node& n) {
             EXPECT_EQ(n.getOpacity(), 0);
             EXPECT_EQ(n.getPosition(), Vec2(10.0f, 150.0f));
         }},
        {"Repeat", [] { return Repeat::create(RotateBy::create(0.1, 10.0f), 3); }, 18,
         [](const Node& n) { EXPECT_FLOAT_EQ(n.getRotation(), 380.0f); }},
    };
    // Every case gets a fresh node, which is removed again afterwards, so no state passes from one
    // row to the next.
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        prepare(*n);
        n->runAction(c.make());
        // Stopping one frame short and then stepping once pins the end to a single frame: an
        // action that is early fails the first check, one that is late the second.
        frames(c.framesToEnd - 1);
        EXPECT_EQ(n->getNumberOfRunningActions(), 1u) << "ended early";
        app().step();
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u) << "did not end on time";
        c.expectEnd(*n);
        n->removeFromParent();
    }
}

TEST(EasingTest, CurvesStartAtZeroEndAtOneAndHaveTheirShapeBetween) {
    struct Curve {
        const char* name;
        std::function<double(double)> f;
        double atHalf;
    };
    // Values above 1 are overshoot. For elasticOut with period 0.3 the half-way value is 1 + 2^-5
    // * 0.5 = 1.015625; for the sine curves it follows from the sine of 45 degrees, the square
    // root of 0.5.
    const std::vector<Curve> curves = {
        {"backOut", easing::backOut, 1.0876975},
        {"sineIn", easing::sineIn, 1.0 - std::sqrt(0.5)},
        {"sineOut", easing::sineOut, std::sqrt(0.5)},
        {"sineInOut", easing::sineInOut, 0.5},
        {"elasticOut 0.3", [](double t) { return easing::elasticOut(t, 0.3); }, 1.015625},
    };
    for (const Curve& c : curves) {
        SCOPED_TRACE(c.name);
        // The ends are compared without tolerance because eased actions have to land exactly on
        // their targets.
        EXPECT_EQ(c.f(0.0), 0.0);
        EXPECT_EQ(c.f(1.0), 1.0);
        EXPECT_NEAR(c.f(0.5), c.atHalf, 1e-6);
    }
}

TEST_F(ActionTest, BackOutOvershootsItsTargetBeforeSettling) {
    Node* n = addNode();
    n->setScale(0.0f);
    n->runAction(EaseBackOut::create(ScaleTo::create(0.25, 1.0f)));
    // Scaling from 0 to 1 makes the scale equal to the curve itself. It is about 1.088 half way,
    // so 1.05 is passed with room to spare even though only whole frames are sampled.
    float highest = 0.0f;
    for (int i = 0; i < 15; ++i) {
        app().step();
        highest = std::max(highest, n->getScale());
    }
    EXPECT_GT(highest, 1.05f);
    EXPECT_EQ(n->getScale(), 1.0f);
}

TEST_F(ActionTest, SequenceCarriesOvershootSoCallbacksRunAtTheirInstantInOrder) {
    // Frames of 0.1 s against steps of 0.25 s: without the carry the second call-back would
    // slip to 0.6 s.
    Node* n = addNode();
    std::vector<std::string> calls;
    // Declared outside the loop because mark reads it at the moment a call-back fires, which dates
    // the call by its frame.
    int frame = 0;
    auto mark = [&](const char* what) {
        calls.push_back(std::string(what) + "@" + std::to_string(frame));
    };
    n->runAction(Sequence::create(DelayTime::create(0.25), CallFunc::create([&] { mark("a"); }),
                                  CallFunc::create([&] { mark("b"); }), DelayTime::create(0.25),
                                  CallFunc::create([&] { mark("c"); })));
    for (frame = 1; frame <= 6; ++frame) app().step(0.1);
    // The first delay ends at 0.25 s, within frame 3, and both call-backs run there. The remaining
    // 0.05 s counts towards the second delay, which therefore ends at 0.5 s, in frame 5.
    EXPECT_EQ(calls, (std::vector<std::string>{"a@3", "b@3", "c@5"}));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, StaggeredHopSequencesFollowOneAnotherWithoutGapOrOverlap) {
    // The pawn's move: each hop waits 0.5 s more than the one before, then jumps for 0.5 s.
    Node* pawn = addNode();
    const std::vector<Vec2> path = {{0, 0}, {100, 0}, {200, 50}};
    for (std::size_t k = 0; k < path.size(); ++k) {
        // All three sequences run on the pawn at once, and only their delays keep them apart: hop
        // k starts at 0.5 + 0.5k and ends at 1 + 0.5k, just when the next one starts. Each jump
        // must therefore set out from where the pawn is by then, not from where it was when the
        // action was added.
        pawn->runAction(Sequence::create(DelayTime::create(0.5 + 0.5 * k),
                                         JumpTo::create(0.5, path[k], 25.0f, 1)));
    }
    app().advance(1.5);
    // At 1.5 s the second hop has just landed and the third is due, so one sequence is left.
    EXPECT_EQ(pawn->getPosition(), path[1]);
    EXPECT_EQ(pawn->getNumberOfRunningActions(), 1u);
    app().advance(0.25);
    // Half way from (100, 0) to (200, 50) the straight line is at 25; the arc comes on top of
    // that.
    EXPECT_GT(pawn->getPositionY(), 25.0f) << "mid-hop above the straight line";
    app().advance(0.25);
    EXPECT_EQ(pawn->getPosition(), path[2]);
    EXPECT_EQ(pawn->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ZeroLengthActionsCompleteOnTheNextTick) {
    Node* n = addNode();
    std::vector<int> calls;
    n->runAction(CallFunc::create([&] { calls.push_back(1); }));
    n->runAction(Sequence::create(Hide::create(), CallFunc::create([&] { calls.push_back(2); })));
    n->runAction(DelayTime::create(0.0));
    // Running an action only registers it. Even one without length waits for the next tick.
    EXPECT_TRUE(calls.empty());
    app().step();
    // Actions of one node run in the order they were added, and the whole sequence finishes within
    // the same tick.
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_FALSE(n->isVisible());
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ActionRunDuringATickStartsOnTheNextOne) {
    Node* a = addNode();
    Node* b = addNode();
    a->runAction(CallFunc::create([&] { b->runAction(MoveBy::create(2 * FRAME, {10.0f, 0.0f})); }));
    app().step();
    // Had the move started in the tick that added it, b would already be at 5, one of its two
    // frames done.
    EXPECT_EQ(b->getPositionX(), 0.0f);
    frames(2);
    EXPECT_EQ(b->getPositionX(), 10.0f);
}

TEST_F(ActionTest, PausingANodeHoldsItsActionsUntilResumed) {
    Node* n = addNode();
    n->runAction(MoveBy::create(1.0, {60.0f, 0.0f}));
    app().advance(0.5);
    n->pause();
    app().advance(2.0);
    // Half of the 60 was covered before the pause, and the 2 s spent paused add nothing. The
    // remaining 0.5 s after resuming covers the other half.
    EXPECT_FLOAT_EQ(n->getPositionX(), 30.0f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    n->resume();
    app().advance(0.5);
    EXPECT_EQ(n->getPositionX(), 60.0f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, StoppingByTagAndStoppingAll) {
    Node* n = addNode();
    Action* fade = n->runAction(FadeOut::create(1.0));
    // The pointer returned by runAction is the running action itself, so a tag set afterwards
    // still counts for the lookup.
    fade->setTag(7);
    n->runAction(MoveBy::create(1.0, {10.0f, 0.0f}));
    EXPECT_EQ(n->getActionByTag(7), fade);
    n->stopActionByTag(7);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    app().advance(1.0);
    // The fade was stopped before its first tick, so the opacity never changed, while the untagged
    // move ran to its end.
    EXPECT_EQ(n->getOpacity(), 255);
    EXPECT_EQ(n->getPositionX(), 10.0f);
    n->runAction(MoveBy::create(1.0, {10.0f, 0.0f}));
    n->stopAllActions();
    app().advance(1.0);
    EXPECT_EQ(n->getPositionX(), 10.0f);
}

TEST_F(ActionTest, CallbackThatStopsItsOwnSequenceEndsIt) {
    Node* n = addNode();
    int after = 0;
    // The first call-back stops the very sequence that is executing it. The second is due in the
    // same tick, so the sequence must notice the stop between two steps.
    n->runAction(Sequence::create(CallFunc::create([n] { n->stopAllActions(); }),
                                  CallFunc::create([&] { ++after; })));
    app().advance(0.5);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RemoveSelfTakesTheNodeOutAndStopsWhatFollows) {
    // Taken before the node exists, so an equal count at the end shows that the node was freed
    // although its own action removed it. The pointer n must not be used after that.
    const int64_t before = Node::getLiveCount();
    Node* n = addNode();
    int after = 0;
    n->runAction(Sequence::create(DelayTime::create(0.1), RemoveSelf::create(),
                                  CallFunc::create([&] { ++after; })));
    app().advance(0.2);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(Node::getLiveCount(), before);
}

TEST_F(ActionTest, RepeatForeverRestartsAndCountsWholeRounds) {
    Node* n = addNode();
    int rounds = 0;
    n->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.075), CallFunc::create([&] { ++rounds; }))));
    // Time left over from a round goes into the next: 0.3 / 0.075 = 4.
    app().step(0.3);  // one long frame catches up four rounds
    EXPECT_EQ(rounds, 4);
    int instants = 0;
    // A round without length uses up no time, so catching up as above would never finish; one
    // round a tick is the limit.
    n->runAction(RepeatForever::create(CallFunc::create([&] { ++instants; })));
    frames(3);
    EXPECT_EQ(instants, 3) << "a round of length 0 runs once a tick";
}

TEST_F(ActionTest, BlinkTogglesVisibilityAtItsRate) {
    Node* n = addNode();
    // Two blinks in 1 s make halves of 0.25 s, hidden first. Frame 10 (0.167 s) falls into the
    // hidden half and frame 20 (0.333 s) into the visible one.
    n->runAction(RepeatForever::create(Blink::create(1.0, 2)));
    frames(10);  // 1/6 s: first half of the first blink
    EXPECT_FALSE(n->isVisible());
    frames(10);  // 1/3 s: second half
    EXPECT_TRUE(n->isVisible());
    n->stopAllActions();
    EXPECT_TRUE(n->isVisible());
}

TEST_F(ActionTest, JumpRisesToItsHeightHalfwayThroughEachJump) {
    Node* n = addNode();
    n->runAction(JumpBy::create(1.0, {0.0f, 0.0f}, 15.0f, 1));
    app().advance(0.5);
    EXPECT_NEAR(n->getPositionY(), 15.0f, 1e-4);
    app().advance(0.5);
    EXPECT_EQ(n->getPositionY(), 0.0f);
}

TEST_F(ActionTest, MovesRunningTogetherAddUp) {
    Node* n = addNode();
    // Each action has to add its own change to the position; one that wrote absolute positions
    // would wipe out the other's. The jump's arc is back at 0 by the end, which leaves 100 across
    // and 50 up. The tolerance covers the rounding of the many small additions.
    n->runAction(MoveBy::create(0.5, {100.0f, 0.0f}));
    n->runAction(JumpBy::create(0.5, {0.0f, 50.0f}, 10.0f, 2));
    app().advance(0.5);
    EXPECT_NEAR(n->getPositionX(), 100.0f, 1e-3);
    EXPECT_NEAR(n->getPositionY(), 50.0f, 1e-3);
}

TEST_F(ActionTest, ActionsOfANodeOutsideTheSceneWaitUntilItEnters) {
    // No parent holds the node yet, so the RefPtr keeps it alive until it joins the scene.
    RefPtr<Node> n = Node::create();
    n->runAction(MoveBy::create(0.5, {10.0f, 0.0f}));
    // Twice the length of the move passes without effect, and after entering the scene the action
    // still needs its full 0.5 s.
    app().advance(1.0);
    EXPECT_EQ(n->getPositionX(), 0.0f);
    scene_->addChild(n.get());
    app().advance(0.5);
    EXPECT_EQ(n->getPositionX(), 10.0f);
}

}  // namespace
