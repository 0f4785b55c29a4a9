#include "app/AppDelegate.h"

#include "app/GlobalVar.h"
#include "app/NearbyIdentity.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "frame/BreloAudio.h"
#include "frame/Screen.h"
#include "frame/ScreenRegistry.h"
#include "nearby/NearbyVar.h"
#include "state/CustomVar.h"

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director& director = engine::Director::shared();
    if (createView) createView(VIEW_NAME);
    director.setAnimationInterval(FRAME_INTERVAL);
    // Every screen lays itself out in the 1024 x 768 frame: a narrower (portrait) window shows
    // that frame whole, letterboxed, rather than cutting its sides off.
    director.setMinimumVisibleWidth(GlobalVar::LAYOUT_WIDTH);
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

bool AppDelegate::applicationCloseRequested() {
    engine::Scene* running = engine::Director::shared().getRunningScene();
    // During a transition the running scene is the transition, whose screens take no input.
    auto* screen =
        running ? dynamic_cast<Screen*>(running->getChildByTag(Screen::SCREEN_TAG)) : nullptr;
    return screen != nullptr && screen->onCloseRequest();
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::shared().stopAnimation();
    // The host's nearby service must report its start again after a pause; a room that was
    // under way (started, or any room activity) cannot survive the trip and is reset on return.
    NearbyVar::serviceStarted = false;
    if (CustomVar::w_isRoomStarted || NearbyVar::state != NearbyVar::STATE_IDLE) {
        roomResetPending_ = true;
    }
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
        // The online screens read STATE_IDLE as a lost room and close it.
        CustomVar::w_isRoomStarted = false;
        NearbyVar::state = NearbyVar::STATE_IDLE;
    }
}
