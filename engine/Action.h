#pragma once
// Actions: timed changes run on a node (node->runAction(action)).
//
// API overview (all create functions return autoreleased actions; durations in seconds)
//   Instant (ActionInstant.h): CallFunc::create(fn), Show, Hide, RemoveSelf, Place
//   Timed (ActionInterval.h): DelayTime(d), MoveTo/MoveBy(d, p), JumpTo/JumpBy(d, p, height,
//     jumps), ScaleTo/ScaleBy(d, s) or (d, sx, sy), RotateTo/RotateBy(d, degrees),
//     FadeIn/FadeOut(d), FadeTo(d, opacity), TintTo(d, r, g, b), Blink(d, blinks)
//   Composite (ActionComposite.h): Sequence::create(a, b, ...), Spawn::create(a, b, ...),
//     Repeat::create(a, times), RepeatForever::create(a)
//   Eases (ActionEase.h): EaseBackOut, EaseSineIn, EaseSineOut, EaseSineInOut,
//     EaseElasticOut(a, period = 0.3) around a timed action
//
// Timing is exact on the engine's virtual clock: every tick advances a running action by the
// frame's dt; an action of duration d finishes on the tick where d has elapsed, and what that tick
// had beyond d carries into the next step of a sequence (or the next round of a repeat). Instant
// actions, and any action of length 0 run on its own, complete on the next tick. An action run
// during a tick starts on the next one.
//
// An action object runs on one node at a time; run a new one (or the same one after it ended) to
// run it again. Ending or stopping an action releases the node's reference to it.
#include <cstdint>

#include "engine/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
  public:
    // Binds the action to its node and resets it to its beginning.
    virtual void startWithTarget(Node* target);
    // Advances by dt; answers the time left over when the action finished during this step (0 if
    // it is still running). Composite actions spend leftovers on their next steps.
    virtual double step(double dt) = 0;
    // Unbinds from the node. Called when the action ends or is stopped.
    virtual void stop();
    bool isDone() const { return done_; }
    // Seconds; infinite for RepeatForever.
    virtual double getDuration() const { return 0.0; }

    Node* getTarget() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

    // The frame in which the action was run (it starts ticking the frame after).
    uint64_t getStartFrame() const { return startFrame_; }
    void setStartFrame(uint64_t frame) { startFrame_ = frame; }

  protected:
    Action() = default;

    Node* target_ = nullptr;
    bool done_ = false;

  private:
    int tag_ = -1;
    uint64_t startFrame_ = 0;
};

// An action spread over a duration. Subclasses implement update(progress), where progress runs
// from 0 at the start to 1 at the end (eases may pass values outside [0, 1]).
class ActionInterval : public Action {
  public:
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    double getDuration() const override { return duration_; }
    double getElapsed() const { return elapsed_; }
    virtual void update(double progress) = 0;

  protected:
    explicit ActionInterval(double duration);

  private:
    double duration_;
    double elapsed_ = 0.0;
};

// An action that happens at one instant (duration 0).
class ActionInstant : public Action {
  public:
    double step(double dt) override;

  protected:
    virtual void execute() = 0;
};

}  // namespace engine
