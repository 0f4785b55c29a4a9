/*
 * Runs an old and a new scene together for a set time, then hands the new one back. begin takes
 * the outgoing scene, advance adds time and passes the progress to the subclass's layOut, and
 * visit has its drawScenes paint the state layOut left. finish ends the run and gives up both
 * scenes.
 */
#include "engine/Transition.h"

#include <algorithm>
#include <utility>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scheduler.h"

namespace engine {

TransitionScene::TransitionScene(double duration, Scene* scene)
    : inScene_(scene), duration_(std::max(0.0, duration)) {
    if (inScene_) inScene_->retain();
}

TransitionScene::~TransitionScene() {
    if (inScene_) inScene_->release();
    if (outScene_) outScene_->release();
}

double TransitionScene::getProgress() const {
    if (duration_ <= 0.0) return 1.0;
    return std::clamp(elapsed_ / duration_, 0.0, 1.0);
}

void TransitionScene::begin(Scene* outgoing) {
    // No retain here: the caller's reference passes to this transition, and finish or the
    // destructor releases it.
    outScene_ = outgoing;
    elapsed_ = 0.0;
    layOut(0.0);
}

bool TransitionScene::advance(double dt) {
    elapsed_ += dt;
    layOut(getProgress());
    // The epsilon lets a sum of steps that rounding left just short of the duration still end on
    // this tick.
    return elapsed_ + TIME_EPSILON >= duration_;
}

Scene* TransitionScene::finish() {
    layOut(1.0);
    // Both members are emptied first, so the destructor finds nothing left to release; the
    // reference the constructor took on the new scene passes to the caller.
    Scene* in = std::exchange(inScene_, nullptr);
    Scene* out = std::exchange(outScene_, nullptr);
    if (in) in->setPosition(0.0f, 0.0f);
    if (out) {
        if (out->isRunning()) out->onExit();
        out->cleanup();
        out->release();
    }
    return in;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    if (inScene_) inScene_->onEnter();
    // begin must have run before this, or the old scene is not told that it is leaving.
    if (outScene_) outScene_->onExitTransitionDidStart();
}

void TransitionScene::onExit() {
    Scene::onExit();
    if (inScene_ && inScene_->isRunning()) inScene_->onExit();
    if (outScene_ && outScene_->isRunning()) outScene_->onExit();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (inScene_) inScene_->cleanup();
    if (outScene_) outScene_->cleanup();
}

void TransitionScene::visit(Renderer& renderer, const Transform& parentTransform, uint8_t,
                            const Color3B&) {
    if (isVisible()) drawScenes(renderer, parentTransform);
}

// ---- Fade through black ----

TransitionFade* TransitionFade::create(double duration, Scene* scene) {
    auto* transition = new TransitionFade(duration, scene);
    transition->autorelease();
    return transition;
}

void TransitionFade::layOut(double progress) {
    progress_ = progress;
}

void TransitionFade::drawScenes(Renderer& renderer, const Transform& transform) {
    Scene* shown = progress_ < 0.5 ? outScene_ : inScene_;
    // At progress 0.25 the old scene lies under black of 0.5. At 0.5 the shown scene switches
    // while black is (1 - 0.5) * 2 = 1, which hides the cut; at 0.75 black is back to 0.5.
    const double black = progress_ < 0.5 ? progress_ * 2.0 : (1.0 - progress_) * 2.0;
    if (shown) shown->visit(renderer, transform, 255, Color3B::white());
    const Size& size = Director::shared().getVisibleSize();
    const auto alpha = static_cast<uint8_t>(std::clamp(black, 0.0, 1.0) * 255.0 + 0.5);
    renderer.fillRect({0.0f, 0.0f, size.width, size.height}, transform, Color4B(0, 0, 0, alpha));
}

// ---- Slide ----

TransitionSlide::TransitionSlide(double duration, Scene* scene, Edge from)
    : TransitionScene(duration, scene), from_(from) {}

TransitionSlide* TransitionSlide::create(double duration, Scene* scene, Edge from) {
    auto* transition = new TransitionSlide(duration, scene, from);
    transition->autorelease();
    return transition;
}

void TransitionSlide::layOut(double progress) {
    const float height = Director::shared().getVisibleSize().height;
    const float direction = from_ == Edge::TOP ? 1.0f : -1.0f;
    const auto p = static_cast<float>(progress);
    // With a height of 600 and TOP, progress 0.25 puts the new scene at y = 450 and the old one at
    // -150: they stay one height apart throughout.
    if (inScene_) inScene_->setPosition(0.0f, direction * height * (1.0f - p));
    if (outScene_) outScene_->setPosition(0.0f, -direction * height * p);
}

void TransitionSlide::drawScenes(Renderer& renderer, const Transform& transform) {
    if (outScene_) outScene_->visit(renderer, transform, 255, Color3B::white());
    if (inScene_) inScene_->visit(renderer, transform, 255, Color3B::white());
}

}  // namespace engine
