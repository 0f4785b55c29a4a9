/*
 * Forwards plain C calls to static methods of the host's classes: a HostClasses constant picks the
 * class, a string names the method and the braces carry the arguments. The compiler can't check
 * those strings, so a method renamed on the host side still builds here. The functions depend on
 * no order among themselves.
 */
#include "host/HostExports.h"

#include <string>

#include "engine/StaticCall.h"
#include "host/HostClasses.h"

using engine::StaticCall;

namespace {

// Building a std::string from a null pointer is undefined, so null is caught first.
std::string text(const char* value) {
    return value != nullptr ? value : "";
}

}  // namespace

extern "C" {

void showInterstitial() {
    StaticCall::callVoid(HostClasses::CROSS_PROMOTION, "showCrossInterstitial");
}

void showInterstitialVideo() {
    StaticCall::callVoid(HostClasses::INTERSTITIAL_VIDEO, "showInterstitialVideo");
}

bool isInterstitialVideoAvailable() {
    return StaticCall::callBool(HostClasses::INTERSTITIAL_VIDEO, "isInterstitialVideoAvailable");
}

void showCloseAdsMust() {
    StaticCall::callVoid(HostClasses::INTERSTITIAL_ON_LEAVE, "showInterstitialMust");
}

void showBannerAdmob() {
    StaticCall::callVoid(HostClasses::BANNER, "showBanner");
}

void hideBannerAdmob() {
    StaticCall::callVoid(HostClasses::BANNER, "hideBanner");
}

bool isTriggeredAdsReady() {
    return StaticCall::callBool(HostClasses::TRIGGERED_ADS, "isTriggeredAdsReady");
}

void showTriggeredAds() {
    StaticCall::callVoid(HostClasses::TRIGGERED_ADS, "showTriggeredAds");
}

void logEvent(const char* name) {
    // This reaches the host's logScreen; the host's own logEvent is behind logAction, so don't
    // pair the two by name.
    StaticCall::callVoid(HostClasses::ANALYTICS, "logScreen", {text(name)});
}

void logAction(const char* category, const char* action) {
    StaticCall::callVoid(HostClasses::ANALYTICS, "logEvent", {text(category), text(action)});
}

void showRate() {
    StaticCall::callVoid(HostClasses::GENERAL, "showRate");
}

void showMore() {
    StaticCall::callVoid(HostClasses::GENERAL, "showMore");
}

void showMail() {
    StaticCall::callVoid(HostClasses::GENERAL, "showMail");
}

void displayToast(const char* message, int32_t duration) {
    StaticCall::callVoid(HostClasses::GENERAL, "showToast", {text(message), duration});
}

bool isInternetAvailable() {
    return StaticCall::callBool(HostClasses::GENERAL, "hasInternetAccess");
}

}  // extern "C"
