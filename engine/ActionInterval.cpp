/*
 * Turns progress into node properties such as position, scale, rotation, opacity, colour and
 * visibility. Actions that need a starting value read it from the node in startWithTarget, so it
 * reflects the moment the action begins and not when it was created. ActionInterval::step, or an
 * ease around the action, then calls update, which computes the value from the start and the
 * progress instead of adding small steps, so rounding does not build up. Moves and jumps share one
 * update and differ only in pathAt.
 */
#include "engine/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"

namespace engine {

namespace {
// Not clamped, so an overshooting ease carries through: from 0 to 10 at progress 1.1 gives 11.
float lerp(float from, float to, double progress) {
    return static_cast<float>(from + (static_cast<double>(to) - from) * progress);
}

// Clamped because an ease can pass the end: from 0 to 255 at progress 1.1 is 280.5, which would
// not fit in a byte and is held at 255.
uint8_t lerpChannel(uint8_t from, uint8_t to, double progress) {
    const double value = from + (static_cast<double>(to) - from) * progress;
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}
}  // namespace

DelayTime* DelayTime::create(double duration) {
    return autoreleased(new DelayTime(duration));
}

// ---- Move and jump ----

MoveBy* MoveBy::create(double duration, const Vec2& delta) {
    return autoreleased(new MoveBy(duration, delta, false));
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Starting previous_ at the current position makes the first drift measurement count only
    // movement made after the start.
    start_ = previous_ = target->getPosition();
    drift_ = {};
    // The constructor stored the end (To) or the delta (By) in both; settle the other now.
    if (absolute_) {
        // end_ stays as given, so a rerun works out a new delta from wherever the node is then. A
        // By action keeps delta_ in the same way.
        delta_ = end_ - start_;
    } else {
        end_ = start_ + delta_;
    }
}

Vec2 MoveBy::pathAt(double progress) const {
    return {start_.x + static_cast<float>(delta_.x * progress),
            start_.y + static_cast<float>(delta_.y * progress)};
}

void MoveBy::update(double progress) {
    if (!target_) return;
    // Whatever else moved the node since the last step carries the path along with it.
    drift_ += target_->getPosition() - previous_;
    // If the last step left the node at x = 50 and another action moved it to 55, drift_ grows by
    // 5, and a path value of 60 is set as 65. At exactly 1 the stored end is used, which avoids
    // rounding in start plus delta.
    const Vec2 position = (progress == 1.0 ? end_ : pathAt(progress)) + drift_;
    target_->setPosition(position);
    // Stored with the drift included, so the next step measures only new outside movement and does
    // not count the old drift twice.
    previous_ = position;
}

JumpBy* JumpBy::create(double duration, const Vec2& delta, float height, int jumps) {
    return autoreleased(new JumpBy(duration, delta, height, jumps, false));
}

Vec2 JumpBy::pathAt(double progress) const {
    // phase runs from 0 to 1 within each hop, and the arc peaks at height_ when phase is 0.5. With
    // 2 jumps, progress 0.25 is the top of the first hop and progress 0.5 is back on the line.
    const double phase = std::fmod(progress * jumps_, 1.0);
    const double arc = height_ * 4.0 * phase * (1.0 - phase);
    return {start_.x + static_cast<float>(delta_.x * progress),
            start_.y + static_cast<float>(delta_.y * progress + arc)};
}

JumpTo* JumpTo::create(double duration, const Vec2& position, float height, int jumps) {
    return autoreleased(new JumpTo(duration, position, height, jumps));
}

MoveTo* MoveTo::create(double duration, const Vec2& position) {
    return autoreleased(new MoveTo(duration, position));
}

// ---- Scale ----

ScaleTo* ScaleTo::create(double duration, float scale) {
    return autoreleased(new ScaleTo(duration, scale, scale));
}

ScaleTo* ScaleTo::create(double duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleTo(duration, scaleX, scaleY));
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(double progress) {
    if (!target_) return;
    // Sets the end scale itself, so interpolation cannot leave it slightly off.
    if (progress == 1.0) {
        target_->setScale(endX_, endY_);
        return;
    }
    target_->setScale(lerp(startX_, endX_, progress), lerp(startY_, endY_, progress));
}

ScaleBy* ScaleBy::create(double duration, float factor) {
    return autoreleased(new ScaleBy(duration, factor, factor));
}

ScaleBy* ScaleBy::create(double duration, float factorX, float factorY) {
    return autoreleased(new ScaleBy(duration, factorX, factorY));
}

void ScaleBy::startWithTarget(Node* target) {
    // Must come first: it reads the starting scale that the factors multiply. Each run multiplies
    // again, so factor 2 run twice from scale 1 ends at 4.
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

// ---- Rotate ----

RotateTo* RotateTo::create(double duration, float degrees) {
    return autoreleased(new RotateTo(duration, degrees));
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    // The remainder lies between -180 and 180. From 350 to 10 the difference of -340 becomes 20,
    // so the node turns forward and ends at 370, the same direction as 10.
    delta_ = std::remainder(end_ - start_, 360.0f);
}

void RotateTo::update(double progress) {
    if (target_)
        target_->setRotation(progress == 1.0 ? start_ + delta_
                                             : lerp(start_, start_ + delta_, progress));
}

RotateBy* RotateBy::create(double duration, float degrees) {
    return autoreleased(new RotateBy(duration, degrees));
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(double progress) {
    if (target_) target_->setRotation(lerp(start_, start_ + delta_, progress));
}

// ---- Fade and tint ----

FadeTo* FadeTo::create(double duration, uint8_t opacity) {
    return autoreleased(new FadeTo(duration, opacity));
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The fade begins from the present opacity, so FadeIn on a node already at 255 changes nothing
    // visible.
    start_ = target->getOpacity();
}

void FadeTo::update(double progress) {
    if (target_) target_->setOpacity(lerpChannel(start_, end_, progress));
}

FadeIn* FadeIn::create(double duration) {
    return autoreleased(new FadeIn(duration));
}

FadeOut* FadeOut::create(double duration) {
    return autoreleased(new FadeOut(duration));
}

TintTo* TintTo::create(double duration, uint8_t red, uint8_t green, uint8_t blue) {
    return autoreleased(new TintTo(duration, {red, green, blue}));
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(double progress) {
    if (!target_) return;
    // Each channel is rounded and clamped separately, so an overshooting ease can shift the hue
    // when one channel reaches its limit first.
    target_->setColor({lerpChannel(start_.r, end_.r, progress),
                       lerpChannel(start_.g, end_.g, progress),
                       lerpChannel(start_.b, end_.b, progress)});
}

// ---- Blink ----

Blink* Blink::create(double duration, int blinks) {
    return autoreleased(new Blink(duration, blinks));
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

void Blink::update(double progress) {
    // On the final step the phase would be 0 and hide the node, so a finished blink leaves
    // visibility to stop.
    if (!target_ || isDone()) return;
    // Each blink is one hidden half followed by one shown half.
    const double phase = std::fmod(progress * blinks_, 1.0);
    // With 2 blinks, progress 0.2 gives phase 0.4 and hides the node, while 0.3 gives 0.6 and
    // shows it.
    target_->setVisible(phase >= 0.5);
}

void Blink::stop() {
    // Has to happen before the base stop clears target_. A repeated stop finds no target and
    // leaves the node's visibility alone.
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

}  // namespace engine
