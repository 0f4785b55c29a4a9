// The host-bridge members of GlobalVar.
#include "app/GlobalVar.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/OpenUrl.h"
#include "frame/BreloAudio.h"
#include "host/HostExports.h"

// Counts requests, including those that show no ad.
int32_t GlobalVar::interstitialCounter = 0;
// Starts true, so banners count as loaded before the host has reported anything.
bool GlobalVar::bannerAdsLoaded = true;

// Every second request shows an ad: the first asks nothing, the second shows one, and so on.
void GlobalVar::jniShowInterstitialAds() {
    // The counter is tested before it goes up: calls 1 to 4 see 0, 1, 2 and 3, whose remainders
    // are 0, 1, 0 and 1, so calls 2 and 4 show an ad.
    if (interstitialCounter > 0 && interstitialCounter % 2 == 1) showInterstitial();
    ++interstitialCounter;
}

void GlobalVar::jniShowInterstitialVideoAds() {
    showInterstitialVideo();
}
bool GlobalVar::jniIsInterstitialVideoAvailable() {
    return isInterstitialVideoAvailable();
}
void GlobalVar::jniShowCloseAdsMust() {
    showCloseAdsMust();
}
void GlobalVar::jniShowBannerAds() {
    showBannerAdmob();
}
void GlobalVar::jniHideBannerAds() {
    hideBannerAdmob();
}
bool GlobalVar::jniIsTriggeredAdsReady() {
    return isTriggeredAdsReady();
}
void GlobalVar::jniShowTriggeredAds() {
    showTriggeredAds();
}
// Screen::init() sends each screen's name through here. The C string belongs to the caller's
// std::string, so the pointer is good only as long as that string lives unchanged.
void GlobalVar::jniLogEvent(const std::string& name) {
    logEvent(name.c_str());
}

void GlobalVar::jniLogAction(const std::string& category, const std::string& action) {
    logAction(category.c_str(), action.c_str());
}

void GlobalVar::jniShowRate() {
    showRate();
}
void GlobalVar::jniShowMore() {
    showMore();
}
void GlobalVar::jniShowMail() {
    showMail();
}

// The duration is handed on unchanged.
void GlobalVar::jniDisplayToast(const std::string& text, int32_t duration) {
    displayToast(text.c_str(), duration);
}

bool GlobalVar::jniHasInternet() {
    return isInternetAvailable();
}

// A failure ends in the log; the caller gets no answer and cannot react to it.
void GlobalVar::jniShowUrl(const std::string& url) {
    if (!engine::OpenUrl::open(url)) engine::log("jniShowUrl: could not open %s", url.c_str());
}

// Audio is ended first, before the director is told to end.
void GlobalVar::jniExitApp() {
    BreloAudio::end();
    engine::Director::shared().end();
}

// Makes no host call; the player's first name comes from BreloFacebook::FBgetFirstName().
std::string GlobalVar::jniGetName() {
    return "";
}
