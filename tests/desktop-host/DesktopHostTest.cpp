// The desktop host as the game reaches it through GlobalVar, BreloFacebook and BreloGMS.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/GlobalVar.h"
#include "desktop/host/DesktopHost.h"
#include "desktop/host/DesktopHostSettings.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/headless/HeadlessApp.h"
#include "host/BreloFacebook.h"
#include "host/BreloGMS.h"
#include "host/BreloGMSListener.h"
#include "host/RoomDialogActions.h"
#include "tests/engine-visual/VisualFixtures.h"

namespace {

using desktop::DesktopHost;
using desktop::ToastQueue;
using engine::Director;
namespace Keys = desktop::HostSettings;

// The play-mode dialog as the running screen: records what the host's answers made it do, and
// every touch that reached the scene.
class FakeRoomDialog : public engine::Layer, public RoomDialogActions {
  public:
    static FakeRoomDialog* create() {
        auto* layer = new FakeRoomDialog();
        layer->listenForInput();
        layer->autorelease();
        return layer;
    }
    void onFBConnected() override { steps.push_back("onFBConnected"); }
    void callCreate() override { steps.push_back("callCreate"); }
    void callJoin() override { steps.push_back("callJoin"); }
    bool onTouchBegan(const engine::Touch&) override {
        steps.push_back("touch");
        return true;
    }
    std::vector<std::string> steps;
};

class DesktopHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Settings::shared().reset();
        std::filesystem::copy_file(root.path() / "fonts" / "test.ttf",
                                   root.path() / "fonts" / "comicbd.ttf");
        host.install(*registry, Director::shared());
        engine::StaticCall::setHost(registry);
        engine::Scene* scene = engine::Scene::create();
        dialog = FakeRoomDialog::create();
        scene->addChild(dialog, 0, 1);
        Director::shared().runWithScene(scene);
        app->step();
        app->renderer().setRecording(true);
    }
    void TearDown() override {
        engine::StaticCall::setHost(nullptr);
        host.uninstall();
        app.reset();
        engine::Settings::shared().reset();
        BreloGMSListener::state = BreloGMSListener::STATE_IDLE;
    }
    // Rectangles of that colour drawn in the last frame.
    int rectsOf(const engine::Color4B& color) const {
        int n = 0;
        for (const auto& record : app->renderer().getFrameRecords()) {
            if (record.kind == engine::HeadlessRenderer::Record::Kind::RECT &&
                record.color == color) {
                ++n;
            }
        }
        return n;
    }
    int toastRects() const { return rectsOf({40, 40, 40, 225}); }

    visualtest::ResourceRoot root;
    std::unique_ptr<engine::HeadlessApp> app = std::make_unique<engine::HeadlessApp>();
    std::shared_ptr<engine::StaticCallRegistry> registry =
        std::make_shared<engine::StaticCallRegistry>();
    std::shared_ptr<engine::RecordingUrlOpener> opener =
        std::make_shared<engine::RecordingUrlOpener>();
    DesktopHost host{opener};
    FakeRoomDialog* dialog = nullptr;
};

TEST(ToastDurations, shortLongOrMilliseconds) {
    const std::pair<int32_t, double> cases[] = {
        {0, 2.0}, {1, 3.5}, {2000, 2.0}, {500, 0.5}, {-3, 2.0}};
    for (const auto& [duration, seconds] : cases) {
        EXPECT_DOUBLE_EQ(ToastQueue::secondsFor(duration), seconds) << duration;
    }
}

TEST_F(DesktopHostTest, toastsShowOverTheGameOneAfterAnotherForTheirDuration) {
    enginetest::LogCapture log;
    GlobalVar::jniDisplayToast("No internet connection", 0);
    GlobalVar::jniDisplayToast("Room created", 1);
    EXPECT_TRUE(log.contains("toast: No internet connection"));
    app->step();
    ASSERT_NE(host.toasts().current(), nullptr);
    EXPECT_EQ(*host.toasts().current(), "No internet connection");
    // A rounded box (several strips) near the bottom, drawn after the scene.
    EXPECT_GT(toastRects(), 3);
    const auto& records = app->renderer().getFrameRecords();
    EXPECT_LT(records.back().bounds.origin.y, 200.0f);
    // Above the menus' bottom toolbar (its top at 118), whose buttons stay in reach.
    for (const auto& record : records) {
        if (record.kind == engine::HeadlessRenderer::Record::Kind::RECT &&
            record.color == engine::Color4B{40, 40, 40, 225}) {
            EXPECT_GE(record.bounds.origin.y, 120.0f);
        }
    }

    app->advance(1.9);
    EXPECT_EQ(*host.toasts().current(), "No internet connection");
    app->advance(0.2);
    ASSERT_NE(host.toasts().current(), nullptr);
    EXPECT_EQ(*host.toasts().current(), "Room created");
    app->advance(3.3);
    EXPECT_NE(host.toasts().current(), nullptr);
    app->advance(0.3);
    EXPECT_EQ(host.toasts().current(), nullptr);
    EXPECT_EQ(toastRects(), 0);
}

TEST_F(DesktopHostTest, noAdNetworksAnswerYesAndAnalyticsStayInTheLog) {
    enginetest::LogCapture log;
    GlobalVar::interstitialCounter = 1;
    GlobalVar::jniShowInterstitialAds();
    GlobalVar::jniShowBannerAds();
    GlobalVar::jniShowCloseAdsMust();
    EXPECT_FALSE(GlobalVar::jniIsInterstitialVideoAvailable());
    EXPECT_FALSE(GlobalVar::jniIsTriggeredAdsReady());
    EXPECT_TRUE(log.contains("ads: none on the desktop (showCrossInterstitial)"));
    GlobalVar::jniLogEvent("SceneMenu");
    GlobalVar::jniLogAction("Button", "Rate");
    EXPECT_TRUE(log.contains("analytics: screen SceneMenu"));
    EXPECT_TRUE(log.contains("analytics: Button Rate"));
    EXPECT_FALSE(log.contains("class not found"));
    EXPECT_TRUE(opener->opened.empty());
}

TEST_F(DesktopHostTest, theAdStandInLogsEachKindOfAnswerOnce) {
    enginetest::LogCapture log;
    for (int i = 0; i < 5; ++i) GlobalVar::jniIsTriggeredAdsReady();
    EXPECT_EQ(log.lines.size(), 1u) << ::testing::PrintToString(log.lines);
}

TEST_F(DesktopHostTest, thePlayerHearsOnceOfASetAsideFileAndOfFailingWrites) {
    const std::filesystem::path profile = root.path() / "profile";
    std::filesystem::create_directories(profile);
    const struct {
        const char* what;
        std::string contents;
        const char* toast;  // nullptr: none
    } cases[] = {
        {"a file edited by hand", "# halma-nuvi settings 1\nb MUSIC=0\n", nullptr},
        {"a bad line", "# halma-nuvi settings 1\nb MUSIC=0\nMUSIC off\n",
         "Some lines of the settings file could not be read; it is kept as settings.ini.bad"},
        {"not a settings file",
         "\x7f"
         "ELF",
         "The settings file could not be read; it is kept as settings.ini.bad"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(profile / "settings.ini", std::ios::trunc) << c.contents;
        engine::Settings::shared().open(profile);
        host.uninstall();
        host.install(*registry, Director::shared());
        if (c.toast == nullptr) {
            EXPECT_EQ(host.toasts().current(), nullptr);
        } else {
            ASSERT_NE(host.toasts().current(), nullptr);
            EXPECT_EQ(*host.toasts().current(), c.toast);
        }
        app->advance(5.0);
    }

    // Every frame's write fails; the player is told once.
    std::filesystem::create_directories(profile / "settings.ini.tmp" / "blocker");
    engine::Settings::shared().setBool("MUSIC", true);
    app->step();
    ASSERT_NE(host.toasts().current(), nullptr);
    EXPECT_EQ(*host.toasts().current(), "Could not save the settings");
    app->advance(12.0);  // the store retries every 5 s, silently
    EXPECT_EQ(host.toasts().current(), nullptr);
    EXPECT_TRUE(engine::Settings::shared().dirty());
}

TEST_F(DesktopHostTest, rateMoreAndMailOpenTheAddressesFromTheSettings) {
    GlobalVar::jniShowRate();
    GlobalVar::jniShowMore();
    GlobalVar::jniShowMail();
    engine::Settings::shared().setString(Keys::RATE_URL, "https://rate.example.org/halma");
    GlobalVar::jniShowRate();
    EXPECT_EQ(opener->opened,
              (std::vector<std::string>{Keys::RATE_URL_DEFAULT, Keys::MORE_GAMES_URL_DEFAULT,
                                        Keys::MAIL_URL_DEFAULT, "https://rate.example.org/halma"}));
}

TEST_F(DesktopHostTest, facebookLoginSucceedsOnTheNextFrameWithTheLocalName) {
    engine::Settings::shared().setString(Keys::FACEBOOK_FIRST_NAME, "Budi");
    EXPECT_FALSE(BreloFacebook::FBgetLoginStatus());
    BreloFacebook::FBlogin();
    EXPECT_FALSE(BreloFacebook::FBgetLoginStatus());
    EXPECT_TRUE(dialog->steps.empty());

    app->step();
    EXPECT_TRUE(BreloFacebook::FBgetLoginStatus());
    EXPECT_EQ(BreloFacebook::FBgetFirstName(), "Budi");
    EXPECT_EQ(dialog->steps, std::vector<std::string>{"onFBConnected"});

    BreloFacebook::FBshareCurrentApp("Halma Nuvi", "https://www.example.com/share.png");
    ASSERT_NE(host.toasts().current(), nullptr);
    EXPECT_EQ(*host.toasts().current(), "Shared \"Halma Nuvi\"");

    // Without the setting the account's name stands in.
    engine::Settings::shared().remove(Keys::FACEBOOK_FIRST_NAME);
    EXPECT_FALSE(DesktopHost::localFirstName().empty());
}

TEST_F(DesktopHostTest, theLogOutButtonSitsWhereThePixelsSayAndTakesItsTouch) {
    app.reset();
    app = std::make_unique<engine::HeadlessApp>(engine::Size{2732, 1536});  // two pixels a unit
    host.install(*registry, Director::shared());
    engine::Scene* scene = engine::Scene::create();
    dialog = FakeRoomDialog::create();
    scene->addChild(dialog, 0, 1);
    Director::shared().runWithScene(scene);
    app->step();
    app->renderer().setRecording(true);
    BreloFacebook::FBlogin();
    app->step();

    BreloFacebook::FBshowLoginButton(0, -250);
    ASSERT_TRUE(host.isLoginButtonShown());
    const engine::Rect button = host.loginButtonRect();
    EXPECT_FLOAT_EQ(button.getMidX(), 683.0f);
    EXPECT_FLOAT_EQ(button.getMidY(), 384.0f - 250.0f);
    app->step();
    EXPECT_GT(rectsOf({59, 89, 152, 255}), 0);

    app->tap(100, 700);  // elsewhere: the game hears it
    EXPECT_EQ(dialog->steps.back(), "touch");
    const std::size_t heard = dialog->steps.size();
    app->tap(button.getMidX(), button.getMidY());
    EXPECT_EQ(dialog->steps.size(), heard);
    EXPECT_FALSE(BreloFacebook::FBgetLoginStatus());
    EXPECT_FALSE(host.isLoginButtonShown());
}

struct ServiceCase {
    const char* key;
    bool (*query)();
};

TEST_F(DesktopHostTest, servicesAnswerYesUnlessTheirSettingIsOff) {
    const ServiceCase cases[] = {
        {Keys::INTERNET, &GlobalVar::jniHasInternet},
        {Keys::GMS_AVAILABLE, &BreloGMS::isGMSAvailable},
        {Keys::LOCATION_PERMITTED, &BreloGMS::isLocationAccessPermitted},
        {Keys::LOCATION_ENABLED, &BreloGMS::isLocationEnabled},
    };
    for (const ServiceCase& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(c.query());
        engine::Settings::shared().setBool(c.key, false);
        EXPECT_FALSE(c.query());
    }
}

TEST_F(DesktopHostTest, permissionRequestsAreAnsweredNextFrameAndRepeatThePendingAction) {
    engine::Settings::shared().setBool(Keys::LOCATION_PERMITTED, false);
    BreloGMSListener::state = BreloGMSListener::STATE_CREATE_ROOM;
    BreloGMS::requestLocationAccess();
    EXPECT_TRUE(dialog->steps.empty());
    app->step();
    EXPECT_EQ(dialog->steps, std::vector<std::string>{"callCreate"});
    EXPECT_TRUE(BreloGMS::isLocationAccessPermitted());
    EXPECT_EQ(BreloGMSListener::state, BreloGMSListener::STATE_IDLE);

    // A tester who refuses: the answer still repeats the action, and nothing is granted.
    engine::Settings::shared().setBool(Keys::LOCATION_ENABLED, false);
    engine::Settings::shared().setBool(Keys::LOCATION_REQUESTS_GRANTED, false);
    BreloGMSListener::state = BreloGMSListener::STATE_JOIN_ROOM;
    BreloGMS::requestEnableLocation();
    app->step();
    EXPECT_EQ(dialog->steps.back(), "callJoin");
    EXPECT_FALSE(BreloGMS::isLocationEnabled());
}

}  // namespace
