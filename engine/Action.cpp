/*
 * Binding and timing shared by the actions: starting binds a node and clears the done flag,
 * stepping advances and answers unused time, and stopping unbinds but leaves the done flag
 * readable.
 */
#include "engine/Action.h"

#include <algorithm>

#include "engine/Scheduler.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    target_ = target;
    done_ = false;
}

void Action::stop() {
    target_ = nullptr;
}

ActionInterval::ActionInterval(double duration) : duration_(std::max(0.0, duration)) {}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
}

double ActionInterval::step(double dt) {
    elapsed_ += dt;
    // An action of length 0 ends here on its first step, before the division below could divide by
    // zero.
    if (elapsed_ + TIME_EPSILON >= duration_) {
        // Set before update so that Blink::update can tell the final call apart and skip it.
        done_ = true;
        update(1.0);
        return std::max(0.0, elapsed_ - duration_);
    }
    update(elapsed_ / duration_);
    return 0.0;
}

double ActionInstant::step(double dt) {
    done_ = true;
    execute();
    return dt;
}

}  // namespace engine
