// The director: running and replacing scenes (at once and through transitions), releasing the
// old screen, the screen metrics, and the frame loop's controls.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "ServiceTestSupport.h"
#include "engine/ActionComposite.h"
#include "engine/ActionInterval.h"
#include "engine/AutoreleasePool.h"
#include "engine/EventDispatcher.h"
#include "engine/Settings.h"
#include "engine/Transition.h"

using namespace engine;

namespace {

// A screen as the game builds them: a layer alone in its scene, with listeners, a timer and an
// action, and a record of its life-cycle calls.
class ProbeLayer : public Layer {
  public:
    // The creating reference goes to the autorelease pool, so the layer outlives the pool's next
    // drain only if a parent has taken it by then.
    static ProbeLayer* create(std::vector<std::string>& log, const std::string& name) {
        auto* layer = new ProbeLayer(log, name);
        layer->autorelease();
        return layer;
    }
    static Scene* scene(std::vector<std::string>& log, const std::string& name) {
        Scene* scene = Scene::create();
        // Tag 1 is how the fixture's screen() finds this layer again, so the two must stay in
        // step.
        scene->addChild(create(log, name), 0, 1);
        return scene;
    }
    void onEnter() override {
        Layer::onEnter();
        log_.push_back(name_ + ":enter");
    }
    void onEnterTransitionDidFinish() override {
        Layer::onEnterTransitionDidFinish();
        log_.push_back(name_ + ":entered");
    }
    void onExit() override {
        // Logged before the base class runs, while the enter calls log after it, so the record
        // brackets the time the layer is fully active.
        log_.push_back(name_ + ":exit");
        Layer::onExit();
    }
    // Counts frames: the timer has an interval of 0, so it fires once in each frame the scene is
    // updated.
    int ticks = 0;

  private:
    ProbeLayer(std::vector<std::string>& log, const std::string& name) : log_(log), name_(name) {
        // Three listeners are registered per screen, which is the count the replacement test
        // expects before and after swapping scenes.
        auto& dispatcher = Director::shared().getEventDispatcher();
        auto* touch = TouchListener::create();
        touch->onTouchBegan = [](const Touch&) { return true; };
        dispatcher.addListener(touch, this);
        dispatcher.addListener(KeyboardListener::create(), this);
        dispatcher.addListener(AccelerationListener::create(), this);
        schedule([this](float) { ++ticks; }, 0.0, "tick");
        Node* child = Node::create();
        // This action does not end by itself, so it goes away only with its node; a screen that
        // failed to release it would show up in the live counts.
        child->runAction(RepeatForever::create(RotateBy::create(0.075, 20.0f)));
        addChild(child);
    }
    // A reference to the fixture's vector, so that vector must outlive every layer that writes to
    // it.
    std::vector<std::string>& log_;
    std::string name_;
};

class DirectorTest : public ::testing::Test {
  protected:
    // The app is built by a member initialiser, so it already exists when this count is taken.
    void SetUp() override { nodesBefore = Node::getLiveCount(); }
    void TearDown() override {
        // The app is declared before the log and would otherwise be destroyed after it. Resetting
        // it here releases the layers while their reference to the log is still valid, and lets
        // the node count be compared afterwards.
        app.reset();
        EXPECT_EQ(Node::getLiveCount(), nodesBefore);
    }
    Director& director() { return Director::shared(); }
    // The cast is unchecked, so call this only while the running scene was built by
    // ProbeLayer::scene. It gives null when no scene is running.
    ProbeLayer* screen() {
        Scene* running = director().getRunningScene();
        return running ? static_cast<ProbeLayer*>(running->getChildByTag(1)) : nullptr;
    }

    std::unique_ptr<HeadlessApp> app = std::make_unique<HeadlessApp>();
    std::vector<std::string> log;
    int64_t nodesBefore = 0;
};

TEST_F(DirectorTest, FirstSceneRunsOnTheNextFrameAndIsToldItHasEntered) {
    director().runWithScene(ProbeLayer::scene(log, "menu"));
    // runWithScene only queues the scene; the next step makes it the running one.
    EXPECT_EQ(director().getRunningScene(), nullptr);
    app->step();
    // With no transition, both life-cycle calls come in the same frame, and the timer also ticks
    // once in it.
    EXPECT_EQ(log, (std::vector<std::string>{"menu:enter", "menu:entered"}));
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(screen()->ticks, 1);
}

TEST_F(DirectorTest, ReplacingTheSceneReleasesTheOldScreenWithItsListenersActionsAndTimers) {
    director().runWithScene(ProbeLayer::scene(log, "menu"));
    app->step();
    // The baseline is taken with one screen up, so equal counts later mean that each replacement
    // freed as many nodes as it made.
    const int64_t withOneScreen = Node::getLiveCount();
    EXPECT_EQ(director().getEventDispatcher().getListenerCount(), 3u);

    for (int i = 0; i < 3; ++i) {
        director().replaceScene(ProbeLayer::scene(log, "play" + std::to_string(i)));
        app->step();
    }
    EXPECT_EQ(Node::getLiveCount(), withOneScreen) << "old screens must be freed";
    EXPECT_EQ(director().getEventDispatcher().getListenerCount(), 3u);
    // Entries 0 and 1 are the menu's enter and entered. In a direct replacement the old screen
    // exits before the new one enters, the reverse of what a transition does.
    EXPECT_EQ(log[2], "menu:exit");
    EXPECT_EQ(log[3], "play0:enter");
}

TEST_F(DirectorTest, TransitionsRunBothScenesForTheirLengthThenReleaseTheOldOne) {
    struct Case {
        const char* name;
        std::function<Scene*(Scene*)> wrap;
        // Length in frames at 60 per second: 0.25 s gives 15, 0.35 s gives 21 and 0.5 s gives 30.
        int frames;
    };
    const std::vector<Case> cases = {
        {"fade 0.25", [](Scene* s) { return TransitionFade::create(0.25, s); }, 15},
        {"fade 0.35", [](Scene* s) { return TransitionFade::create(0.35, s); }, 21},
        {"slide from bottom", [](Scene* s) { return TransitionSlide::fromBottom(0.5, s); }, 30},
        {"slide from top", [](Scene* s) { return TransitionSlide::fromTop(0.5, s); }, 30},
    };
    director().runWithScene(ProbeLayer::scene(log, "old"));
    app->step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        const int64_t withOneScreen = Node::getLiveCount();
        ProbeLayer* old = screen();
        const int oldTicks = old->ticks;
        Scene* next = ProbeLayer::scene(log, "new");
        // The wrapped scene is kept in next, because once the transition ends it is next, not the
        // wrapper, that should be running.
        director().replaceScene(c.wrap(next));
        app->step();
        EXPECT_TRUE(director().isInTransition());
        EXPECT_EQ(log, (std::vector<std::string>{"new:enter"}));
        // The step above was frame 1, so this loop stops one frame short of the end: for 15 frames
        // it runs 13 times, 14 in total.
        for (int i = 1; i < c.frames - 1; ++i) app->step();
        EXPECT_EQ(old->ticks, oldTicks + c.frames - 1) << "the old scene keeps running";
        EXPECT_EQ(log.size(), 1u) << "not finished one frame early";
        // The last frame ends the transition and releases the old scene, so the old pointer must
        // not be used from here on.
        app->step();
        EXPECT_FALSE(director().isInTransition());
        EXPECT_EQ(director().getRunningScene(), next);
        // Both scenes are live during the transition: the new one enters at the start, and at the
        // end the old one exits before the new one is told it has entered.
        EXPECT_EQ(log, (std::vector<std::string>{"new:enter", "old:exit", "new:entered"}));
        EXPECT_EQ(screen()->ticks, c.frames) << "the new scene ran from the start";
        // A slide moves the scene itself, so it has to finish exactly at the origin or the screen
        // would stay offset.
        EXPECT_EQ(next->getPosition(), Vec2(0, 0));
        EXPECT_EQ(Node::getLiveCount(), withOneScreen);
        log.clear();
        // Relabel for the next case: the new screen is now the old one.
        director().replaceScene(ProbeLayer::scene(log, "old"));
        app->step();
    }
}

TEST_F(DirectorTest, SlidesMoveTheNewSceneInFromTheirEdgePushingTheOldOneOut) {
    Scene* old = Scene::create();
    director().runWithScene(old);
    app->step();
    Scene* next = Scene::create();
    director().replaceScene(TransitionSlide::fromBottom(0.5, next));
    app->step();
    // With the frame already stepped this makes 15 of 30 frames, half the slide. Half of the 768
    // units of height is 384, so the new scene has risen from -768 to -384 and the old one has
    // been pushed up to 384.
    app->advance(0.25 - 1.0 / 60);
    EXPECT_NEAR(next->getPositionY(), -384.0f, 1e-2);
    EXPECT_NEAR(old->getPositionY(), 384.0f, 1e-2);
}

TEST_F(DirectorTest, FadeGoesThroughBlack) {
    director().runWithScene(Scene::create());
    app->step();
    // Recording is switched on before the frames to be inspected, so that their draws are kept.
    app->renderer().setRecording(true);
    director().replaceScene(TransitionFade::create(1.0, Scene::create()));
    // Half of a one-second fade is the moment when the old scene is covered and the new one is not
    // yet showing.
    app->advance(0.5);
    const auto& records = app->renderer().getFrameRecords();
    ASSERT_FALSE(records.empty());
    // The last record is what was drawn on top: an opaque black rectangle over the full design
    // area.
    EXPECT_EQ(records.back().color, Color4B(0, 0, 0, 255));
    EXPECT_EQ(records.back().bounds, Rect(0, 0, 1366, 768));
}

TEST_F(DirectorTest, ANewReplacementCutsARunningTransitionShort) {
    director().runWithScene(ProbeLayer::scene(log, "a"));
    app->step();
    director().replaceScene(TransitionFade::create(1.0, ProbeLayer::scene(log, "b")));
    app->step();
    Scene* c = ProbeLayer::scene(log, "c");
    // Only one frame of the one-second fade has run, so scene b is still coming in when c is
    // requested.
    director().replaceScene(c);
    app->step();
    EXPECT_EQ(director().getRunningScene(), c);
    // The cut transition is completed first: a exits and b is told it has entered. Then b exits
    // and c enters, so each scene still gets its calls in the usual order and none is skipped.
    EXPECT_EQ(log, (std::vector<std::string>{"a:enter", "a:entered", "b:enter", "a:exit",
                                             "b:entered", "b:exit", "c:enter", "c:entered"}));
}

TEST_F(DirectorTest, FinishedCallbackRegisteredBeforeTheSceneRunsFiresWhenItsTransitionEnds) {
    director().runWithScene(Scene::create());
    app->step();
    Scene* next = Scene::create();
    Layer* room = Layer::create();
    next->addChild(room);
    bool transitionDone = false;
    // Set while the layer is not yet running, so the callback has to be kept until the scene
    // enters and its transition ends.
    room->setOnEnterTransitionDidFinishCallback([&] { transitionDone = true; });
    director().replaceScene(TransitionSlide::fromBottom(0.5, next));
    // This runs 29 of the 30 frames; the single step below supplies the last one.
    app->advance(0.5 - 1.0 / 60);
    EXPECT_FALSE(transitionDone);
    app->step();
    EXPECT_TRUE(transitionDone);
}

TEST_F(DirectorTest, FixedHeightKeeps768UnitsAndWidensWithTheFrame) {
    struct Case {
        Size frame;
        float width;
    };
    // The width is the frame's width times 768 over its height, with a fraction rounded up: 1920 x
    // 1080 gives 1365.33, so 1366, and 2400 x 1080 gives 1706.67, so 1707. For 500 x 700 the
    // result is about 549, and the minimum of 1024 applies.
    const std::vector<Case> cases = {
        {{1366, 768}, 1366},  {{1920, 1080}, 1366}, {{1024, 768}, 1024}, {{2048, 1536}, 1024},
        {{2400, 1080}, 1707}, {{683, 384}, 1366},   {{500, 700}, 1024},  // portrait: never narrower
                                                                         // than the minimum
    };
    director().setMinimumVisibleWidth(1024);
    for (const Case& c : cases) {
        director().setFrameSize(c.frame);
        director().setDesignResolutionSize(1366, 768, ResolutionPolicy::FIXED_HEIGHT);
        EXPECT_EQ(director().getVisibleSize(), Size(c.width, 768))
            << c.frame.width << "x" << c.frame.height;
    }
    director().setFrameSize({1024, 768});
    director().setDesignResolutionSize(1366, 768, ResolutionPolicy::FIXED_HEIGHT);
    // Frame y grows downwards and design y upwards, so frame row 0 maps to the design's full
    // height.
    const Vec2 design = director().convertFrameToDesign({0, 0});
    EXPECT_EQ(design, Vec2(0, 768)) << "the window's top-left is the design top-left";
}

TEST_F(DirectorTest, ALaterFrameSizeKeepsTheVisibleAreaAndLetterboxesIt) {
    director().setFrameSize({1366, 768});
    director().setDesignResolutionSize(1366, 768, ResolutionPolicy::FIXED_HEIGHT);
    struct Case {
        Size frame;
        Rect shown;  // frame pixels the 1366 x 768 area covers
    };
    // The scale is the smaller of the two ratios. For 1200 x 500 it is 500 / 768 = 0.651, so the
    // area is 889.32 pixels wide and the rest is split into bars of 155.34. For 600 x 800 it is
    // 600 / 1366, which leaves 337.34 pixels of height and bars of 231.33.
    const Case cases[] = {
        {{1200, 500}, {155.34f, 0, 889.32f, 500}},  // pillarbox
        {{600, 800}, {0, 231.33f, 600, 337.34f}},   // letterbox
        {{2732, 1536}, {0, 0, 2732, 1536}},         // same shape: no bars
        {{1367, 768}, {0, 0, 1367, 768}},           // a pixel of bars is stretched away
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frame.width) + "x" + std::to_string(c.frame.height));
        // The design resolution is not set again after this, which is why the visible size stays
        // put and the area is fitted into the new frame instead.
        director().setFrameSize(c.frame);
        EXPECT_EQ(director().getVisibleSize(), Size(1366, 768));
        const Rect shown = director().getLetterbox().pixelRect();
        EXPECT_NEAR(shown.origin.x, c.shown.origin.x, 0.01);
        EXPECT_NEAR(shown.origin.y, c.shown.origin.y, 0.01);
        EXPECT_NEAR(shown.size.width, c.shown.size.width, 0.01);
        EXPECT_NEAR(shown.size.height, c.shown.size.height, 0.01);
        // Touches come back through the same fit, and drawing and touches agree everywhere.
        const Vec2 corner = director().convertFrameToDesign(shown.origin);
        EXPECT_NEAR(corner.x, 0, 0.01);
        EXPECT_NEAR(corner.y, 768, 0.01);
        // The last point lies outside the visible area, so the conversions must carry on past the
        // edges without clamping.
        for (const Vec2 point : {Vec2(0, 0), Vec2(683, 384), Vec2(1366, 768), Vec2(-10, 900)}) {
            const Vec2 back =
                director().convertFrameToDesign(director().getLetterbox().toPixels(point));
            EXPECT_NEAR(back.x, point.x, 0.01);
            EXPECT_NEAR(back.y, point.y, 0.01);
        }
    }
}

TEST_F(DirectorTest, StoppedAnimationTicksNothingButFrameHooksStillRun) {
    director().runWithScene(ProbeLayer::scene(log, "s"));
    app->step();
    int hooks = 0;
    const int id = director().addFrameHook([&] { ++hooks; });
    director().stopAnimation();
    // One second is 60 frames: the hook counts each of them while the scene's timer stays at its
    // single earlier tick.
    app->advance(1.0);
    EXPECT_EQ(screen()->ticks, 1);
    EXPECT_EQ(hooks, 60);
    director().startAnimation();
    app->step();
    EXPECT_EQ(screen()->ticks, 2);
    director().removeFrameHook(id);
    app->step();
    // The hook ran in the frame after the restart, making 61, but not in the one after its
    // removal.
    EXPECT_EQ(hooks, 61);
    EXPECT_FALSE(director().isEnded());
    director().end();
    EXPECT_TRUE(director().isEnded());
}

TEST_F(DirectorTest, DirtySettingsAreWrittenAtTheEndOfTheFrame) {
    // The process id keeps test runs that share the temporary folder from touching each other's
    // files.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("engine-core-settings-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    Settings& settings = Settings::shared();
    settings.open(dir);
    settings.setInt("saved_turn", 3);
    EXPECT_TRUE(settings.dirty());
    app->step();
    EXPECT_FALSE(settings.dirty());
    EXPECT_TRUE(std::filesystem::exists(dir / "settings.ini"));
    // The settings object is shared by the process, so it is reset before its folder is deleted.
    settings.reset();
    std::filesystem::remove_all(dir);
}

TEST_F(DirectorTest, AFailedSettingsWriteIsTriedAgainAfterAWhileNotEveryFrame) {
    // The profile folder is a plain file at first, so nothing can be written under it.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("engine-core-unwritable-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::ofstream(dir) << "not a folder";
    Settings& settings = Settings::shared();
    // Hides the fixture's log of the same name: in this test, log means the captured log lines.
    enginetest::LogCapture log;
    settings.open(dir);
    settings.setInt("saved_turn", 3);
    const auto failures = [&] {
        return std::count_if(log.lines.begin(), log.lines.end(), [](const std::string& line) {
            return line.find("could not write") != std::string::npos;
        });
    };
    app->advance(1.0);
    // The write was due in each of 60 frames, yet one failure was logged, so a failure starts a
    // wait; the value stays dirty to be written later.
    EXPECT_EQ(failures(), 1);
    EXPECT_TRUE(settings.dirty());

    std::filesystem::remove(dir);
    std::filesystem::create_directories(dir);
    // The folder is writable now, so still being dirty shows that no attempt has been made 4.5
    // seconds into the test.
    app->advance(3.5);
    EXPECT_TRUE(settings.dirty());
    // The retry falls between 4.5 and 5.5 seconds and succeeds, which leaves the failure count at
    // 1.
    app->advance(1.0);
    EXPECT_EQ(failures(), 1);
    EXPECT_FALSE(settings.dirty());
    EXPECT_TRUE(std::filesystem::exists(dir / "settings.ini"));
    settings.reset();
    std::filesystem::remove_all(dir);
}

}  // namespace
