// The desktop's stand-in for the phone's host classes as the game calls them: through the
// registry, with the game, its settings and the overlay replaced by recording fakes.
#include <gtest/gtest.h>

#include "desktop/host/DesktopHostSettings.h"
#include "desktop/host/HostStandIn.h"
#include "host/HostClasses.h"
#include "tests/desktop-host/HostFakes.h"
#include "tests/engine/ServiceTestSupport.h"

namespace {

using desktop::HostStandIn;
using desktop::ToastQueue;
using engine::JValue;
namespace Keys = desktop::HostSettings;
namespace Classes = HostClasses;

// Every test gets a new registry, host and set of recorders, so toasts, logins and settings do not
// leak between tests. Calls go in through the registry as the game makes them, and what the host
// has to say back is seen after frame().
class HostStandInTest : public ::testing::Test {
  protected:
    void SetUp() override { host.install(registry); }

    // The result type defaults to VOID, so a method that answers must be called with its own type.
    JValue call(const char* classPath, const char* method, std::vector<JValue> args = {},
                engine::JType result = engine::JType::VOID) {
        return registry.call(classPath, method, args, result);
    }
    // std::get throws if the answer is not a bool, which fails the test instead of reading a wrong
    // type.
    bool ask(const char* classPath, const char* method) {
        return std::get<bool>(call(classPath, method, {}, engine::JType::BOOLEAN));
    }
    // One ordinary frame by default; a larger dt moves the host's clock on without running many
    // frames.
    void frame(double dt = 1.0 / 60.0) { host.frame(dt, game, overlay); }
    // The text of the overlay's item with that id; "" when it is not shown.
    std::string shownText(int32_t id) const {
        for (const hosttest::ShownItem& shown : overlay.current()) {
            if (shown.item.id == id) return shown.text;
        }
        return "";
    }

    // The opener and settings must stand above the host: members are built in this order, and the
    // host is constructed from both.
    engine::StaticCallRegistry registry;
    hosttest::RecordingOpener opener;
    hosttest::MapSettings settings;
    hosttest::RecordingCallbacks game;
    hosttest::RecordingOverlay overlay;
    HostStandIn host{opener, settings};
};

// 0 and 1 are codes for short and long, larger values are milliseconds (500 gives 0.5 s), and a
// negative value falls back to the short time.
TEST(ToastDurations, shortLongOrMilliseconds) {
    const std::pair<int32_t, double> cases[] = {
        {0, 2.0}, {1, 3.5}, {2000, 2.0}, {500, 0.5}, {-3, 2.0}};
    for (const auto& [duration, seconds] : cases) {
        EXPECT_DOUBLE_EQ(ToastQueue::secondsFor(duration), seconds) << duration;
    }
}

TEST_F(HostStandInTest, everyHostMethodTheGameCallsButNearbyIsAnswered) {
    for (const Classes::HostMethod& m : Classes::METHODS) {
        // The signature is part of the lookup, so a method registered with the right name but
        // other argument types still fails.
        EXPECT_TRUE(registry.has(m.classPath, m.method, m.signature))
            << m.classPath << "." << m.method << m.signature;
    }
}

TEST_F(HostStandInTest, toastsShowOverTheGameOneAfterAnotherAndTheOverlayIsSetOnlyOnChange) {
    enginetest::LogCapture log;
    call(Classes::GENERAL, "showToast", {std::string("No internet connection"), int32_t{0}});
    call(Classes::GENERAL, "showToast", {std::string("Room created"), int32_t{1}});
    // The log line is written by the call itself; the overlay waits for the next frame.
    EXPECT_TRUE(log.contains("toast: No internet connection"));
    frame();
    ASSERT_EQ(overlay.shown.size(), 1u);
    ASSERT_EQ(overlay.current().size(), 1u);
    const HalmaNuviOverlayItem& toast = overlay.current()[0].item;
    EXPECT_EQ(overlay.current()[0].text, "No internet connection");
    // Near the bottom, above the menus' bottom toolbar (its top at 118), wrapped at 60 %.
    EXPECT_EQ(toast.anchor, HALMA_NUVI_ANCHOR_BOTTOM);
    EXPECT_FLOAT_EQ(toast.y, 130.0f);
    EXPECT_FLOAT_EQ(toast.wrap, 0.6f);
    EXPECT_FALSE(toast.takesTouch);

    // The first toast lasts 2 seconds: it is still up after 1.8, and 0.2 more brings on the
    // second. That one lasts 3.5, so it survives 3.4 and is gone after another 0.2.
    frame(1.8);
    EXPECT_EQ(overlay.shown.size(), 1u) << "nothing changed, nothing is set";
    frame(0.2);
    EXPECT_EQ(shownText(HostStandIn::TOAST_ITEM), "Room created");
    frame(3.4);
    EXPECT_EQ(shownText(HostStandIn::TOAST_ITEM), "Room created");
    frame(0.2);
    EXPECT_TRUE(overlay.current().empty());
    // Three settings in all: the first toast, the second, and the empty overlay. The extra frame
    // below must not add a fourth.
    EXPECT_EQ(overlay.shown.size(), 3u);
    frame();
    EXPECT_EQ(overlay.shown.size(), 3u);
}

TEST_F(HostStandInTest, noAdNetworksAnswerYesAndAnalyticsStayInTheLog) {
    enginetest::LogCapture log;
    call(Classes::CROSS_PROMOTION, "showCrossInterstitial");
    // Five questions in a row stand for the menu's repeated asking and may add only one log line.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(ask(Classes::TRIGGERED_ADS, "isTriggeredAdsReady"));
    EXPECT_FALSE(ask(Classes::INTERSTITIAL_VIDEO, "isInterstitialVideoAvailable"));
    EXPECT_TRUE(log.contains("ads: none on the desktop (showCrossInterstitial)"));
    // Asked twice a second by the menu: each kind is logged once.
    EXPECT_EQ(log.lines.size(), 3u) << ::testing::PrintToString(log.lines);
    call(Classes::ANALYTICS, "logScreen", {std::string("SceneMenu")});
    call(Classes::ANALYTICS, "logEvent", {std::string("Button"), std::string("Rate")});
    EXPECT_TRUE(log.contains("analytics: screen SceneMenu"));
    EXPECT_TRUE(log.contains("analytics: Button Rate"));
    EXPECT_TRUE(opener.opened.empty());
    EXPECT_TRUE(game.delivered.empty());
}

TEST_F(HostStandInTest, rateMoreAndMailOpenTheAddressesFromTheSettings) {
    call(Classes::GENERAL, "showRate");
    call(Classes::GENERAL, "showMore");
    call(Classes::GENERAL, "showMail");
    // Changed after the host was installed and after an earlier showRate, so the address has to be
    // read at each call and not kept.
    settings.texts[Keys::RATE_URL] = "https://rate.example.org/halma";
    call(Classes::GENERAL, "showRate");
    // Comparing the whole list checks the order too, and that each call opened exactly one
    // address.
    EXPECT_EQ(opener.opened,
              (std::vector<std::string>{Keys::RATE_URL_DEFAULT, Keys::MORE_GAMES_URL_DEFAULT,
                                        Keys::MAIL_URL_DEFAULT, "https://rate.example.org/halma"}));
}

TEST_F(HostStandInTest, facebookLoginSucceedsOnTheNextFrameWithTheLocalName) {
    settings.texts[Keys::FACEBOOK_FIRST_NAME] = "Budi";
    call(Classes::FACEBOOK, "login");
    // The login does not count until its callback is due, so the status and the callback change on
    // the same frame.
    EXPECT_FALSE(ask(Classes::FACEBOOK, "getLoginStatus"));
    EXPECT_TRUE(game.delivered.empty()) << "the game takes no callback inside its own step";

    frame();
    // Taking the callbacks also empties the list, which lets the next check show that the answer
    // is not repeated.
    EXPECT_EQ(game.take(), std::vector<std::string>{"onLoginSuccess"});
    // A callback must go to the class that was asked, here the Facebook one.
    EXPECT_EQ(game.classes.back(), Classes::FACEBOOK);
    EXPECT_TRUE(ask(Classes::FACEBOOK, "getLoginStatus"));
    EXPECT_EQ(
        std::get<std::string>(call(Classes::FACEBOOK, "getFirstName", {}, engine::JType::STRING)),
        "Budi");
    frame();
    EXPECT_TRUE(game.delivered.empty()) << "answered once";

    call(Classes::FACEBOOK, "share",
         {std::string("Halma Nuvi"), std::string("https://www.example.com/share.png")});
    frame();
    EXPECT_EQ(shownText(HostStandIn::TOAST_ITEM), "Shared \"Halma Nuvi\"");

    // Without the setting the account's name stands in.
    settings.texts.erase(Keys::FACEBOOK_FIRST_NAME);
    // The name depends on the machine's account, so the test can only ask that there is one.
    EXPECT_FALSE(host.localFirstName().empty());
}

TEST_F(HostStandInTest, theLogOutButtonSitsWhereThePixelsSayAndLogsOutWhenTouched) {
    overlay.pixelsPerUnit = 2.0f;  // a 2732 x 1536 window
    call(Classes::FACEBOOK, "login");
    frame();
    // Clears onLoginSuccess away, so that the later take() holds only the logout.
    game.take();
    // The game passes pixels from the screen's centre, downwards: 500 px below is 250 units.
    call(Classes::FACEBOOK, "showLoginButton", {int32_t{40}, int32_t{500}});
    frame();
    ASSERT_EQ(overlay.current().size(), 1u);
    const HalmaNuviOverlayItem& button = overlay.current()[0].item;
    EXPECT_EQ(overlay.current()[0].text, "Log out");
    EXPECT_EQ(button.anchor, HALMA_NUVI_ANCHOR_CENTRE);
    // Across, only the scale applies: 40 pixels at 2 per unit are 20 units. Downwards the sign
    // turns as well, because the overlay counts upwards from its anchor.
    EXPECT_FLOAT_EQ(button.x, 20.0f);
    EXPECT_FLOAT_EQ(button.y, -250.0f);
    EXPECT_TRUE(button.takesTouch);

    host.touched(HostStandIn::TOAST_ITEM);  // a toast takes no touch: nothing happens
    EXPECT_TRUE(ask(Classes::FACEBOOK, "getLoginStatus"));
    host.touched(HostStandIn::LOGOUT_ITEM);
    // The status drops at the touch itself, while onLogout waits for the next frame like the other
    // callbacks.
    EXPECT_FALSE(ask(Classes::FACEBOOK, "getLoginStatus"));
    frame();
    EXPECT_EQ(game.take(), std::vector<std::string>{"onLogout"});
    // The game's answer to onLogout hides the button.
    call(Classes::FACEBOOK, "hideLoginButton");
    frame();
    EXPECT_TRUE(overlay.current().empty());
}

TEST_F(HostStandInTest, servicesAnswerYesUnlessTheirSettingIsOff) {
    const struct {
        const char* key;
        const char* classPath;
        const char* method;
    } cases[] = {
        {Keys::INTERNET, Classes::GENERAL, "hasInternetAccess"},
        {Keys::GMS_AVAILABLE, Classes::GOOGLE_SERVICES, "isGMSAvailable"},
        {Keys::LOCATION_PERMITTED, Classes::GOOGLE_SERVICES, "isLocationAccessPermitted"},
        {Keys::LOCATION_ENABLED, Classes::GOOGLE_SERVICES, "isLocationEnabled"},
    };
    // Flags set to false stay so for the later cases, so each following yes also shows that one
    // setting does not switch off another service.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(ask(c.classPath, c.method));
        settings.flags[c.key] = false;
        EXPECT_FALSE(ask(c.classPath, c.method));
    }
}

TEST_F(HostStandInTest, permissionRequestsAreAnsweredNextFrameAndGrantedUnlessRefused) {
    // Starts as not permitted, so that the yes after the request can only come from the grant. The
    // setting for granting requests is left unset here, which counts as granted.
    settings.flags[Keys::LOCATION_PERMITTED] = false;
    call(Classes::GOOGLE_SERVICES, "requestLocationAccess");
    EXPECT_TRUE(game.delivered.empty());
    frame();
    EXPECT_EQ(game.take(), std::vector<std::string>{"onRequestLocationAccessResult true"});
    EXPECT_TRUE(ask(Classes::GOOGLE_SERVICES, "isLocationAccessPermitted"));

    // A tester who refuses: the game still hears the answer, and nothing is granted.
    settings.flags[Keys::LOCATION_ENABLED] = false;
    // Location starts disabled and the request is refused, so the callback must carry false and
    // the service must still answer no.
    settings.flags[Keys::LOCATION_REQUESTS_GRANTED] = false;
    call(Classes::GOOGLE_SERVICES, "requestEnableLocation");
    frame();
    EXPECT_EQ(game.take(), std::vector<std::string>{"onRequestEnableLocationResult false"});
    EXPECT_FALSE(ask(Classes::GOOGLE_SERVICES, "isLocationEnabled"));
}

}  // namespace
