/*
 * Maps a Java class path and method name to a function that passes the call on to the game's ad,
 * Facebook, location or nearby code. A row's signature states the argument types, and its lambda
 * reads the arguments by position, so the two must change together. The table is filled on first
 * use and only read afterwards, so lookups need no lock.
 */
#include "embed/HostCallbackTable.h"

#include "host/AdEvents.h"
#include "host/BreloFacebook.h"
#include "host/BreloGMSListener.h"
#include "host/HostClasses.h"
#include "nearby/NearbyCallbacks.h"
#include "nearby/NearbyExports.h"

namespace embed {

namespace {

using Args = std::vector<engine::JValue>;
constexpr auto ONLY_LOGS = engine::MainThreadQueue::Kind::ONLY_LOGS;

// The table checks the types before a callback runs, so these only read what is there.
bool flag(const Args& a, size_t i) {
    // The index is not checked, so it must stay below the number of parameters in the row's
    // signature. A value of another type makes std::get throw std::bad_variant_access.
    return std::get<bool>(a[i]);
}
int32_t number(const Args& a, size_t i) {
    return std::get<int32_t>(a[i]);
}
// The reference points into the argument vector and lasts only as long as that does.
const std::string& text(const Args& a, size_t i) {
    return std::get<std::string>(a[i]);
}

}  // namespace

const std::vector<HostCallback>& hostCallbacks() {
    // Initialised once, even when several threads make the first call together. Since nothing is
    // added later, pointers to its rows stay valid.
    static const std::vector<HostCallback> table = [] {
        std::vector<HostCallback> t;
        // Interstitial ads of three networks cover and uncover the game in the same way.
        for (const char* network : {HostClasses::INTERSTITIAL_SECOND, HostClasses::CROSS_PROMOTION,
                                    HostClasses::INTERSTITIAL_ON_LEAVE}) {
            // The lambda does not capture the network, so the game is not told which one covered
            // it. The loop makes six rows, two for each network.
            t.push_back({network, "onInterstitialShown", "()V",
                         [](const Args&) { AdEvents::onInterstitialShown(); }});
            t.push_back({network, "onInterstitialDismissed", "()V",
                         [](const Args&) { AdEvents::onInterstitialDismissed(); }});
        }
        const char* general = HostClasses::GENERAL;
        t.push_back({general, "onBannerAdsLoaded", "()V",
                     [](const Args&) { AdEvents::onBannerAdsLoaded(); }});
        t.push_back({general, "onBannerAdsFailedToLoad", "()V",
                     [](const Args&) { AdEvents::onBannerAdsFailedToLoad(); }});

        const char* facebook = HostClasses::FACEBOOK;
        t.push_back({facebook, "onLoginSuccess", "()V",
                     [](const Args&) { BreloFacebook::FBonConnected(); }});
        t.push_back(
            {facebook, "onLogout", "()V", [](const Args&) { BreloFacebook::FBhideLoginButton(); }});
        // These rows do nothing when run, but without them a lookup would answer nullptr, as for
        // an unknown name. ONLY_LOGS keeps them out of the budget for calls that change the game.
        for (const char* quiet : {"onLoginFailed", "onShareSuccess", "onShareCancel"}) {
            t.push_back({facebook, quiet, "()V", [](const Args&) {}, ONLY_LOGS});
        }

        const char* gms = HostClasses::GOOGLE_SERVICES;
        t.push_back({gms, "onRequestLocationAccessResult", "(Z)V", [](const Args& a) {
                         BreloGMSListener::onRequestLocationAccessResult(flag(a, 0));
                     }});
        t.push_back({gms, "onRequestEnableLocationResult", "(Z)V", [](const Args& a) {
                         BreloGMSListener::onRequestEnableLocationResult(flag(a, 0));
                     }});

        const char* nearby = NearbyExports::NEARBY_CLASS;
        t.push_back({nearby, "onServiceStarted", "()V",
                     [](const Args&) { NearbyCallbacks::onServiceStarted(); }});
        t.push_back({nearby, "onServiceFailed", "(I)V",
                     [](const Args& a) { NearbyCallbacks::onServiceFailed(number(a, 0)); }});
        t.push_back({nearby, "onStartRoomResult", "(Z)V",
                     [](const Args& a) { NearbyCallbacks::onStartRoomResult(flag(a, 0)); }});
        t.push_back({nearby, "onStartDiscoveryResult", "(Z)V",
                     [](const Args& a) { NearbyCallbacks::onStartDiscoveryResult(flag(a, 0)); }});
        t.push_back({nearby, "onConnectingResult", "(Z)V",
                     [](const Args& a) { NearbyCallbacks::onConnectingResult(flag(a, 0)); }});
        t.push_back({nearby, "onAcceptingClient", "(Ljava/lang/String;)V",
                     [](const Args& a) { NearbyCallbacks::onAcceptingClient(text(a, 0)); }});
        // Two String parameters in the signature, hence indexes 0 and 1, in the same order.
        t.push_back(
            {nearby, "onMessageReceived", "(Ljava/lang/String;Ljava/lang/String;)V",
             [](const Args& a) { NearbyCallbacks::onMessageReceived(text(a, 0), text(a, 1)); }});
        t.push_back({nearby, "onDisconnected", "(I)V",
                     [](const Args& a) { NearbyCallbacks::onDisconnected(number(a, 0)); }});
        t.push_back({nearby, "nativeLog", "(Ljava/lang/String;)V",
                     [](const Args& a) { NearbyCallbacks::nativeLog(text(a, 0)); }, ONLY_LOGS});
        return t;
    }();
    return table;
}

// A linear scan for an exact match of both names. The signature is not compared, so a second row
// with the same class and method but other parameters would never be found. The class matters too:
// "onServiceStarted" with the Facebook class path gives nullptr.
const HostCallback* findHostCallback(const std::string& classPath, const std::string& method) {
    for (const HostCallback& callback : hostCallbacks()) {
        if (classPath == callback.classPath && method == callback.method) return &callback;
    }
    return nullptr;
}

}  // namespace embed
