#pragma once
// What the game does when the host reports on its ads. The JNI callbacks of the ad classes call
// these; the desktop host and tests call them directly.
class AdEvents {
  public:
    // An interstitial covers the game: the frame loop stops, effects pause, and the music pauses
    // when it plays.
    static void onInterstitialShown();
    // The interstitial closed: the frame loop restarts, effects and the music resume (the music
    // unconditionally, even without a "shown" before).
    static void onInterstitialDismissed();
    static void onBannerAdsLoaded();
    static void onBannerAdsFailedToLoad();
};
