// Input dispatch: touches claimed and swallowed top-most first, keys and the accelerometer,
// and listeners that live and die with their node.
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/EventDispatcher.h"
#include "engine/Transition.h"

using namespace engine;

namespace {

// Gives the input tests a running scene, one log that all the listeners write to, and helpers to
// build a listener and play a touch.
class InputTest : public enginetest::SceneFixture {
  protected:
    EventDispatcher& dispatcher() { return Director::shared().getEventDispatcher(); }

    // A touch listener on `node` that logs "name:phase" and claims when `claims` says so.
    TouchListener* listen(Node* node, const std::string& name, bool claims, bool swallows) {
        auto* l = TouchListener::create();
        // Swallowing takes effect only together with a claim: a listener that returns false from
        // began lets the touch go on, whatever this is set to.
        l->setSwallowTouches(swallows);
        l->onTouchBegan = [this, name, claims](const Touch&) {
            log.push_back(name + ":began");
            return claims;
        };
        l->onTouchMoved = [this, name](const Touch&) { log.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](const Touch&) { log.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](const Touch&) { log.push_back(name + ":cancelled"); };
        dispatcher().addListener(l, node);
        return l;
    }
    // One complete touch. Move and end reach only the listeners that claimed its beginning.
    void touch() {
        app().touchDown(10, 10);
        app().touchMove(20, 20);
        app().touchUp(20, 20);
    }

    std::vector<std::string> log;
};

TEST_F(InputTest, TouchesGoTopMostFirstAndSwallowingClaimsStopTheOffer) {
    struct Case {
        const char* name;
        bool topClaims, topSwallows;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"top claims and swallows", true, true, {"top:began", "top:moved", "top:ended"}},
        {"top claims, lets through",
         true,
         false,
         {"top:began", "bottom:began", "top:moved", "bottom:moved", "top:ended", "bottom:ended"}},
        {"top declines",
         false,
         true,
         {"top:began", "bottom:began", "bottom:moved", "bottom:ended"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // The bottom layer is added later but drawn lower.
        Node* top = addNode(100);
        // Added second but with the lower z, so a dispatcher that went by the order of adding
        // would fail here.
        Node* bottom = addNode(0);
        listen(top, "top", c.topClaims, c.topSwallows);
        listen(bottom, "bottom", true, true);
        touch();
        EXPECT_EQ(log, c.expected);
        // Removing the nodes also drops their listeners, so a case does not hear those of the one
        // before it.
        top->removeFromParent();
        bottom->removeFromParent();
    }
    EXPECT_EQ(dispatcher().getListenerCount(), 0u) << "listeners go with their nodes";
}

TEST_F(InputTest, DrawingOrderDecidesBetweenParentsAndChildren) {
    Node* layer = addNode();
    Node* front = Node::create();
    Node* back = Node::create();
    layer->addChild(front, 0);
    // A child with a negative z is drawn before its parent and one at 0 after it. The offer runs
    // against drawing order: front, layer, back. The listeners are added in the opposite order, so
    // the order of adding cannot give this result.
    layer->addChild(back, -1);
    listen(back, "back", false, false);
    listen(layer, "layer", false, false);
    listen(front, "front", false, false);
    // All three decline, so the offer goes through the whole list and no ended calls follow.
    app().tap(1, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"front:began", "layer:began", "back:began"}));
}

TEST_F(InputTest, ListenersOfRemovedOrNotRunningNodesHearNothing) {
    // The RefPtr keeps this node alive without a parent, so its listener exists but its node is
    // not running.
    RefPtr<Node> offstage = Node::create();
    listen(offstage.get(), "offstage", true, true);
    Node* leaving = addNode();
    listen(leaving, "leaving", true, true);
    app().touchDown(5, 5);
    // The node had claimed the touch, but once it is removed it hears neither an ended nor a
    // cancelled call.
    leaving->removeFromParent();  // between began and ended
    app().touchUp(5, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"leaving:began"}));
    log.clear();
    app().tap(5, 5);
    EXPECT_TRUE(log.empty());
}

TEST_F(InputTest, DisabledListenerIsSkippedAndARemovedOneIsGone) {
    Node* n = addNode();
    TouchListener* l = listen(n, "n", true, true);
    // A disabled listener stays registered and can be switched on again; removing it below ends
    // its registration.
    l->setEnabled(false);
    app().tap(1, 1);
    EXPECT_TRUE(log.empty());
    l->setEnabled(true);
    dispatcher().removeListener(l);
    app().tap(1, 1);
    EXPECT_TRUE(log.empty());
}

TEST_F(InputTest, TouchLocationIsInDesignCoordinates) {
    Node* n = addNode();
    n->setPosition(100, 200);
    Vec2 local;
    auto* l = TouchListener::create();
    l->onTouchBegan = [&](const Touch& t) {
        local = n->convertToNodeSpace(t.getLocation());
        return true;
    };
    dispatcher().addListener(l, n);
    app().touchDown(150, 260);
    // The node sits at (100, 200), so the touch at (150, 260) is (50, 60) in its own space.
    EXPECT_EQ(local, Vec2(50, 60));
}

TEST_F(InputTest, ANewTouchCancelsOneStillDown) {
    Node* n = addNode();
    listen(n, "n", true, true);
    app().touchDown(1, 1);
    app().touchDown(2, 2);
    // The claimant of the first touch is told of its cancellation before the second begins, so it
    // does not hold two touches at once.
    EXPECT_EQ(log, (std::vector<std::string>{"n:began", "n:cancelled", "n:began"}));
}

TEST_F(InputTest, KeysReachEveryKeyboardListenerOnPressAndRelease) {
    std::vector<std::string> keys;
    for (const char* name : {"a", "b"}) {
        auto* l = KeyboardListener::create();
        l->onKeyPressed = [&keys, name](int code) {
            keys.push_back(std::string(name) + "+" + std::to_string(code));
        };
        l->onKeyReleased = [&keys, name](int code) {
            keys.push_back(std::string(name) + "-" + std::to_string(code));
        };
        dispatcher().addListener(l, addNode());
    }
    app().key(KEY_BACK);
    // Keys are not claimed, so both listeners hear them. The nodes share one z and the later one
    // is drawn on top, so b comes before a. KEY_BACK has the code 6.
    EXPECT_EQ(keys, (std::vector<std::string>{"b+6", "a+6", "b-6", "a-6"}));
}

TEST_F(InputTest, AccelerometerEventsReachTheirListeners) {
    auto* l = AccelerationListener::create();
    double seen = 0;
    l->onAcceleration = [&](const Acceleration& a) { seen = a.z; };
    dispatcher().addListener(l, addNode());
    app().accelerate(0, 0, -9.8);
    EXPECT_EQ(seen, -9.8);
}

TEST_F(InputTest, InputIsDroppedWhileATransitionRuns) {
    Scene* next = Scene::create();
    Node* target = Node::create();
    next->addChild(target);
    listen(target, "next", true, true);
    int keys = 0;
    auto* k = KeyboardListener::create();
    k->onKeyPressed = [&](int) { ++keys; };
    dispatcher().addListener(k, target);
    Director::shared().replaceScene(TransitionFade::create(0.25, next));
    // This step starts the transition; the target is already in a running scene but still gets no
    // input.
    app().step();
    app().tap(1, 1);
    app().key(KEY_BACK);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(keys, 0);
    // A full 15 frames, more than the 14 left, so the transition has ended. Input dropped
    // meanwhile is not replayed: just the tap and key that follow are heard.
    app().advance(0.25);
    app().tap(1, 1);
    app().key(KEY_BACK);
    EXPECT_EQ(log, (std::vector<std::string>{"next:began", "next:ended"}));
    EXPECT_EQ(keys, 1);
}

// A screen as the game writes it: handlers overridden on its layer.
class ScreenLayer : public Layer {
  public:
    static ScreenLayer* create() {
        auto* layer = new ScreenLayer();
        // Connects the overridden handlers to the dispatcher. It runs before the layer has a
        // parent, so they start hearing input once the layer is on stage.
        layer->listenForInput();
        layer->autorelease();
        return layer;
    }
    // While true, began still records the touch but does not claim it.
    bool frozen = false;
    std::vector<std::string> heard;
    bool onTouchBegan(const Touch& t) override {
        const Vec2 p = convertToNodeSpace(t.getLocation());
        heard.push_back("began " + std::to_string(int(p.x)));
        return !frozen;
    }
    void onTouchEnded(const Touch&) override { heard.push_back("ended"); }
    void onKeyPressed(int code) override {
        if (code == KEY_BACK) heard.push_back("back");
    }
};

TEST_F(InputTest, ScreenLayerHandlersHearTheInputOfTheirLayer) {
    ScreenLayer* screen = ScreenLayer::create();
    scene_->addChild(screen, 0, 1);
    Node* below = addNode(-1);
    listen(below, "below", true, true);
    app().tap(40, 5);
    screen->frozen = true;
    app().tap(41, 5);
    app().keyPress(KEY_BACK);
    app().keyRelease(KEY_BACK);
    // The first tap is claimed and swallowed, so the node below hears nothing of it. The second is
    // declined, so it has no ended here and goes to the node below. The key release adds nothing,
    // as this class does not override that handler.
    EXPECT_EQ(screen->heard, (std::vector<std::string>{"began 40", "ended", "began 41", "back"}));
    EXPECT_EQ(log, (std::vector<std::string>{"below:began", "below:ended"}))
        << "a touch the frozen screen does not claim passes on";
}

}  // namespace
