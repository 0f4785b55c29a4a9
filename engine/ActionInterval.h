#pragma once
// Actions spread over a duration (seconds). "By" actions are relative to where the node is when
// the action starts; "To" actions go to an absolute value. Moves and jumps add to changes other
// actions make to the position at the same time, so several can run on one node together.
#include <cstdint>

#include "engine/Action.h"
#include "engine/Color.h"
#include "engine/Geometry.h"

namespace engine {

class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(double duration);
    void update(double) override {}

  private:
    using ActionInterval::ActionInterval;
};

class MoveBy : public ActionInterval {
  public:
    static MoveBy* create(double duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(double progress) override;

  protected:
    MoveBy(double duration, const Vec2& delta, bool absolute)
        : ActionInterval(duration), delta_(delta), end_(delta), absolute_(absolute) {}
    // Where the node is when progress is p, before the drift added by other movers.
    virtual Vec2 pathAt(double progress) const;

    Vec2 delta_;
    Vec2 start_;
    Vec2 end_;

  private:
    bool absolute_;
    Vec2 previous_;
    Vec2 drift_;
};

class MoveTo : public MoveBy {
  public:
    static MoveTo* create(double duration, const Vec2& position);

  private:
    MoveTo(double duration, const Vec2& position) : MoveBy(duration, position, true) {}
};

// Hops along a straight line: `jumps` parabolic arcs of `height`, landing on start + delta.
class JumpBy : public MoveBy {
  public:
    static JumpBy* create(double duration, const Vec2& delta, float height, int jumps);

  protected:
    JumpBy(double duration, const Vec2& delta, float height, int jumps, bool absolute)
        : MoveBy(duration, delta, absolute), height_(height), jumps_(jumps < 1 ? 1 : jumps) {}
    Vec2 pathAt(double progress) const override;

  private:
    float height_;
    int jumps_;
};

class JumpTo : public JumpBy {
  public:
    static JumpTo* create(double duration, const Vec2& position, float height, int jumps);

  private:
    JumpTo(double duration, const Vec2& position, float height, int jumps)
        : JumpBy(duration, position, height, jumps, true) {}
};

class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(double duration, float scale);
    static ScaleTo* create(double duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(double progress) override;

  protected:
    ScaleTo(double duration, float scaleX, float scaleY)
        : ActionInterval(duration), endX_(scaleX), endY_(scaleY) {}
    float startX_ = 1.0f, startY_ = 1.0f;
    float endX_, endY_;
};

// Multiplies the scale the node has when the action starts.
class ScaleBy : public ScaleTo {
  public:
    static ScaleBy* create(double duration, float factor);
    static ScaleBy* create(double duration, float factorX, float factorY);
    void startWithTarget(Node* target) override;

  private:
    ScaleBy(double duration, float factorX, float factorY)
        : ScaleTo(duration, 1.0f, 1.0f), factorX_(factorX), factorY_(factorY) {}
    float factorX_, factorY_;
};

// Turns to an angle (degrees, clockwise) the short way round.
class RotateTo : public ActionInterval {
  public:
    static RotateTo* create(double duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(double progress) override;

  private:
    RotateTo(double duration, float degrees) : ActionInterval(duration), end_(degrees) {}
    float end_;
    float start_ = 0.0f;
    float delta_ = 0.0f;
};

class RotateBy : public ActionInterval {
  public:
    static RotateBy* create(double duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(double progress) override;

  private:
    RotateBy(double duration, float degrees) : ActionInterval(duration), delta_(degrees) {}
    float delta_;
    float start_ = 0.0f;
};

class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(double duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(double progress) override;

  protected:
    FadeTo(double duration, uint8_t opacity) : ActionInterval(duration), end_(opacity) {}
    uint8_t start_ = 255;
    uint8_t end_;
};

// To full opacity.
class FadeIn : public FadeTo {
  public:
    static FadeIn* create(double duration);

  private:
    explicit FadeIn(double duration) : FadeTo(duration, 255) {}
};

// To full transparency.
class FadeOut : public FadeTo {
  public:
    static FadeOut* create(double duration);

  private:
    explicit FadeOut(double duration) : FadeTo(duration, 0) {}
};

class TintTo : public ActionInterval {
  public:
    static TintTo* create(double duration, uint8_t red, uint8_t green, uint8_t blue);
    static TintTo* create(double duration, const Color3B& color) {
        return create(duration, color.r, color.g, color.b);
    }
    void startWithTarget(Node* target) override;
    void update(double progress) override;

  private:
    TintTo(double duration, const Color3B& color) : ActionInterval(duration), end_(color) {}
    Color3B start_;
    Color3B end_;
};

// Shows and hides the node `blinks` times over the duration; the node's visibility when the
// action started comes back when it ends or is stopped.
class Blink : public ActionInterval {
  public:
    static Blink* create(double duration, int blinks);
    void startWithTarget(Node* target) override;
    void update(double progress) override;
    void stop() override;

  private:
    Blink(double duration, int blinks)
        : ActionInterval(duration), blinks_(blinks < 1 ? 1 : blinks) {}
    int blinks_;
    bool originalVisible_ = true;
};

}  // namespace engine
