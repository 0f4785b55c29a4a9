/*
 * Halts the frame loop and the sound while an interstitial covers the game, restarts them
 * afterwards, and keeps the banner's load result in a GlobalVar flag.
 */
#include "host/AdEvents.h"

#include "app/GlobalVar.h"
#include "engine/Director.h"
#include "frame/BreloAudio.h"

void AdEvents::onInterstitialShown() {
    engine::Director::shared().stopAnimation();
    BreloAudio::pauseAllEffects();
    if (BreloAudio::isBackgroundMusicPlaying()) BreloAudio::pauseBackgroundMusic();
}

void AdEvents::onInterstitialDismissed() {
    engine::Director::shared().startAnimation();
    BreloAudio::resumeAllEffects();
    BreloAudio::resumeBackgroundMusic();
}

void AdEvents::onBannerAdsLoaded() {
    GlobalVar::bannerAdsLoaded = true;
}

// The flag starts out true; after a failure, a later successful load sets it again.
void AdEvents::onBannerAdsFailedToLoad() {
    GlobalVar::bannerAdsLoaded = false;
}
