// The lifecycle every screen follows: the build step, freezing, the back key, touches while
// frozen, the dialog protocol, the transitions between screens and going home from a dialog.
#include <gtest/gtest.h>

#include <memory>

#include "ScreenFixtures.h"
#include "dialogs/BreloGUI.h"
#include "engine/ActionInterval.h"
#include "engine/HeadlessAudio.h"
#include "engine/Menu.h"
#include "engine/Transition.h"
#include "engine/headless/HeadlessApp.h"
#include "frame/ScreenTransitions.h"
#include "tests/engine/ServiceTestSupport.h"
#include "tests/host/RecordingHost.h"

namespace {

using engine::Director;
using frametest::FakeScreen;
using Rule = FakeScreen::BackKeyRule;

using Touches = Screen::FrozenTouches;

// Runs fake screens in a headless app with a recording player. The dialog state, the screen
// registry and the player are global, so each test sets them up and puts them back.
class Lifecycle : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Audio::setPlayer(audio);
        BreloGUI::STATE = BreloGUI::STATE_NONE;
        // Scene changes look up their target by name, so the names must be registered before any
        // test leaves a screen.
        frametest::registerFakeScreens();
    }
    void TearDown() override {
        // The app goes first, while the registry and the player its screens may use are still in
        // place.
        app.reset();
        ScreenRegistry::clear();
        engine::Audio::setPlayer(nullptr);
        BreloGUI::STATE = BreloGUI::STATE_NONE;
    }
    // Puts the screen in a scene and runs one step, so that it is the running screen before the
    // test acts on it. The scene then holds the screen, and the returned pointer is good only
    // while that scene lives.
    FakeScreen* show(FakeScreen* screen) {
        Director::shared().runWithScene(frametest::sceneOf(screen));
        app->step();
        return screen;
    }
    std::unique_ptr<engine::HeadlessApp> app = std::make_unique<engine::HeadlessApp>();
    std::shared_ptr<engine::HeadlessAudio> audio = std::make_shared<engine::HeadlessAudio>();
};

TEST_F(Lifecycle, buildReportsTheScreenListensAndOpensLive) {
    // Installed before the screen is created, because the report is sent during creation.
    WithRecordingHost host;
    FakeScreen* screen = Screen::create<FakeScreen>("SceneMenu");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->built, 1);
    const std::vector<RecordedCall> logged = {{"com/brelolab/library/FirebaseWrapper",
                                               "logScreen",
                                               "(Ljava/lang/String;)V",
                                               {std::string("SceneMenu")}}};
    EXPECT_EQ(host.host->calls, logged);
    EXPECT_EQ(screen->getNextScreen(), 0);
    EXPECT_FALSE(screen->isFrozen());
    // Touch, keyboard and accelerometer listeners, bound to the layer.
    EXPECT_EQ(Director::shared().getEventDispatcher().getListenerCount(), 3u);
}

TEST_F(Lifecycle, aFailedBuildGivesNothingAndLeavesNothingBehind) {
    // Counted before the attempt, so the check does not depend on nodes that exist already.
    const int64_t nodes = engine::Node::getLiveCount();
    EXPECT_EQ(Screen::create<FakeScreen>("SceneMenu", Rule::BUTTON, Touches::CLAIMED, 0.5, false),
              nullptr);
    EXPECT_EQ(engine::Node::getLiveCount(), nodes);
    // The listeners of a good build would number three. A failed one must leave none that could
    // call into a destroyed screen.
    EXPECT_EQ(Director::shared().getEventDispatcher().getListenerCount(), 0u);
}

struct BackCase {
    const char* name;
    Rule rule;
    bool frozen;
    int32_t dialogState;
    std::vector<std::string> events;
};

// Each row gets a new screen, so its events start empty and only the keys pressed here can add to
// them.
TEST_F(Lifecycle, backKeyFollowsTheScreensRule) {
    const BackCase cases[] = {
        {"dialogs: live, no dialog", Rule::DIALOGS, false, 0, {"back"}},
        {"dialogs: frozen", Rule::DIALOGS, true, 0, {}},
        {"dialogs: pause dialog up", Rule::DIALOGS, false, 1, {"backInDialog 1"}},
        {"dialogs: a dialog moving", Rule::DIALOGS, false, 99, {}},
        {"button: live", Rule::BUTTON, false, 0, {"back"}},
        {"button: frozen still presses its button", Rule::BUTTON, true, 0, {"back"}},
        {"ignored", Rule::IGNORED, false, 0, {}},
    };
    for (const BackCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeScreen* screen = Screen::create<FakeScreen>("SceneMenu", c.rule);
        // Only the first row starts the director; the later ones replace the scene that is
        // running.
        if (Director::shared().getRunningScene() == nullptr) {
            Director::shared().runWithScene(frametest::sceneOf(screen));
        } else {
            Director::shared().replaceScene(frametest::sceneOf(screen));
        }
        app->step();
        if (c.frozen) screen->onfreeze();
        // Sets the state directly instead of opening a dialog, so frozen and dialog state can be
        // combined freely. The value 99 stands for a dialog on the move.
        BreloGUI::STATE = c.dialogState;

        app->keyPress(engine::KEY_BACK);
        app->keyRelease(engine::KEY_BACK);
        // If other keys were taken for the back key, this would add a second event.
        app->key(42);  // any other key
        EXPECT_EQ(screen->events, c.events);
    }
}

TEST_F(Lifecycle, backActsOncePerPress) {
    FakeScreen* screen = show(Screen::create<FakeScreen>("SceneMenu", Rule::DIALOGS));
    app->key(engine::KEY_BACK);
    app->key(engine::KEY_BACK);
    // A full press and release gives one event, not one for each half, and the first press does
    // not block the second.
    EXPECT_EQ(screen->events, (std::vector<std::string>{"back", "back"}));
}

// Whether a touch is claimed is decided when the finger goes down. A touch refused then stays
// unheard, even if the screen is live again when the finger lifts.
TEST_F(Lifecycle, aFrozenPlayScreenDoesNotClaimTouchesAndDoesNotHearTheirEnd) {
    FakeScreen* screen =
        show(Screen::create<FakeScreen>("ScenePlayOff", Rule::DIALOGS, Touches::NOT_CLAIMED));
    screen->onfreeze();
    app->touchDown(300, 300);
    screen->unfreeze();  // the move ends while the finger is still down
    app->touchUp(300, 300);
    EXPECT_TRUE(screen->events.empty());

    // The refusal held for that one touch only: a new tap on the live screen is heard from start
    // to end.
    app->tap(300, 300);
    EXPECT_EQ(screen->events, (std::vector<std::string>{"touchBegan", "touchEnded"}));

    // Screens that do nothing with touches keep claiming them while frozen.
    FakeScreen* menu = Screen::create<FakeScreen>("SceneMenu");
    Director::shared().replaceScene(frametest::sceneOf(menu));
    app->step();
    menu->onfreeze();
    app->tap(300, 300);
    EXPECT_EQ(menu->events, (std::vector<std::string>{"touchBegan", "touchEnded"}));
}

// Follows one dialog through the states 0, 99, 2, 99 and 0. Opening or closing is accepted only
// from a settled state, and each move takes the fake's default 0.5 s.
TEST_F(Lifecycle, dialogProtocolFreezesAndHoldsTheStateWhileTheDialogMoves) {
    FakeScreen* screen = show(Screen::create<FakeScreen>("SceneMenu", Rule::DIALOGS));
    auto* menu = engine::Menu::create();
    screen->addChild(menu);
    // Names the menu whose buttons the protocol switches off and on. It is disabled separately
    // from the freeze, which is why the two part ways once the dialog is up.
    screen->setButtonContainer(menu);

    ASSERT_TRUE(screen->open(2));
    EXPECT_TRUE(screen->isFrozen());
    EXPECT_FALSE(menu->isEnabled());
    EXPECT_EQ(BreloGUI::STATE, 99);
    EXPECT_EQ(screen->events, std::vector<std::string>{"show"});
    // Nothing else opens or closes while it moves.
    EXPECT_FALSE(screen->open(3));
    // The refused calls must not run their callbacks either; the event list at the end holds a
    // single show and a single close.
    EXPECT_FALSE(screen->close(2));

    // At 0.45 s the move of 0.5 s is still going on. The next 0.1 s brings it to 0.55 s, past the
    // end, and the state becomes the dialog's number.
    app->advance(0.45);
    EXPECT_EQ(BreloGUI::STATE, 99);
    app->advance(0.1);
    EXPECT_EQ(BreloGUI::STATE, 2);
    EXPECT_FALSE(screen->isFrozen());
    EXPECT_FALSE(menu->isEnabled());  // the dialog's own buttons act now

    EXPECT_FALSE(screen->close(3));  // not the dialog that is up
    // The state given must match the dialog that is up, so a late request for another dialog
    // cannot close this one.
    ASSERT_TRUE(screen->close(2));
    EXPECT_TRUE(screen->isFrozen());
    EXPECT_EQ(BreloGUI::STATE, 99);
    app->advance(0.55);
    EXPECT_EQ(BreloGUI::STATE, 0);
    // The screen's buttons come back only after the closing move has ended, not when it begins.
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_FALSE(screen->isFrozen());
    EXPECT_EQ(screen->events, (std::vector<std::string>{"show", "closeDialog"}));
}

TEST_F(Lifecycle, playScenesScaleTheDialogTimeByTheAnimationUnit) {
    // A play scene with an animation unit of 2 s waits 1 s.
    FakeScreen* screen =
        show(Screen::create<FakeScreen>("ScenePlayOff", Rule::DIALOGS, Touches::NOT_CLAIMED, 1.0));
    ASSERT_TRUE(screen->open(1));
    // The fake's dialog time is 1.0 here: still moving at 0.9 s, settled at 1.1 s. With the
    // default 0.5 s the first check would fail.
    app->advance(0.9);
    EXPECT_EQ(BreloGUI::STATE, 99);
    app->advance(0.2);
    EXPECT_EQ(BreloGUI::STATE, 1);
    // With the dialog up, a frozen-free back key acts as the dialog's button.
    app->key(engine::KEY_BACK);
    EXPECT_EQ(screen->events.back(), "backInDialog 1");
}

TEST_F(Lifecycle, openingNeedsALiveScreen) {
    FakeScreen* screen = show(Screen::create<FakeScreen>("SceneMenu", Rule::DIALOGS));
    screen->onfreeze();
    // A refused open leaves no trace: the state stays 0 and the show callback does not run.
    EXPECT_FALSE(screen->open(2));
    EXPECT_EQ(BreloGUI::STATE, 0);
    EXPECT_TRUE(screen->events.empty());
}

// ---- Transitions ----

TEST_F(Lifecycle, closingReplacesTheSceneByTheTransitionsTable) {
    // Takes the expected result from the table itself, so a row added there is tested without a
    // change here. Its names must be among the fakes registered by the fixture.
    for (const ScreenTransition& row : SCREEN_TRANSITIONS) {
        SCOPED_TRACE(std::string(row.from) + " " + std::to_string(row.selector));
        // The old app is destroyed before the new one is built. A plain assignment would build the
        // new one first, and for a moment two apps would share the one director.
        app.reset();
        app = std::make_unique<engine::HeadlessApp>();
        FakeScreen* from = show(Screen::create<FakeScreen>(row.from));
        // A move of 10 s is sure to be still running when the screen leaves, so a count of 0
        // afterwards shows that it was stopped.
        from->runAction(engine::MoveBy::create(10.0, {1, 0}));
        // The player outlives the app of each row, so without this the stopEffects count would
        // grow from row to row.
        audio->clearCalls();

        from->leaveWith(row.selector);
        // These effects must be there at once. Only the change of scene waits for the next step.
        EXPECT_TRUE(from->isFrozen());
        EXPECT_EQ(from->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(from->events, std::vector<std::string>{"takeLeave"});
        EXPECT_EQ(audio->callsOf("stopEffects").size(), 1u);
        app->step();

        // While a transition runs, it is itself the running scene and holds the incoming one. A
        // row without a transition has the new scene here directly.
        engine::Scene* running = Director::shared().getRunningScene();
        auto* transition = dynamic_cast<engine::TransitionScene*>(running);
        switch (row.kind) {
            case TransitionKind::NONE:
                EXPECT_EQ(transition, nullptr);
                break;
            case TransitionKind::FADE:
                ASSERT_NE(dynamic_cast<engine::TransitionFade*>(running), nullptr);
                break;
            case TransitionKind::SLIDE_FROM_TOP:
            case TransitionKind::SLIDE_FROM_BOTTOM: {
                ASSERT_NE(dynamic_cast<engine::TransitionSlide*>(running), nullptr);
                // One more step lets the slide place the incoming scene. As y grows upwards, a
                // scene coming from the top is above 0, and one from the bottom is not.
                app->step();
                const float y = transition->getInScene()->getPositionY();
                EXPECT_EQ(y > 0, row.kind == TransitionKind::SLIDE_FROM_TOP) << y;
                break;
            }
        }
        if (transition) {
            EXPECT_DOUBLE_EQ(transition->getDuration(), row.duration);
        }
        // The extra 0.1 s carries the clock past the end, so the running scene is the target and
        // no longer the transition.
        app->advance(row.duration + 0.1);
        FakeScreen* to = frametest::runningScreen();
        ASSERT_NE(to, nullptr);
        EXPECT_EQ(to->getScreenName(), row.to);
        EXPECT_NE(to, from);  // a replay is a new screen
    }
}

TEST_F(Lifecycle, anUnlistedSelectorKeepsTheScreenFrozen) {
    FakeScreen* screen = show(Screen::create<FakeScreen>("SceneMenu"));
    enginetest::LogCapture log;
    // SceneMenu has no row for 7. The leaving steps still run, but no scene replaces it, so the
    // same screen is found frozen a second later.
    screen->leaveWith(7);
    app->advance(1.0);
    EXPECT_EQ(frametest::runningScreen(), screen);
    EXPECT_TRUE(screen->isFrozen());
    EXPECT_EQ(screen->events, std::vector<std::string>{"takeLeave"});
}

// Checks that the old screen is silenced at once, child nodes and timers included, and not only
// when the fade has removed it.
TEST_F(Lifecycle, goingHomeFromADialogStopsTheOldScreenBeforeTheFade) {
    FakeScreen* screen = show(Screen::create<FakeScreen>("ScenePlayOff"));
    engine::Node* background = engine::Node::create();
    screen->addChild(background);
    // The action is on a child, so stopping only the screen's own actions would leave it running.
    background->runAction(engine::MoveBy::create(10.0, {100, 0}));
    int ticks = 0;
    // With an interval of 0.1 s this would fire several times during the 0.5 s below if it were
    // still scheduled. The final count of 0 shows that it never did.
    screen->schedule([&](float) { ++ticks; }, 0.1, "listen");

    Screen::goHomeFromDialog();
    EXPECT_EQ(screen->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(background->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(screen->isScheduled("listen"));
    app->step();
    auto* fade = dynamic_cast<engine::TransitionFade*>(Director::shared().getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_DOUBLE_EQ(fade->getDuration(), 0.35);
    // Longer than the fade of 0.35 s, so the menu is the running scene afterwards. The old screen
    // is not touched from here on, as its scene may be gone.
    app->advance(0.5);
    ASSERT_NE(frametest::runningScreen(), nullptr);
    EXPECT_EQ(frametest::runningScreen()->getScreenName(), "SceneMenu");
    EXPECT_EQ(ticks, 0);
}

TEST_F(Lifecycle, sceneMemberTagsAndNamesTheLayer) {
    // The scene helper is given only the type and a name, so the screen has to supply its other
    // settings through a default constructor.
    struct Waiting : FakeScreen {
        Waiting() : FakeScreen("SceneWaitingRoom", BackKeyRule::IGNORED) {}
    };
    engine::Scene* scene = Screen::scene<Waiting>("SceneWaitingRoom");
    ASSERT_NE(scene, nullptr);
    // The literal 1 pins the tag's value, which a check through the constant would not do.
    engine::Node* layer = scene->getChildByTag(1);
    ASSERT_NE(dynamic_cast<Waiting*>(layer), nullptr);
    EXPECT_EQ(layer->getName(), "SceneWaitingRoom");
}

}  // namespace
