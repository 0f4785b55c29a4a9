#pragma once
// Actions made of actions. Null entries are skipped, so a trailing nullptr is harmless.
//   Sequence::create(DelayTime::create(0.5), CallFunc::create(f), MoveBy::create(0.2, {0, 10}))
//   Spawn::create(ScaleTo::create(0.3, 0.55f, 0.75f), FadeOut::create(0.3))
//   Repeat::create(RotateBy::create(0.075, 20), 3); RepeatForever::create(Blink::create(1, 2))
// Overshoot carries: the time a step had left when it finished goes to the next step in the
// same tick, so call-backs run at their exact moment and a sequence ends exactly at the sum of
// its durations.
#include <vector>

#include "engine/Action.h"
#include "engine/RefPtr.h"

namespace engine {

class Sequence : public Action {
  public:
    static Sequence* create(const std::vector<Action*>& actions);
    template <class... Actions>
    static Sequence* create(Action* first, Actions*... rest) {
        return create(std::vector<Action*>{first, rest...});
    }
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    void stop() override;
    double getDuration() const override;

  private:
    explicit Sequence(const std::vector<Action*>& actions);
    std::vector<RefPtr<Action>> actions_;
    std::size_t current_ = 0;
    bool currentStarted_ = false;
};

// Runs its actions together; ends when the longest has ended.
class Spawn : public Action {
  public:
    static Spawn* create(const std::vector<Action*>& actions);
    template <class... Actions>
    static Spawn* create(Action* first, Actions*... rest) {
        return create(std::vector<Action*>{first, rest...});
    }
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    void stop() override;
    double getDuration() const override;

  private:
    explicit Spawn(const std::vector<Action*>& actions);
    std::vector<RefPtr<Action>> actions_;
    std::vector<bool> finished_;
};

// Runs its action `times` times in a row.
class Repeat : public Action {
  public:
    static Repeat* create(Action* action, unsigned times);
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    void stop() override;
    double getDuration() const override;

  private:
    Repeat(Action* action, unsigned times) : action_(action), times_(times) {}
    RefPtr<Action> action_;
    unsigned times_;
    unsigned count_ = 0;
};

// Runs its action again and again until stopped. An action of length 0 runs once per tick.
class RepeatForever : public Action {
  public:
    static RepeatForever* create(Action* action);
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    void stop() override;
    double getDuration() const override;

  private:
    explicit RepeatForever(Action* action) : action_(action) {}
    RefPtr<Action> action_;
};

}  // namespace engine
