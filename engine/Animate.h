#pragma once
// Frame animation: an Animation is a list of sprite frames, each shown for the same time; the
// Animate action plays it once on a sprite (the splash's logo).
//
//   auto* animation = engine::Animation::create();
//   animation->addSpriteFrame(engine::Sprite::createWithSpriteFrameName("Logo1.png")->getSpriteFrame());
//   animation->setDelayPerUnit(0.1f);            // seconds per frame
//   holder->runAction(engine::Animate::create(animation));
//
// Frame k shows from k * delay until (k + 1) * delay; the last frame stays when the action ends.
// Animate on a node that is not a sprite does nothing.
#include <vector>

#include "engine/ActionInterval.h"
#include "engine/Ref.h"
#include "engine/RefPtr.h"
#include "engine/SpriteFrame.h"

namespace engine {

class Animation : public Ref {
  public:
    static Animation* create();
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delay);

    // nullptr frames are skipped.
    void addSpriteFrame(SpriteFrame* frame);
    void setDelayPerUnit(float delay) { delay_ = delay > 0 ? delay : 0; }
    float getDelayPerUnit() const { return delay_; }
    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }
    double getDuration() const { return static_cast<double>(delay_) * frames_.size(); }

  private:
    Animation() = default;
    std::vector<RefPtr<SpriteFrame>> frames_;
    float delay_ = 0;
};

class Animate : public ActionInterval {
  public:
    static Animate* create(Animation* animation);
    void update(double progress) override;
    Animation* getAnimation() const { return animation_.get(); }

  private:
    explicit Animate(Animation* animation);
    RefPtr<Animation> animation_;
    int shown_ = -1;
};

}  // namespace engine
