/*
 * Wraps a timed action and bends its progress. The ease keeps the clock itself through
 * ActionInterval::step, with the duration taken from the inner action, and hands each curved value
 * straight to the inner update. The inner step is not called, so the inner action's own elapsed
 * time and done flag do not advance.
 */
#include "engine/ActionEase.h"

#include <cmath>
#include <numbers>

#include "engine/Log.h"

namespace engine {

namespace easing {

namespace {
constexpr double PI = std::numbers::pi;
// The curves are exact at their ends; floating error must not leave a node a hair short.
bool atEnd(double t, double& value) {
    if (t <= 0.0) {
        value = 0.0;
        return true;
    }
    // An exact 1 matters beyond rounding: updates such as MoveBy's compare progress with 1.0 to
    // land on the stored end value.
    if (t >= 1.0) {
        value = 1.0;
        return true;
    }
    return false;
}
}  // namespace

// At t = 0.5, u is -0.5 and the result is about 1.09, already past the end; the curve then sinks
// back to 1.
double backOut(double t) {
    double v;
    if (atEnd(t, v)) return v;
    constexpr double OVERSHOOT = 1.70158;
    const double u = t - 1.0;
    return u * u * ((OVERSHOOT + 1.0) * u + OVERSHOOT) + 1.0;
}

double sineIn(double t) {
    double v;
    if (atEnd(t, v)) return v;
    return 1.0 - std::cos(t * PI / 2.0);
}

double sineOut(double t) {
    double v;
    if (atEnd(t, v)) return v;
    return std::sin(t * PI / 2.0);
}

double sineInOut(double t) {
    double v;
    if (atEnd(t, v)) return v;
    return -0.5 * (std::cos(PI * t) - 1.0);
}

// A sine wave around 1 whose swing shrinks with 2^(-10t). The quarter-period shift makes it begin
// at 0. At t = 1 with period 0.3 the formula alone would give about 1.0005, so atEnd supplies the
// exact 1.
double elasticOut(double t, double period) {
    double v;
    if (atEnd(t, v)) return v;
    // A period of zero would divide by zero below.
    if (period <= 0.0) period = 0.3;
    const double shift = period / 4.0;
    return std::pow(2.0, -10.0 * t) * std::sin((t - shift) * 2.0 * PI / period) + 1.0;
}

}  // namespace easing

ActionEase::ActionEase(ActionInterval* inner)
    : ActionInterval(inner ? inner->getDuration() : 0.0), inner_(inner) {}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The inner action must be started as well, so that it is bound and has read the node's
    // starting values before the first update.
    if (inner_) inner_->startWithTarget(target);
}

void ActionEase::stop() {
    if (inner_ && inner_->getTarget()) inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(double progress) {
    if (inner_) inner_->update(ease(progress));
}

namespace {
bool given(ActionInterval* action) {
    if (!action) log("Ease: no action given");
    return action != nullptr;
}
}  // namespace

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    return given(action) ? autoreleased(new EaseBackOut(action)) : nullptr;
}

EaseSineIn* EaseSineIn::create(ActionInterval* action) {
    return given(action) ? autoreleased(new EaseSineIn(action)) : nullptr;
}

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    return given(action) ? autoreleased(new EaseSineOut(action)) : nullptr;
}

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) {
    return given(action) ? autoreleased(new EaseSineInOut(action)) : nullptr;
}

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    return given(action) ? autoreleased(new EaseElasticOut(action, period)) : nullptr;
}

}  // namespace engine
