// Every call the game makes into the host: exactly one static call on the listed class and
// method with the listed types, and the host's answer passed back.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <tuple>

#include "RecordingHost.h"
#include "app/GlobalVar.h"
#include "engine/Log.h"
#include "host/BreloFacebook.h"
#include "host/BreloGMS.h"
#include "host/FacebookExports.h"
#include "host/HostClasses.h"
#include "host/HostExports.h"

namespace {

using engine::JValue;

// One row drives three tests. The first compares the recorded call with classPath, method,
// signature and args, the second compares the set of triples with HostClasses::METHODS, and the
// third runs invoke with no host classes to answer it. A row must therefore make exactly one host
// call and must not depend on rows before it.
struct HostCallCase {
    const char* name;
    std::function<JValue()> invoke;  // answers what the game got back (monostate for void)
    const char* classPath;
    const char* method;
    const char* signature;
    // These are the values as the host receives them, which can differ from what invoke passes.
    // FBshowLoginButton is called with (12, -34) and its row lists 12 and 34.
    std::vector<JValue> args;
    // The type matters as much as the value: left as {} it marks a void call, otherwise it also
    // tells which empty value the game must get when no host class answers.
    JValue hostAnswer;  // what the fake host answers
};

// The default JValue returned here equals the {} that void rows hold as hostAnswer, so void calls
// and queries go through the same comparison.
JValue none(const std::function<void()>& f) {
    f();
    return {};
}

const std::string S = "Ljava/lang/String;";

// Building the list calls nothing in the host, because each call waits inside its invoke. Boolean
// queries list true, so a wrapper that always returned false would fail.
// GlobalVar::jniShowInterstitialAds has no row, since whether it calls the host depends on a
// counter; it is tested separately below.
std::vector<HostCallCase> allCalls() {
    const char* cross = "com/brelolab/library/ChartboostWrapper";
    const char* video = "com/brelolab/library/VmaxInterstitialVideoWrapper";
    const char* leave = "com/brelolab/library/VmaxInterstitialWrapper";
    const char* banner = "com/brelolab/library/AdMobBannerWrapper";
    const char* triggered = "com/brelolab/library/AdMobTriggeredAdsWrapper";
    const char* analytics = "com/brelolab/library/FirebaseWrapper";
    const char* general = "com/brelolab/wrapper/VarozuvuVezazuv";
    const char* facebook = "com/brelolab/library/FacebookWrapper";
    const char* gms = "com/brelolab/library/BreloGMSWrapper";
    using G = GlobalVar;
    using F = BreloFacebook;
    // Signatures are JNI descriptors, with argument types in brackets and the result after them.
    // For jniDisplayToast, (Ljava/lang/String;I)V means a string and an int in, nothing out, and
    // its args must be a std::string followed by an int32_t to match.
    return {
        {"jniShowInterstitialVideoAds",
         [] { return none(G::jniShowInterstitialVideoAds); },
         video,
         "showInterstitialVideo",
         "()V",
         {},
         {}},
        {"jniIsInterstitialVideoAvailable",
         [] { return JValue{G::jniIsInterstitialVideoAvailable()}; },
         video,
         "isInterstitialVideoAvailable",
         "()Z",
         {},
         true},
        {"jniShowCloseAdsMust",
         [] { return none(G::jniShowCloseAdsMust); },
         leave,
         "showInterstitialMust",
         "()V",
         {},
         {}},
        {"jniShowBannerAds",
         [] { return none(G::jniShowBannerAds); },
         banner,
         "showBanner",
         "()V",
         {},
         {}},
        {"jniHideBannerAds",
         [] { return none(G::jniHideBannerAds); },
         banner,
         "hideBanner",
         "()V",
         {},
         {}},
        {"jniIsTriggeredAdsReady",
         [] { return JValue{G::jniIsTriggeredAdsReady()}; },
         triggered,
         "isTriggeredAdsReady",
         "()Z",
         {},
         true},
        {"jniShowTriggeredAds",
         [] { return none(G::jniShowTriggeredAds); },
         triggered,
         "showTriggeredAds",
         "()V",
         {},
         {}},
        {"jniLogEvent",
         [] { return none([] { G::jniLogEvent("SceneMenu"); }); },
         analytics,
         "logScreen",
         "(Ljava/lang/String;)V",
         {std::string("SceneMenu")},
         {}},
        {"jniLogAction",
         [] { return none([] { G::jniLogAction("Button", "ShareFB"); }); },
         analytics,
         "logEvent",
         "(Ljava/lang/String;Ljava/lang/String;)V",
         {std::string("Button"), std::string("ShareFB")},
         {}},
        {"jniShowRate", [] { return none(G::jniShowRate); }, general, "showRate", "()V", {}, {}},
        {"jniShowMore", [] { return none(G::jniShowMore); }, general, "showMore", "()V", {}, {}},
        {"jniShowMail", [] { return none(G::jniShowMail); }, general, "showMail", "()V", {}, {}},
        {"jniDisplayToast",
         [] { return none([] { G::jniDisplayToast("Game has been saved", 2000); }); },
         general,
         "showToast",
         "(Ljava/lang/String;I)V",
         {std::string("Game has been saved"), int32_t{2000}},
         {}},
        {"jniHasInternet",
         [] { return JValue{G::jniHasInternet()}; },
         general,
         "hasInternetAccess",
         "()Z",
         {},
         true},
        {"showInterstitial",
         [] { return none(showInterstitial); },
         cross,
         "showCrossInterstitial",
         "()V",
         {},
         {}},
        {"FBgetLoginStatus",
         [] { return JValue{F::FBgetLoginStatus()}; },
         facebook,
         "getLoginStatus",
         "()Z",
         {},
         true},
        {"FBlogin", [] { return none(F::FBlogin); }, facebook, "login", "()V", {}, {}},
        {"FBgetFirstName",
         [] { return JValue{F::FBgetFirstName()}; },
         facebook,
         "getFirstName",
         "()Ljava/lang/String;",
         {},
         std::string("Budi")},
        {"FBshareCurrentApp",
         [] {
             // none() takes a callable without parameters, so calls that need arguments are
             // wrapped in a second lambda, while those without are passed by name.
             return none([] { F::FBshareCurrentApp("Halma Nuvi", "https://example.org/s.png"); });
         },
         facebook,
         "share",
         "(Ljava/lang/String;Ljava/lang/String;)V",
         {std::string("Halma Nuvi"), std::string("https://example.org/s.png")},
         {}},
        {"FBshowLoginButton",
         [] { return none([] { F::FBshowLoginButton(12, -34); }); },
         facebook,
         "showLoginButton",
         "(II)V",
         {int32_t{12}, int32_t{34}},
         {}},
        {"FBhideLoginButton",
         [] { return none(F::FBhideLoginButton); },
         facebook,
         "hideLoginButton",
         "()V",
         {},
         {}},
        {"isGMSAvailable",
         [] { return JValue{BreloGMS::isGMSAvailable()}; },
         gms,
         "isGMSAvailable",
         "()Z",
         {},
         true},
        {"requestEnableGMS",
         [] { return none(BreloGMS::requestEnableGMS); },
         gms,
         "requestEnableGMS",
         "()V",
         {},
         {}},
        {"isLocationAccessPermitted",
         [] { return JValue{BreloGMS::isLocationAccessPermitted()}; },
         gms,
         "isLocationAccessPermitted",
         "()Z",
         {},
         true},
        {"requestLocationAccess",
         [] { return none(BreloGMS::requestLocationAccess); },
         gms,
         "requestLocationAccess",
         "()V",
         {},
         {}},
        {"isLocationEnabled",
         [] { return JValue{BreloGMS::isLocationEnabled()}; },
         gms,
         "isLocationEnabled",
         "()Z",
         {},
         true},
        {"requestEnableLocation",
         [] { return none(BreloGMS::requestEnableLocation); },
         gms,
         "requestEnableLocation",
         "()V",
         {},
         {}},
    };
}

TEST(HostCalls, eachMakesOneStaticCallWithTheListedTypesAndPassesTheAnswerBack) {
    for (const HostCallCase& c : allCalls()) {
        SCOPED_TRACE(c.name);
        // A fresh host for each row keeps the count below to this row's calls and stops an answer
        // set for one row from reaching the next.
        WithRecordingHost fake;
        // Void rows set no answer, and the recording host then falls back to the empty value of
        // the requested result type.
        if (engine::typeOf(c.hostAnswer) != engine::JType::VOID) {
            fake.host->answers[c.method] = c.hostAnswer;
        }
        const JValue got = c.invoke();
        // This has to be an ASSERT, because the next line reads calls[0], which does not exist if
        // nothing was recorded. A failure here also ends the test before the remaining rows.
        ASSERT_EQ(fake.host->calls.size(), 1u);
        // The recorded signature is built from the argument values and the result type the game
        // asked for, so passing a number as text would fail here even if the method name were
        // right.
        EXPECT_EQ(fake.host->calls[0], (RecordedCall{c.classPath, c.method, c.signature, c.args}));
        EXPECT_EQ(got, c.hostAnswer);
    }
}

// The comparison works in both directions: a call missing from HostClasses::METHODS fails, and so
// does an entry there that no call reaches. A new host call needs a row in allCalls() as well as
// an entry in that table.
TEST(HostCalls, theListOfHostMethodsIsExactlyWhatTheGameCalls) {
    WithRecordingHost fake;
    // No answers are set, so queries get empty values here; only the recorded class, method and
    // signature count.
    for (const HostCallCase& c : allCalls()) c.invoke();
    GlobalVar::interstitialCounter = 1;  // the next request shows an ad
    GlobalVar::jniShowInterstitialAds();
    // Sets are used because several game functions may reach the same host method. The
    // interstitial request above records the same triple as the showInterstitial row, and it is
    // held once.
    std::set<std::tuple<std::string, std::string, std::string>> called, listed;
    for (const RecordedCall& call : fake.host->calls) {
        called.insert({call.classPath, call.method, call.signature});
    }
    for (const HostClasses::HostMethod& m : HostClasses::METHODS) {
        // The second member of the result is false when the triple was already inserted. This
        // catches a duplicate entry in METHODS, which comparing the sets alone would hide.
        EXPECT_TRUE(listed.insert({m.classPath, m.method, m.signature}).second) << m.method;
    }
    EXPECT_EQ(called, listed);
}

TEST(HostCalls, withoutTheHostClassesEveryQueryAnswersEmptyAndTheGameGoesOn) {
    // The sink discards log text while the calls go unanswered. The previous sink is kept so that
    // it can be put back at the end.
    engine::LogSink previous = engine::setLogSink([](const std::string&) {});
    engine::StaticCall::setHost(std::make_shared<engine::StaticCallRegistry>());
    for (const HostCallCase& c : allCalls()) {
        SCOPED_TRACE(c.name);
        // An EXPECT lets the loop carry on after a failing row and still reach the two lines that
        // restore the host and the log sink. An ASSERT would return early and leave both changed
        // for later tests.
        EXPECT_EQ(c.invoke(), engine::emptyValue(engine::typeOf(c.hostAnswer)));
    }
    engine::StaticCall::setHost(nullptr);
    engine::setLogSink(previous);
}

// Constructing a std::string from a null pointer is undefined, so the exported functions must
// replace null before they build the arguments. The text beside the null must still arrive in its
// own position.
TEST(HostCalls, nullTextsReachTheHostAsEmptyStrings) {
    WithRecordingHost fake;
    displayToast(nullptr, 1);
    logAction(nullptr, "Rate");
    shareCurrentApp("Halma Nuvi", nullptr);
    ASSERT_EQ(fake.host->calls.size(), 3u);
    EXPECT_EQ(fake.host->calls[0].args, (std::vector<JValue>{std::string(), int32_t{1}}));
    EXPECT_EQ(fake.host->calls[1].args, (std::vector<JValue>{std::string(), std::string("Rate")}));
    EXPECT_EQ(fake.host->calls[2].args,
              (std::vector<JValue>{std::string("Halma Nuvi"), std::string()}));
}

TEST(HostCalls, firstNameIsACopyTheCallerOwns) {
    WithRecordingHost fake;
    // The escaped bytes form a single four-byte UTF-8 character, and they must come back
    // unchanged.
    fake.host->answers["getFirstName"] = std::string("Dewi \xF0\x9F\x98\x80");
    char* name = getFBFirstName();
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, "Dewi \xF0\x9F\x98\x80");
    free(name);
    // With no answer set, the recording host returns an empty string. The result must still be
    // memory that can be passed to free, so a string literal would not do.
    fake.host->answers.clear();
    name = getFBFirstName();
    ASSERT_NE(name, nullptr);  // never null, even without an answer
    EXPECT_STREQ(name, "");
    free(name);
}

TEST(HostCalls, interstitialShowsOnEverySecondRequestAndTheCounterKeepsRising) {
    WithRecordingHost fake;
    // The counter is global and other tests change it, so the expected sequence needs a known
    // start.
    GlobalVar::interstitialCounter = 0;
    std::vector<size_t> callsAfterEach;
    for (int i = 0; i < 6; ++i) {
        GlobalVar::jniShowInterstitialAds();
        callsAfterEach.push_back(fake.host->calls.size());
    }
    // These are running totals, not calls per request. A request that finds the counter even shows
    // nothing and one that finds it odd shows an ad: 0 gives no call, 1 gives the first, 2 adds
    // none, 3 gives the second. The counter goes up by one either way, which is why it ends at 6.
    EXPECT_EQ(callsAfterEach, (std::vector<size_t>{0, 1, 1, 2, 2, 3}));
    EXPECT_EQ(GlobalVar::interstitialCounter, 6);
    for (const RecordedCall& call : fake.host->calls) {
        EXPECT_EQ(
            call,
            (RecordedCall{
                "com/brelolab/library/ChartboostWrapper", "showCrossInterstitial", "()V", {}}));
    }
}

}  // namespace
