/*
 * Drives the shared Director by hand. The constructor resets it and lends it the renderer owned
 * here, step() runs one main loop pass before moving the virtual clock, and input goes straight to
 * the event dispatcher between steps. Since the Director is shared, two of these alive at once
 * would reset each other's state.
 */
#include "engine/headless/HeadlessApp.h"

#include <cmath>

namespace engine {

HeadlessApp::HeadlessApp(const Size& frameSize) {
    Director& director = Director::shared();
    director.reset();
    director.setFrameSize(frameSize);
    director.setDesignResolutionSize(1366.0f, 768.0f, ResolutionPolicy::FIXED_HEIGHT);
    director.setRenderer(&renderer_);
}

HeadlessApp::~HeadlessApp() {
    // renderer_ is still alive here, because members are destroyed after this body.
    Director::shared().reset();
}

void HeadlessApp::step(double dt) {
    if (dt <= 0.0) dt = Director::shared().getAnimationInterval();
    Director::shared().mainLoop(dt);
    now_ += dt;
    ++frames_;
}

void HeadlessApp::advance(double seconds) {
    const double interval = Director::shared().getAnimationInterval();
    // 0.5 divided by 1/60 can land just under 30, and truncating would then lose a frame.
    const long long count = std::llround(seconds / interval);
    for (long long i = 0; i < count; ++i) step(interval);
}

void HeadlessApp::touchDown(float x, float y) {
    Director::shared().getEventDispatcher().touchBegan({x, y});
}

void HeadlessApp::touchMove(float x, float y) {
    Director::shared().getEventDispatcher().touchMoved({x, y});
}

void HeadlessApp::touchUp(float x, float y) {
    Director::shared().getEventDispatcher().touchEnded({x, y});
}

void HeadlessApp::touchCancel() {
    Director::shared().getEventDispatcher().touchCancelled();
}

void HeadlessApp::tap(float x, float y) {
    touchDown(x, y);
    touchUp(x, y);
}

void HeadlessApp::keyPress(int keyCode) {
    Director::shared().getEventDispatcher().keyPressed(keyCode);
}

void HeadlessApp::keyRelease(int keyCode) {
    Director::shared().getEventDispatcher().keyReleased(keyCode);
}

void HeadlessApp::key(int keyCode) {
    keyPress(keyCode);
    keyRelease(keyCode);
}

void HeadlessApp::accelerate(double x, double y, double z) {
    Director::shared().getEventDispatcher().acceleration({x, y, z, now_});
}

}  // namespace engine
