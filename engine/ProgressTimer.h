#pragma once
// ProgressTimer: shows part of a sprite as a bar that fills with its percentage (the splash's
// loading bar).
//
//   auto* bar = engine::ProgressTimer::create(engine::Sprite::createWithSpriteFrameName(...));
//   bar->setType(engine::ProgressTimer::Type::BAR);
//   bar->setMidpoint({0, 0});            // fills from the left edge...
//   bar->setBarChangeRate({1, 0});       // ...growing in x only
//   bar->setPercentage(50);
//   bar->runAction(engine::ProgressTo::create(0.1, 100));
//
// For each axis the shown fraction is percentage/100 * rate + (1 - rate): a rate of 0 keeps
// that axis whole. The shown part starts at the midpoint and grows away from it (midpoint 0:
// from the left or bottom, 1: from the right or top, 0.5: from the middle outwards). The bar has
// the sprite's content size and anchor at the centre; percentages are kept within 0..100.
#include "engine/ActionInterval.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"

namespace engine {

class ProgressTimer : public Node {
  public:
    enum class Type { BAR };

    static ProgressTimer* create(Sprite* sprite);

    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return rate_; }
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }
    Sprite* getSprite() const { return sprite_.get(); }

    // The shown part of the sprite, in its content coordinates.
    Rect getShownRect() const;
    void draw(Renderer& renderer, const Transform& transform) override;

  protected:
    ProgressTimer() = default;

  private:
    RefPtr<Sprite> sprite_;
    Type type_ = Type::BAR;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1, 1};
    float percentage_ = 0;
};

// Runs a ProgressTimer's percentage to a value over a duration (from where it stands when the
// action starts). On another kind of node it does nothing.
class ProgressTo : public ActionInterval {
  public:
    static ProgressTo* create(double duration, float percentage);
    void startWithTarget(Node* target) override;
    void update(double progress) override;

  private:
    ProgressTo(double duration, float percentage) : ActionInterval(duration), to_(percentage) {}
    float from_ = 0;
    float to_;
};

}  // namespace engine
