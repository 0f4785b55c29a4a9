#pragma once
// Eases: reshape the progress of a timed action.
//   EaseBackOut::create(ScaleTo::create(0.25, 1.0f))         overshoots a little, settles back
//   EaseSineIn / EaseSineOut / EaseSineInOut::create(action)  quarter (half) sine curves
//   EaseElasticOut::create(action, 0.3f)                       springs past the end and wobbles in
// Every curve starts at exactly 0 and ends at exactly 1, so eased actions end where the plain
// ones do.
#include "engine/Action.h"
#include "engine/RefPtr.h"

namespace engine {

namespace easing {
double backOut(double t);
double sineIn(double t);
double sineOut(double t);
double sineInOut(double t);
double elasticOut(double t, double period);
}  // namespace easing

class ActionEase : public ActionInterval {
  public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double progress) override;
    ActionInterval* getInnerAction() const { return inner_.get(); }

  protected:
    explicit ActionEase(ActionInterval* inner);
    virtual double ease(double progress) const = 0;

  private:
    RefPtr<ActionInterval> inner_;
};

class EaseBackOut : public ActionEase {
  public:
    static EaseBackOut* create(ActionInterval* action);

  protected:
    using ActionEase::ActionEase;
    double ease(double t) const override { return easing::backOut(t); }
};

class EaseSineIn : public ActionEase {
  public:
    static EaseSineIn* create(ActionInterval* action);

  protected:
    using ActionEase::ActionEase;
    double ease(double t) const override { return easing::sineIn(t); }
};

class EaseSineOut : public ActionEase {
  public:
    static EaseSineOut* create(ActionInterval* action);

  protected:
    using ActionEase::ActionEase;
    double ease(double t) const override { return easing::sineOut(t); }
};

class EaseSineInOut : public ActionEase {
  public:
    static EaseSineInOut* create(ActionInterval* action);

  protected:
    using ActionEase::ActionEase;
    double ease(double t) const override { return easing::sineInOut(t); }
};

class EaseElasticOut : public ActionEase {
  public:
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);

  protected:
    EaseElasticOut(ActionInterval* action, float period) : ActionEase(action), period_(period) {}
    double ease(double t) const override { return easing::elasticOut(t, period_); }

  private:
    float period_;
};

}  // namespace engine
