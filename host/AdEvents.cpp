#include "host/AdEvents.h"

#include "app/GlobalVar.h"
#include "engine/Audio.h"
#include "engine/Director.h"

void AdEvents::onInterstitialShown() {
    engine::Director::shared().stopAnimation();
    engine::AudioPlayer& audio = engine::Audio::player();
    audio.pauseAllEffects();
    if (audio.isBackgroundMusicPlaying()) audio.pauseBackgroundMusic();
}

void AdEvents::onInterstitialDismissed() {
    engine::Director::shared().startAnimation();
    engine::AudioPlayer& audio = engine::Audio::player();
    audio.resumeAllEffects();
    audio.resumeBackgroundMusic();
}

void AdEvents::onBannerAdsLoaded() {
    GlobalVar::bannerAdsLoaded = true;
}

void AdEvents::onBannerAdsFailedToLoad() {
    GlobalVar::bannerAdsLoaded = false;
}
