#pragma once
// GlobalVar: the game's shared static class. Screen metrics and node helpers sit beside the
// members that reach the host application; each block is defined by its own layer.
#include <cstdint>
#include <string>

class GlobalVar {
  public:
    // ---- Host bridge (defined in host/GlobalVarJni.cpp) -------------------------------------
    // The only doors the screens use into the host's ads, analytics, toasts, rating, mail and
    // browser. Each forwards to one exported host call; a missing host answers false or nothing.

    // Interstitial requests made through jniShowInterstitialAds; only every second one shows an
    // ad. Never reset while the process lives (the online play scene reads it too).
    static int32_t interstitialCounter;
    // Whether the last banner ad loaded; set only by the host's banner callbacks.
    static bool bannerAdsLoaded;

    static void jniShowInterstitialAds();
    static void jniShowInterstitialVideoAds();
    static bool jniIsInterstitialVideoAvailable();
    static void jniShowCloseAdsMust();
    static void jniShowBannerAds();
    static void jniHideBannerAds();
    static bool jniIsTriggeredAdsReady();
    static void jniShowTriggeredAds();
    static void jniLogEvent(const std::string& name);
    static void jniLogAction(const std::string& category, const std::string& action);
    static void jniShowRate();
    static void jniShowMore();
    static void jniShowMail();
    // Durations: 0 short, 1 long, or milliseconds (2000); passed to the host unchanged.
    static void jniDisplayToast(const std::string& text, int32_t duration);
    static bool jniHasInternet();
    // Answered here, without the host: the engine's open-URL service, the end of the game, and
    // the name the menu asks for (always empty).
    static void jniShowUrl(const std::string& url);
    static void jniExitApp();
    static std::string jniGetName();
    // ---- end of the host bridge ------------------------------------------------------------
};
