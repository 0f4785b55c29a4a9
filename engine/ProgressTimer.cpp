/*
 * Turns a percentage into a sub-rectangle of the sprite and draws only that part. The action
 * animates the bar through the same percentage setter, so its values are clamped too.
 */
#include "engine/ProgressTimer.h"

#include <algorithm>

namespace engine {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* bar = new ProgressTimer();
    bar->autorelease();
    bar->sprite_ = sprite;
    bar->setAnchorPoint({0.5f, 0.5f});
    // A null sprite is allowed: the size is then left alone and draw() shows nothing.
    if (sprite) bar->setContentSize(sprite->getContentSize());
    return bar;
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    midpoint_ = {std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f)};
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    rate_ = {std::clamp(rate.x, 0.0f, 1.0f), std::clamp(rate.y, 0.0f, 1.0f)};
}

void ProgressTimer::setPercentage(float percentage) {
    percentage_ = std::clamp(percentage, 0.0f, 100.0f);
}

Rect ProgressTimer::getShownRect() const {
    const Size& size = getContentSize();
    const float p = percentage_ / 100.0f;
    // With 25 percent, rate (1, 0) and midpoint (0.5, 0.5), fx is 0.25 and fy is 1. The start is
    // then x0 = 0.375 and y0 = 0, so a 200 by 20 bar shows the rectangle at (75, 0) sized 50 by
    // 20.
    const float fx = p * rate_.x + (1 - rate_.x), fy = p * rate_.y + (1 - rate_.y);
    const float x0 = midpoint_.x * (1 - fx), y0 = midpoint_.y * (1 - fy);
    return Rect(x0 * size.width, y0 * size.height, fx * size.width, fy * size.height);
}

void ProgressTimer::draw(Renderer& renderer, const Transform& transform) {
    if (!sprite_) return;
    const Rect shown = getShownRect();
    if (shown.size.width <= 0 || shown.size.height <= 0) return;
    // The sprite is drawn in the bar's own space, its colour tinted by the bar's.
    const Color3B& own = sprite_->getColor();
    const Color3B& bar = getDisplayedColor();
    // Dividing by 255 makes a full channel neutral: 200 with 255 stays 200, and 200 with 128 gives
    // 100.
    const Color4B color(static_cast<uint8_t>(own.r * bar.r / 255),
                        static_cast<uint8_t>(own.g * bar.g / 255),
                        static_cast<uint8_t>(own.b * bar.b / 255),
                        static_cast<uint8_t>(sprite_->getOpacity() * getDisplayedOpacity() / 255));
    sprite_->drawPart(renderer, transform, shown, color);
}

ProgressTo* ProgressTo::create(double duration, float percentage) {
    auto* action = new ProgressTo(duration, percentage);
    action->autorelease();
    return action;
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start rather than at creation, so the action continues from where earlier
    // changes left the bar.
    if (auto* bar = dynamic_cast<ProgressTimer*>(target)) from_ = bar->getPercentage();
}

void ProgressTo::update(double progress) {
    // From 20 to 100, a progress of 0.5 sets 60.
    if (auto* bar = dynamic_cast<ProgressTimer*>(getTarget()))
        bar->setPercentage(from_ + (to_ - from_) * static_cast<float>(progress));
}

}  // namespace engine
