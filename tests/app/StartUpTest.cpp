// The start sequence and the trip to the background and back.
#include <gtest/gtest.h>

#include <memory>

#include "app/AppDelegate.h"
#include "app/GlobalVar.h"
#include "engine/Director.h"
#include "engine/HeadlessAudio.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/headless/HeadlessApp.h"
#include "frame/ScreenRegistry.h"
#include "nearby/NearbyVar.h"
#include "state/CustomVar.h"
#include "tests/host/RecordingHost.h"

namespace {

using engine::Director;

// A window size with the layout expected for it. The height is fixed at 768 and the width follows
// the window's shape; rx is half of what exceeds 1024. For 1920 by 1080 the width is 1365.33,
// expected as 1366, and rx is (1366 - 1024) / 2 = 171.
struct MetricsCase {
    engine::Size frame;
    float visibleWidth;
    float rx;
};

class StartUpMetrics : public ::testing::TestWithParam<MetricsCase> {};

TEST_P(StartUpMetrics, layoutFrameIsCentredInTheVisibleWidth) {
    const MetricsCase& c = GetParam();
    engine::HeadlessApp app(c.frame);
    AppDelegate delegate;
    ASSERT_TRUE(delegate.applicationDidFinishLaunching());
    EXPECT_EQ(GlobalVar::winSize.width, c.visibleWidth);
    EXPECT_EQ(GlobalVar::winSize.height, 768.0f);
    EXPECT_EQ(GlobalVar::relativeSize.x, c.rx);
    EXPECT_EQ(GlobalVar::relativeSize.y, 0.0f);
    EXPECT_DOUBLE_EQ(Director::shared().getAnimationInterval(), 1.0 / 60.0);
    EXPECT_EQ(Director::shared().getDesignResolutionSize().height, 768.0f);
    EXPECT_EQ(Director::shared().getResolutionPolicy(), engine::ResolutionPolicy::FIXED_HEIGHT);
}

INSTANTIATE_TEST_SUITE_P(Screens, StartUpMetrics,
                         ::testing::Values(MetricsCase{{1024, 768}, 1024, 0},    // 4:3
                                           MetricsCase{{2048, 1536}, 1024, 0},   // 4:3 retina
                                           MetricsCase{{1366, 768}, 1366, 171},  // 16:9
                                           MetricsCase{{1920, 1080}, 1366, 171}));

TEST(StartUp, namesTheNearbyServiceAndRunsTheRegisteredFirstScreen) {
    WithRecordingHost host;
    engine::HeadlessApp app;
    engine::Scene* made = nullptr;
    // The maker keeps a pointer to the scene it returns, so the test can tell that this very scene
    // is running and not merely some scene.
    ScreenRegistry::add("SceneSplash", [&] { return made = engine::Scene::create(); });
    const char* namedView = nullptr;
    AppDelegate delegate;
    delegate.createView = [&](const char* name) { namedView = name; };

    delegate.applicationDidFinishLaunching();
    app.step();

    EXPECT_STREQ(namedView, "QRD0417_Halma_Nuvi");
    const std::string nearby = "com/brelolab/wrapper/ZividezaRoruvi";
    // The whole list is compared, so a missing, additional or reordered call fails as well as a
    // wrong argument or signature.
    const std::vector<RecordedCall> expected = {
        {nearby,
         "setAppId",
         "(Ljava/lang/String;)V",
         {std::string("com.pindoworks.quorrel.service")}},
        {nearby, "setAppName", "(Ljava/lang/String;)V", {std::string("Halma Nuvi")}},
        {nearby, "setMaxClient", "(I)V", {int32_t{5}}},
    };
    EXPECT_EQ(host.host->calls, expected);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Director::shared().getRunningScene(), made);
    // The registered maker refers to the local variable made, so it must be gone from the shared
    // registry before this test returns.
    ScreenRegistry::clear();
}

TEST(StartUp, withoutScreensStartsOnAnEmptyScene) {
    engine::HeadlessApp app;
    // The registry outlives a single test, so it is emptied here instead of relying on what ran
    // before.
    ScreenRegistry::clear();
    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    app.step();
    ASSERT_NE(Director::shared().getRunningScene(), nullptr);
    EXPECT_EQ(Director::shared().getRunningScene()->getChildrenCount(), 0u);
}

// ---- Background and foreground ----

// roomStarted and nearbyState: the room when the application goes to the background.
struct TripCase {
    // Becomes the ending of the generated test name, so it must be unique among the cases and hold
    // only letters, digits or underscores.
    const char* name;
    bool roomStarted;
    int32_t nearbyState;
    bool musicPlaying;
};

// The room state, settings and audio player are static and outlive each test, so SetUp and
// TearDown both put the room back to idle. TearDown runs before the members are destroyed, so the
// player is withdrawn from the engine while the app still exists.
class BackgroundTrip : public ::testing::TestWithParam<TripCase> {
  protected:
    void SetUp() override {
        engine::Audio::setPlayer(audio);
        engine::Settings::shared().reset();
        CustomVar::resetWifiVariable();
        NearbyVar::state = NearbyVar::STATE_IDLE;
    }
    void TearDown() override {
        CustomVar::resetWifiVariable();
        NearbyVar::state = NearbyVar::STATE_IDLE;
        NearbyVar::serviceStarted = false;
        engine::Audio::setPlayer(nullptr);
    }
    // Reduces the recorded calls to their operation names in order, so the comparisons below
    // ignore the arguments.
    std::vector<std::string> ops() const {
        std::vector<std::string> out;
        for (const auto& call : audio->calls()) out.push_back(call.op);
        return out;
    }

    engine::HeadlessApp app;
    std::shared_ptr<engine::HeadlessAudio> audio = std::make_shared<engine::HeadlessAudio>();
};

TEST_P(BackgroundTrip, pausesWhatRanAndResetsOnlyARoomThatWasUnderWay) {
    const TripCase& c = GetParam();
    // Either sign is enough for a room to count as under way: "findingRooms" has only the state,
    // "startedButIdle" only the flag.
    const bool underWay = c.roomStarted || c.nearbyState != NearbyVar::STATE_IDLE;
    CustomVar::w_isRoomStarted = c.roomStarted;
    NearbyVar::state = c.nearbyState;
    // Starts as true so that the later check for false shows that going to the background cleared
    // it.
    NearbyVar::serviceStarted = true;
    if (c.musicPlaying) audio->playBackgroundMusic("sfx/theme.ogg", true);
    // Drops what the preparation recorded, so ops() lists only what the trip itself causes.
    audio->clearCalls();
    AppDelegate delegate;

    delegate.applicationDidEnterBackground();
    EXPECT_FALSE(Director::shared().isAnimating());
    // The decision to reset is taken on leaving and kept in the delegate, while the reset itself
    // waits for the return. That is why the room values are still expected unchanged below.
    EXPECT_EQ(delegate.roomResetPending(), underWay);
    EXPECT_EQ(delegate.musicWasPlaying(), c.musicPlaying);
    std::vector<std::string> expected = {"pauseEffects"};
    if (c.musicPlaying) expected.push_back("pauseMusic");
    EXPECT_EQ(ops(), expected);
    EXPECT_FALSE(NearbyVar::serviceStarted);
    // Nothing changes while the application is away.
    EXPECT_EQ(NearbyVar::state, c.nearbyState);
    EXPECT_EQ(CustomVar::w_isRoomStarted, c.roomStarted);

    audio->clearCalls();
    delegate.applicationWillEnterForeground();
    EXPECT_TRUE(Director::shared().isAnimating());
    expected = {"resumeEffects"};
    if (c.musicPlaying) expected.push_back("resumeMusic");
    // Music that was not playing (switched off by the player) does not start on return.
    EXPECT_EQ(ops(), expected);
    // The online screens read STATE_IDLE as a lost room.
    EXPECT_EQ(NearbyVar::state, NearbyVar::STATE_IDLE);
    EXPECT_FALSE(CustomVar::w_isRoomStarted);
    // Both notes are used up by the return; if the room one stayed set, a later trip could reset a
    // room it had nothing to do with.
    EXPECT_FALSE(delegate.roomResetPending());
    EXPECT_FALSE(delegate.musicWasPlaying());

    // A room entered after the return is not reset by a trip that began without one.
    delegate.applicationDidEnterBackground();
    // The first return left the room idle, so this second trip begins with nothing pending.
    // Setting the state between the two calls plays the part of a room entered meanwhile, and it
    // must survive the return.
    NearbyVar::state = NearbyVar::STATE_JOINING_ROOM;
    delegate.applicationWillEnterForeground();
    EXPECT_EQ(NearbyVar::state, NearbyVar::STATE_JOINING_ROOM);
}

INSTANTIATE_TEST_SUITE_P(Situations, BackgroundTrip,
                         ::testing::Values(TripCase{"idle", false, 0, false},
                                           TripCase{"music", false, 0, true},
                                           TripCase{"playing", true, 9, false},
                                           TripCase{"playingWithMusic", true, 9, true},
                                           TripCase{"findingRooms", false, 4, false},
                                           TripCase{"startedButIdle", true, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain TEST does not use the fixture of the same name, so it makes its own app and no SetUp
// runs. It needs the room state to be idle on entry, which is how the fixture's TearDown leaves
// it.
TEST(BackgroundTrip, withNoRoomNothingIsPendingAndNothingBreaks) {
    engine::HeadlessApp app;
    AppDelegate delegate;
    delegate.applicationDidEnterBackground();
    EXPECT_FALSE(delegate.roomResetPending());
    delegate.applicationWillEnterForeground();
    EXPECT_TRUE(Director::shared().isAnimating());
}

}  // namespace
