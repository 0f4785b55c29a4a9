// What the game does when the host calls back: ads covering the game, banners, Facebook login
// and logout, and the answers to the location requests.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

#include "RecordingHost.h"
#include "app/GlobalVar.h"
#include "engine/Director.h"
#include "engine/HeadlessAudio.h"
#include "engine/Layer.h"
#include "engine/OpenUrl.h"
#include "engine/Scene.h"
#include "engine/headless/HeadlessApp.h"
#include "host/AdEvents.h"
#include "host/BreloFacebook.h"
#include "host/BreloGMSListener.h"
#include "host/RoomDialogActions.h"

#ifdef HALMA_WITH_JNI
#include <jni.h>

extern "C" {
void Java_com_brelolab_wrapper_VarozuvuVezazuv_onBannerAdsFailedToLoad(JNIEnv*, jclass);
void Java_com_brelolab_library_ChartboostWrapper_onInterstitialShown(JNIEnv*, jclass);
void Java_com_brelolab_library_VmaxInterstitialWrapper_onInterstitialDismissed(JNIEnv*, jclass);
void Java_com_brelolab_library_FacebookWrapper_onLogout(JNIEnv*, jclass);
void Java_com_brelolab_library_BreloGMSWrapper_onRequestLocationAccessResult(JNIEnv*, jclass,
                                                                             jboolean);
}
#endif

namespace {

using engine::Director;
using engine::HeadlessAudio;

// The play-mode dialog as a fake screen: records which step ran, and can set the listener
// state again the way the real Create room and Join room steps do.
class FakeRoomDialog : public engine::Layer, public RoomDialogActions {
  public:
    static FakeRoomDialog* create() {
        auto* layer = new FakeRoomDialog();
        layer->autorelease();
        return layer;
    }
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
        BreloGMSListener::state = BreloGMSListener::STATE_IDLE;
        show(dialog = FakeRoomDialog::create());
    }
    void TearDown() override {
        app.reset();
        engine::Audio::setPlayer(nullptr);
    }
    // Makes `screen` the running screen: alone in its scene, with tag 1.
    void show(engine::Layer* screen) {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(screen, 0, 1);
        if (Director::shared().getRunningScene() == nullptr) {
            Director::shared().runWithScene(scene);
        } else {
            Director::shared().replaceScene(scene);
        }
        app->step();
    }
    void showMainMenuInstead() {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::Layer::create(), 0, 1);
        Director::shared().replaceScene(scene);
        app->step();
    }
    std::vector<std::string> audioOps() const {
        std::vector<std::string> ops;
        for (const auto& call : audio->calls()) ops.push_back(call.op);
        return ops;
    }

    std::unique_ptr<engine::HeadlessApp> app = std::make_unique<engine::HeadlessApp>();
    std::shared_ptr<HeadlessAudio> audio = std::make_shared<HeadlessAudio>();
    FakeRoomDialog* dialog = nullptr;
};

using Ops = std::vector<std::string>;

TEST_F(HostCallbacks, adCoveringTheGameStopsTheLoopAndPausesSoundThenResumes) {
    audio->playBackgroundMusic("sfx/theme.ogg", true);
    audio->clearCalls();
    AdEvents::onInterstitialShown();
    EXPECT_FALSE(Director::shared().isAnimating());
    EXPECT_EQ(audioOps(), (Ops{"pauseEffects", "pauseMusic"}));
    EXPECT_TRUE(audio->musicPaused());

    audio->clearCalls();
    AdEvents::onInterstitialDismissed();
    EXPECT_TRUE(Director::shared().isAnimating());
    EXPECT_EQ(audioOps(), (Ops{"resumeEffects", "resumeMusic"}));
    EXPECT_FALSE(audio->musicPaused());
}

TEST_F(HostCallbacks, adWithoutMusicLeavesTheMusicAloneAndDismissalAloneStillResumes) {
    AdEvents::onInterstitialShown();
    EXPECT_EQ(audioOps(), Ops{"pauseEffects"});
    audio->clearCalls();
    // A dismissal with no "shown" before it still restarts everything.
    Director::shared().stopAnimation();
    AdEvents::onInterstitialDismissed();
    EXPECT_TRUE(Director::shared().isAnimating());
    AdEvents::onInterstitialDismissed();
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
            dialog->steps.clear();
            dialog->retain();  // kept to look at while another screen runs
            if (!c.dialogShowing) showMainMenuInstead();
            BreloGMSListener::state = c.state;
            if (enableLocation) {
                BreloGMSListener::onRequestEnableLocationResult(c.granted);
            } else {
                BreloGMSListener::onRequestLocationAccessResult(c.granted);
            }
            EXPECT_EQ(dialog->steps, c.steps);
            EXPECT_EQ(BreloGMSListener::state, BreloGMSListener::STATE_IDLE);
            dialog->release();
            if (!c.dialogShowing) show(dialog = FakeRoomDialog::create());
        }
    }
}

TEST_F(HostCallbacks, aSecondRequestMadeByTheRepeatedActionIsNotRepeated) {
    dialog->setsStateAgain = true;  // the repeated step asks for the location setting next
    BreloGMSListener::state = BreloGMSListener::STATE_JOIN_ROOM;
    BreloGMSListener::onRequestLocationAccessResult(true);
    EXPECT_EQ(BreloGMSListener::state, BreloGMSListener::STATE_IDLE);
    BreloGMSListener::onRequestEnableLocationResult(true);
    EXPECT_EQ(dialog->steps, Ops{"callJoin"});
}

TEST_F(HostCallbacks, facebookLoginReachesOnlyTheRoomDialog) {
    BreloFacebook::FBonConnected();
    EXPECT_EQ(dialog->steps, Ops{"onFBConnected"});
    dialog->retain();  // kept to look at after its scene goes
    showMainMenuInstead();
    BreloFacebook::FBonConnected();
    EXPECT_EQ(dialog->steps, Ops{"onFBConnected"});
    dialog->release();
}

TEST_F(HostCallbacks, loginButtonPositionBecomesUnsignedPixels) {
    // The window's pixels against the design units it shows (768 high, width from the ratio).
    const struct {
        engine::Size frame;
        float x, y;
        int32_t px, py;
    } cases[] = {
        {{2732, 1536}, 0, -250, 0, 500},      // 16:9, twice the design width
        {{1366, 768}, 0, -250, 0, 250},       // 16:9 at design size
        {{2048, 1536}, 0, -250, 0, 500},      // 4:3: 1024 units across 2048 pixels
        {{2049, 1152}, -10.9f, 3.3f, 16, 4},  // 1.5: truncated towards zero after the scale
        // Not a number, or beyond the int range once scaled: no undefined conversion.
        {{2732, 1536}, std::nanf(""), -std::numeric_limits<float>::infinity(), 0, INT32_MAX},
        {{2732, 1536}, 2e9f, -1.5e9f, INT32_MAX, INT32_MAX},
        {{2732, 1536}, std::numeric_limits<float>::max(), 1e9f, INT32_MAX, 2000000000},
    };
    for (const auto& c : cases) {
        app.reset();
        app = std::make_unique<engine::HeadlessApp>(c.frame);
        WithRecordingHost fake;
        BreloFacebook::FBshowLoginButton(c.x, c.y);
        ASSERT_EQ(fake.host->calls.size(), 1u);
        EXPECT_EQ(fake.host->calls[0].args, (std::vector<engine::JValue>{c.px, c.py}))
            << c.frame.width << " " << c.x << " " << c.y;
    }
}

#ifdef HALMA_WITH_JNI
// The host calls from its own threads (UI, ad networks); the game's state changes on the game's
// thread, at its next frame, whatever the order of the threads. The callbacks that read no
// argument from Java need no environment.
TEST_F(HostCallbacks, aCallbackFromAnotherThreadActsOnlyAtTheGamesNextFrame) {
    WithRecordingHost fake;
    GlobalVar::bannerAdsLoaded = true;
    BreloGMSListener::state = BreloGMSListener::STATE_JOIN_ROOM;
    std::thread ads([] {
        Java_com_brelolab_wrapper_VarozuvuVezazuv_onBannerAdsFailedToLoad(nullptr, nullptr);
        Java_com_brelolab_library_ChartboostWrapper_onInterstitialShown(nullptr, nullptr);
    });
    std::thread ui([] {
        Java_com_brelolab_library_FacebookWrapper_onLogout(nullptr, nullptr);
        Java_com_brelolab_library_BreloGMSWrapper_onRequestLocationAccessResult(nullptr, nullptr,
                                                                                JNI_TRUE);
    });
    ads.join();
    ui.join();
    EXPECT_TRUE(GlobalVar::bannerAdsLoaded);
    EXPECT_TRUE(Director::shared().isAnimating());
    EXPECT_TRUE(audioOps().empty());
    EXPECT_TRUE(fake.host->calls.empty());
    EXPECT_TRUE(dialog->steps.empty());

    app->step();
    EXPECT_FALSE(GlobalVar::bannerAdsLoaded);
    EXPECT_FALSE(Director::shared().isAnimating());
    EXPECT_EQ(audioOps(), Ops{"pauseEffects"});
    ASSERT_EQ(fake.host->calls.size(), 1u);
    EXPECT_EQ(fake.host->calls[0].method, "hideLoginButton");
    EXPECT_EQ(dialog->steps, Ops{"callJoin"});
    EXPECT_EQ(BreloGMSListener::state, BreloGMSListener::STATE_IDLE);

    // The dismissal reaches a stopped frame loop: posted work runs in stopped frames too.
    std::thread([] {
        Java_com_brelolab_library_VmaxInterstitialWrapper_onInterstitialDismissed(nullptr, nullptr);
    }).join();
    app->step();
    EXPECT_TRUE(Director::shared().isAnimating());
}
#endif

TEST_F(HostCallbacks, nativeAnswersExitUrlAndName) {
    auto urls = std::make_shared<engine::RecordingUrlOpener>();
    engine::OpenUrl::setService(urls);
    WithRecordingHost fake;
    GlobalVar::jniShowUrl("https://example.org/studio");
    EXPECT_EQ(urls->opened, std::vector<std::string>{"https://example.org/studio"});
    EXPECT_EQ(GlobalVar::jniGetName(), "");
    EXPECT_FALSE(Director::shared().isEnded());
    GlobalVar::jniExitApp();
    EXPECT_EQ(audioOps(), Ops{"end"});
    EXPECT_TRUE(Director::shared().isEnded());
    EXPECT_TRUE(fake.host->calls.empty());  // none of these asks the host
    engine::OpenUrl::setService(nullptr);
}

}  // namespace
