/*
 * Turns an action's progress into a frame index and puts that frame on the target sprite. The
 * duration is handed to the base action once, at construction, so an animation needs its frames
 * and delay before it is given to Animate::create().
 */
#include "engine/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/Sprite.h"

namespace engine {

Animation* Animation::create() {
    auto* animation = new Animation();
    animation->autorelease();
    return animation;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delay) {
    Animation* animation = create();
    for (SpriteFrame* frame : frames) animation->addSpriteFrame(frame);
    animation->setDelayPerUnit(delay);
    return animation;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (frame) frames_.emplace_back(frame);
}

Animate::Animate(Animation* animation)
    : ActionInterval(animation ? animation->getDuration() : 0.0), animation_(animation) {}

Animate* Animate::create(Animation* animation) {
    auto* action = new Animate(animation);
    action->autorelease();
    return action;
}

void Animate::update(double progress) {
    auto* sprite = dynamic_cast<Sprite*>(getTarget());
    if (!sprite || !animation_ || animation_->getFrames().empty()) return;
    const int count = static_cast<int>(animation_->getFrames().size());
    // With 4 frames, progress 0.5 gives 2, while 1.0 gives 4 and is clamped to 3. The 1e-9 lifts a
    // product that rounding left just under a whole number.
    const int index =
        std::clamp(static_cast<int>(std::floor(progress * count + 1e-9)), 0, count - 1);
    // The sprite is asked too, since other code may have changed its frame since shown_ was set.
    if (index == shown_ && sprite->isFrameDisplayed(animation_->getFrames()[index].get())) return;
    shown_ = index;
    sprite->setSpriteFrame(animation_->getFrames()[index].get());
}

}  // namespace engine
