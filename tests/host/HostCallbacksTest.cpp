// What the game does when the host calls back: ads covering the game, banners, Facebook login
// and logout, and the answers to the location requests.
#include <gtest/gtest.h>

#include "RecordingHost.h"
#include "app/GlobalVar.h"
#include "engine/HeadlessAudio.h"
#include "engine/OpenUrl.h"
#include "host/AdEvents.h"
#include "host/BreloFacebook.h"
#include "host/BreloGMSListener.h"
#include "host/HostHooks.h"

namespace {

using engine::HeadlessAudio;

// The play-mode dialog as a fake: records which step ran, and can set the listener state again
// the way the real Create room and Join room steps do.
class FakeRoomDialog : public RoomDialogActions {
  public:
    void onFBConnected() override { steps.push_back("onFBConnected"); }
    void callCreate() override {
        steps.push_back("callCreate");
        if (setsStateAgain) BreloGMSListener::state = BreloGMSListener::STATE_CREATE_ROOM;
    }
    void callJoin() override {
        steps.push_back("callJoin");
        if (setsStateAgain) BreloGMSListener::state = BreloGMSListener::STATE_JOIN_ROOM;
    }
    std::vector<std::string> steps;
    bool setsStateAgain = false;
};

class HostCallbacks : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Audio::setPlayer(audio);
        HostHooks& hooks = HostHooks::shared();
        hooks.stopFrameLoop = [this] { frame.push_back("stop"); };
        hooks.startFrameLoop = [this] { frame.push_back("start"); };
        hooks.endDirector = [this] { frame.push_back("end"); };
        hooks.runningRoomDialog = [this] { return dialogShowing ? &dialog : nullptr; };
        BreloGMSListener::state = BreloGMSListener::STATE_IDLE;
    }
    void TearDown() override {
        HostHooks::shared() = HostHooks{};
        engine::Audio::setPlayer(nullptr);
    }
    std::vector<std::string> audioOps() const {
        std::vector<std::string> ops;
        for (const auto& call : audio->calls()) ops.push_back(call.op);
        return ops;
    }

    std::shared_ptr<HeadlessAudio> audio = std::make_shared<HeadlessAudio>();
    std::vector<std::string> frame;
    FakeRoomDialog dialog;
    bool dialogShowing = true;
};

using Ops = std::vector<std::string>;

TEST_F(HostCallbacks, adCoveringTheGameStopsTheLoopAndPausesSoundThenResumes) {
    audio->playBackgroundMusic("sfx/theme.ogg", true);
    audio->clearCalls();
    AdEvents::onInterstitialShown();
    EXPECT_EQ(frame, Ops{"stop"});
    EXPECT_EQ(audioOps(), (Ops{"pauseEffects", "pauseMusic"}));
    EXPECT_TRUE(audio->musicPaused());

    audio->clearCalls();
    AdEvents::onInterstitialDismissed();
    EXPECT_EQ(frame, (Ops{"stop", "start"}));
    EXPECT_EQ(audioOps(), (Ops{"resumeEffects", "resumeMusic"}));
    EXPECT_FALSE(audio->musicPaused());
}

TEST_F(HostCallbacks, adWithoutMusicLeavesTheMusicAloneAndDismissalAloneStillResumes) {
    AdEvents::onInterstitialShown();
    EXPECT_EQ(audioOps(), Ops{"pauseEffects"});
    audio->clearCalls();
    frame.clear();
    // A dismissal with no "shown" before it still restarts everything.
    AdEvents::onInterstitialDismissed();
    AdEvents::onInterstitialDismissed();
    EXPECT_EQ(frame, (Ops{"start", "start"}));
    EXPECT_EQ(audioOps(), (Ops{"resumeEffects", "resumeMusic", "resumeEffects", "resumeMusic"}));
}

TEST_F(HostCallbacks, bannerCallbacksSetTheFlag) {
    EXPECT_TRUE(GlobalVar::bannerAdsLoaded);
    AdEvents::onBannerAdsFailedToLoad();
    EXPECT_FALSE(GlobalVar::bannerAdsLoaded);
    AdEvents::onBannerAdsLoaded();
    EXPECT_TRUE(GlobalVar::bannerAdsLoaded);
}

TEST_F(HostCallbacks, locationAnswerRepeatsThePendingRoomActionOnce) {
    const struct {
        const char* name;
        int32_t state;
        bool dialogShowing;
        bool granted;
        Ops steps;
    } cases[] = {
        {"create, granted", BreloGMSListener::STATE_CREATE_ROOM, true, true, {"callCreate"}},
        {"join, refused: repeated all the same",
         BreloGMSListener::STATE_JOIN_ROOM,
         true,
         false,
         {"callJoin"}},
        {"nothing pending", BreloGMSListener::STATE_IDLE, true, true, {}},
        {"main menu showing instead", BreloGMSListener::STATE_CREATE_ROOM, false, true, {}},
    };
    for (bool enableLocation : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (enableLocation ? " (location setting)" : ""));
            dialog.steps.clear();
            dialogShowing = c.dialogShowing;
            BreloGMSListener::state = c.state;
            if (enableLocation) {
                BreloGMSListener::onRequestEnableLocationResult(c.granted);
            } else {
                BreloGMSListener::onRequestLocationAccessResult(c.granted);
            }
            EXPECT_EQ(dialog.steps, c.steps);
            EXPECT_EQ(BreloGMSListener::state, BreloGMSListener::STATE_IDLE);
        }
    }
}

TEST_F(HostCallbacks, aSecondRequestMadeByTheRepeatedActionIsNotRepeated) {
    dialog.setsStateAgain = true;  // the repeated step asks for the location setting next
    BreloGMSListener::state = BreloGMSListener::STATE_JOIN_ROOM;
    BreloGMSListener::onRequestLocationAccessResult(true);
    EXPECT_EQ(BreloGMSListener::state, BreloGMSListener::STATE_IDLE);
    BreloGMSListener::onRequestEnableLocationResult(true);
    EXPECT_EQ(dialog.steps, Ops{"callJoin"});
}

TEST_F(HostCallbacks, facebookLoginReachesOnlyTheRoomDialog) {
    BreloFacebook::FBonConnected();
    EXPECT_EQ(dialog.steps, Ops{"onFBConnected"});
    dialogShowing = false;
    BreloFacebook::FBonConnected();
    EXPECT_EQ(dialog.steps, Ops{"onFBConnected"});
}

TEST_F(HostCallbacks, loginButtonPositionBecomesUnsignedPixels) {
    const struct {
        float scale, x, y;
        int32_t px, py;
    } cases[] = {
        {2.0f, 0, -250, 0, 500},
        {1.0f, 0, -250, 0, 250},
        {1.5f, -10.9f, 3.3f, 16, 4},  // truncated towards zero after the scale
        {0.75f, 101, -1, 75, 0},
    };
    for (const auto& c : cases) {
        WithRecordingHost fake;
        HostHooks::shared().pixelsPerDesignUnit = [&] { return c.scale; };
        BreloFacebook::FBshowLoginButton(c.x, c.y);
        ASSERT_EQ(fake.host->calls.size(), 1u);
        EXPECT_EQ(fake.host->calls[0].args, (std::vector<engine::JValue>{c.px, c.py}))
            << c.scale << " " << c.x << " " << c.y;
    }
}

TEST_F(HostCallbacks, nativeAnswersExitUrlAndName) {
    auto urls = std::make_shared<engine::RecordingUrlOpener>();
    engine::OpenUrl::setService(urls);
    WithRecordingHost fake;
    GlobalVar::jniShowUrl("https://example.org/studio");
    EXPECT_EQ(urls->opened, std::vector<std::string>{"https://example.org/studio"});
    EXPECT_EQ(GlobalVar::jniGetName(), "");
    GlobalVar::jniExitApp();
    EXPECT_EQ(audioOps(), Ops{"end"});
    EXPECT_EQ(frame, Ops{"end"});
    EXPECT_TRUE(fake.host->calls.empty());  // none of these asks the host
    engine::OpenUrl::setService(nullptr);
}

}  // namespace
