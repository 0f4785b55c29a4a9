#include "app/AppDelegate.h"

#include "app/GlobalVar.h"
#include "app/NearbyHooks.h"
#include "app/NearbyIdentity.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "frame/BreloAudio.h"
#include "frame/ScreenRegistry.h"

NearbyHooks& NearbyHooks::shared() {
    static NearbyHooks hooks;
    return hooks;
}

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director& director = engine::Director::shared();
    if (createView) createView(VIEW_NAME);
    director.setAnimationInterval(FRAME_INTERVAL);
    director.setDesignResolutionSize(GlobalVar::DESIGN_WIDTH, GlobalVar::DESIGN_HEIGHT,
                                     engine::ResolutionPolicy::FIXED_HEIGHT);
    GlobalVar::setMetrics(director.getVisibleSize());
    NearbyIdentity::configure();

    engine::Scene* first = ScreenRegistry::createScene(FIRST_SCREEN);
    if (first == nullptr) {
        // Before the screens exist the game starts on an empty scene.
        engine::log("AppDelegate: no %s yet, starting on an empty scene", FIRST_SCREEN);
        first = engine::Scene::create();
    }
    director.runWithScene(first);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::shared().stopAnimation();
    NearbyHooks& nearby = NearbyHooks::shared();
    if (nearby.clearServiceStarted) nearby.clearServiceStarted();
    if (nearby.roomUnderWay && nearby.roomUnderWay()) roomResetPending_ = true;
    BreloAudio::pauseAllEffects();
    if (BreloAudio::isBackgroundMusicPlaying()) {
        musicWasPlaying_ = true;
        BreloAudio::pauseBackgroundMusic();
    }
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::shared().startAnimation();
    BreloAudio::resumeAllEffects();
    if (musicWasPlaying_) {
        musicWasPlaying_ = false;
        BreloAudio::resumeBackgroundMusic();
    }
    if (roomResetPending_) {
        roomResetPending_ = false;
        NearbyHooks& nearby = NearbyHooks::shared();
        if (nearby.resetRoom) nearby.resetRoom();
    }
}
