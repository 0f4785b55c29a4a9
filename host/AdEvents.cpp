#include "host/AdEvents.h"

#include "app/GlobalVar.h"
#include "engine/Audio.h"
#include "host/HostHooks.h"

void AdEvents::onInterstitialShown() {
    HostHooks::shared().callStopFrameLoop();
    engine::AudioPlayer& audio = engine::Audio::player();
    audio.pauseAllEffects();
    if (audio.isBackgroundMusicPlaying()) audio.pauseBackgroundMusic();
}

void AdEvents::onInterstitialDismissed() {
    HostHooks::shared().callStartFrameLoop();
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
