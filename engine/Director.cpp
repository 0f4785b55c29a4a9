/*
 * Drives the engine one tick at a time: posted work and hooks run first, then a queued scene
 * change, the nodes' updates and the drawing, and last the autorelease pool is drained and changed
 * settings are written. Asking for a scene merely queues it, so the swap happens between updates
 * and not under the code that asked. The director holds one reference to the running scene and one
 * to the queued one. A transition takes the place of the running scene while it lasts, and touches
 * have no root scene until it finishes.
 */
#include "engine/Director.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/AutoreleasePool.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Settings.h"
#include "engine/Transition.h"

namespace engine {

namespace {
constexpr Size DEFAULT_SIZE{1366.0f, 768.0f};
constexpr double DEFAULT_INTERVAL = 1.0 / 60.0;
// After a failed write of the stored settings (a full disk, a folder that went away) the next
// try waits this long instead of coming on every frame with its log line.
constexpr double SETTINGS_RETRY_TIME = 5.0;

// Gives up the director's reference to a scene. Callers clear or replace runningScene_ first, so
// callbacks fired from here never find the dying scene there.
void retire(Scene* scene) {
    if (scene->isRunning()) scene->onExit();
    scene->cleanup();
    scene->release();
}
}  // namespace

Director& Director::shared() {
    static Director director;
    return director;
}

Director::Director() {
    // The pool must outlive the director, whose destructor still releases into it.
    AutoreleasePool::shared();
    frameSize_ = DEFAULT_SIZE;
    designSize_ = DEFAULT_SIZE;
    updateVisibleSize();
}

Director::~Director() {
    // A queued scene was never entered, so it needs a release but no onExit.
    if (nextScene_) std::exchange(nextScene_, nullptr)->release();
    if (runningScene_) retire(std::exchange(runningScene_, nullptr));
    dispatcher_.removeAllListeners();
    // Drained last, so objects autoreleased during the teardown above are deleted while the
    // director's members still exist.
    AutoreleasePool::shared().drain();
}

// ---- Scenes ----

void Director::runWithScene(Scene* scene) {
    if (runningScene_ || nextScene_) log("Director::runWithScene: a scene is already running");
    replaceScene(scene);
}

// A refused scene leaves an earlier queued one in place; an accepted one replaces it, so the last
// request before the tick wins.
void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("Director::replaceScene: no scene given");
        return;
    }
    if (auto* transition = dynamic_cast<TransitionScene*>(scene);
        transition && !transition->getInScene()) {
        log("Director::replaceScene: a transition without a scene");
        return;
    }
    // Retained before the old one is released, so queueing the same scene twice cannot delete it
    // in between.
    scene->retain();
    if (nextScene_) nextScene_->release();
    nextScene_ = scene;
}

bool Director::isInTransition() const {
    return dynamic_cast<TransitionScene*>(runningScene_) != nullptr;
}

// Needs a queued scene. The queue is emptied first, so a replaceScene made by the callbacks below
// waits for the next tick.
void Director::applyNextScene() {
    Scene* next = std::exchange(nextScene_, nullptr);
    // A new change cuts a running transition short.
    if (auto* running = dynamic_cast<TransitionScene*>(runningScene_)) finishTransition(running);
    if (auto* transition = dynamic_cast<TransitionScene*>(next)) {
        // The outgoing scene passes to the transition with the director's reference; it is not
        // retired here.
        transition->begin(std::exchange(runningScene_, nullptr));
        runningScene_ = transition;
        dispatcher_.setRoot(nullptr);
        transition->onEnter();
        return;
    }
    if (runningScene_) {
        dispatcher_.setRoot(nullptr);
        retire(std::exchange(runningScene_, nullptr));
    }
    runningScene_ = next;
    dispatcher_.setRoot(next);
    next->onEnter();
    next->onEnterTransitionDidFinish();
}

// The incoming scene becomes the running one before the transition is retired, and gets touches
// before it hears that the transition ended.
void Director::finishTransition(TransitionScene* transition) {
    Scene* in = transition->finish();
    runningScene_ = in;
    retire(transition);
    dispatcher_.setRoot(in);
    if (in) in->onEnterTransitionDidFinish();
}

// ---- Screen ----

void Director::setFrameSize(const Size& pixels) {
    // The visible area stays: the screens were laid out for it.
    frameSize_ = pixels;
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    designSize_ = {width, height};
    policy_ = policy;
    updateVisibleSize();
}

void Director::updateVisibleSize() {
    visibleSize_ = designSize_;
    if (policy_ == ResolutionPolicy::FIXED_HEIGHT && frameSize_.height > 0.0f) {
        const float width = frameSize_.width * designSize_.height / frameSize_.height;
        // 1365.33 design units on a 1920 x 1080 frame show as 1366.
        visibleSize_.width = std::max(std::ceil(width - 1e-3f), minimumVisibleWidth_);
    }
}

Vec2 Director::convertFrameToDesign(const Vec2& pixel) const {
    if (frameSize_.width <= 0.0f || frameSize_.height <= 0.0f) return pixel;
    return getLetterbox().toDesign(pixel);
}

// ---- Frame loop ----

void Director::setAnimationInterval(double seconds) {
    if (seconds > 0.0) animationInterval_ = seconds;
}

int Director::addFrameHook(std::function<void()> hook) {
    const int id = nextHookId_++;
    frameHooks_.emplace(id, std::move(hook));
    return id;
}

void Director::removeFrameHook(int id) {
    frameHooks_.erase(id);
}

void Director::mainLoop(double dt) {
    MainThreadQueue::shared().runPending();
    // Iterating over a copy lets hooks add or remove hooks: one added now first runs next tick,
    // one removed by an earlier hook is skipped.
    const auto hooks = frameHooks_;
    for (const auto& [id, hook] : hooks) {
        if (frameHooks_.count(id)) hook();
    }
    if (overlay_) overlay_->update(dt);
    if (animating_) {
        if (nextScene_) applyNextScene();
        if (runningScene_) {
            auto* transition = dynamic_cast<TransitionScene*>(runningScene_);
            std::vector<Node*> roots{runningScene_};
            if (transition) roots = {transition->getOutScene(), transition->getInScene()};
            Scheduler::update(roots, dt);
            totalTime_ += dt;
            ++totalFrames_;
            // Code run by the update may have called reset(), which releases the transition, so
            // the pointer is compared before it is used.
            if (transition && runningScene_ == transition && transition->advance(dt)) {
                finishTransition(transition);
            }
        }
        drawFrame();
    }
    AutoreleasePool::shared().drain();
    // Counts down even while not animating; at 60 ticks a second a failed write is retried after
    // about 300 ticks.
    if (settingsRetryIn_ > 0.0) settingsRetryIn_ -= dt;
    Settings& settings = Settings::shared();
    if (settings.dirty() && settingsRetryIn_ <= 0.0 && !settings.flush())
        settingsRetryIn_ = SETTINGS_RETRY_TIME;
}

void Director::drawFrame() {
    if (renderer_) draw(*renderer_);
}

void Director::draw(Renderer& renderer) {
    renderer.beginFrame(visibleSize_);
    if (runningScene_) runningScene_->visit(renderer, Transform::identity(), 255, Color3B::white());
    if (overlay_) overlay_->draw(renderer, visibleSize_);
    renderer.endFrame();
}

// Hook ids keep counting across a reset, so an id from before cannot remove a newer hook.
void Director::reset(Posted posted) {
    if (posted == Posted::FORGET) MainThreadQueue::shared().clear();
    frameHooks_.clear();
    settingsRetryIn_ = 0.0;
    overlay_ = nullptr;
    dispatcher_.setTouchFilter(nullptr);
    if (nextScene_) std::exchange(nextScene_, nullptr)->release();
    dispatcher_.setRoot(nullptr);
    if (runningScene_) retire(std::exchange(runningScene_, nullptr));
    dispatcher_.removeAllListeners();
    AutoreleasePool::shared().drain();
    renderer_ = nullptr;
    frameSize_ = DEFAULT_SIZE;
    designSize_ = DEFAULT_SIZE;
    policy_ = ResolutionPolicy::FIXED_HEIGHT;
    minimumVisibleWidth_ = 0.0f;
    updateVisibleSize();
    animationInterval_ = DEFAULT_INTERVAL;
    animating_ = true;
    ended_ = false;
    totalTime_ = 0.0;
    totalFrames_ = 0;
}

}  // namespace engine
