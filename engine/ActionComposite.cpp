/*
 * Runs child actions through the same start, step and stop calls that the composites themselves
 * answer to. A parent starts a child, passes it dt and stops it once it reports done; time a child
 * leaves over can feed the next child or round within the same tick. Because a child's step may
 * run code that stops the parent, each step compares target_ with its value on entry and gives up
 * with 0 if it changed. Stopping a parent also stops the children that are still bound.
 */
#include "engine/ActionComposite.h"

#include <algorithm>
#include <limits>

#include "engine/Log.h"
#include "engine/Scheduler.h"

namespace engine {

namespace {
// The RefPtr entries keep the autoreleased children alive for as long as the composite holds them.
std::vector<RefPtr<Action>> held(const std::vector<Action*>& actions) {
    std::vector<RefPtr<Action>> result;
    for (Action* action : actions) {
        if (action) result.emplace_back(action);
    }
    return result;
}
}  // namespace

// ---- Sequence ----

Sequence::Sequence(const std::vector<Action*>& actions) : actions_(held(actions)) {}

Sequence* Sequence::create(const std::vector<Action*>& actions) {
    return autoreleased(new Sequence(actions));
}

// No child starts here. Each one starts in step when its turn comes, so a relative move reads the
// position its predecessor left behind.
void Sequence::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

double Sequence::step(double dt) {
    Node* const target = target_;
    while (current_ < actions_.size()) {
        Action* action = actions_[current_].get();
        if (!currentStarted_) {
            action->startWithTarget(target);
            currentStarted_ = true;
        }
        const double left = action->step(dt);
        // A call-back may have stopped this sequence (or removed its node).
        if (target_ != target) return 0.0;
        if (!action->isDone()) return 0.0;
        action->stop();
        ++current_;
        currentStarted_ = false;
        // With a 0.5 s delay at 0.48 and dt 0.1, the delay leaves 0.08, and the next child is
        // started and stepped with that 0.08.
        dt = left;
    }
    // An empty sequence gets here at once and hands back the whole dt.
    done_ = true;
    return dt;
}

void Sequence::stop() {
    // At most the current child needs stopping: earlier ones were stopped as they finished, and
    // later ones have not started in this run.
    if (currentStarted_ && current_ < actions_.size()) {
        Action* action = actions_[current_].get();
        if (action->getTarget()) action->stop();
    }
    currentStarted_ = false;
    Action::stop();
}

double Sequence::getDuration() const {
    double total = 0.0;
    for (const auto& action : actions_) total += action->getDuration();
    return total;
}

// ---- Spawn ----

Spawn::Spawn(const std::vector<Action*>& actions) : actions_(held(actions)) {}

Spawn* Spawn::create(const std::vector<Action*>& actions) {
    return autoreleased(new Spawn(actions));
}

void Spawn::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // Clearing the flags lets a second run step every child again.
    finished_.assign(actions_.size(), false);
    for (auto& action : actions_) action->startWithTarget(target);
}

double Spawn::step(double dt) {
    Node* const target = target_;
    double left = dt;
    bool allFinished = true;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        Action* action = actions_[i].get();
        const double actionLeft = action->step(dt);
        if (target_ != target) return 0.0;
        if (action->isDone()) {
            finished_[i] = true;
            action->stop();
            // The child that ends last leaves the least time, so the minimum is what the spawn has
            // over: leftovers of 0.08 and 0.03 give 0.03.
            left = std::min(left, actionLeft);
        } else {
            allFinished = false;
        }
    }
    if (!allFinished) return 0.0;
    done_ = true;
    return left;
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        // finished_ is empty until the first start, hence the size check. Children marked finished
        // were already stopped in step.
        if (i < finished_.size() && !finished_[i] && actions_[i]->getTarget()) actions_[i]->stop();
    }
    Action::stop();
}

double Spawn::getDuration() const {
    double longest = 0.0;
    for (const auto& action : actions_) longest = std::max(longest, action->getDuration());
    return longest;
}

// ---- Repeat ----

Repeat* Repeat::create(Action* action, unsigned times) {
    if (!action) {
        log("Repeat::create: no action given");
        return nullptr;
    }
    return autoreleased(new Repeat(action, times));
}

void Repeat::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    count_ = 0;
    // With zero times the child is never bound, and step finishes without touching it.
    if (times_ > 0) action_->startWithTarget(target);
}

double Repeat::step(double dt) {
    Node* const target = target_;
    while (count_ < times_) {
        const double left = action_->step(dt);
        if (target_ != target) return 0.0;
        if (!action_->isDone()) return 0.0;
        action_->stop();
        if (++count_ == times_) break;
        // A restart reads the node's present state, so relative actions add up: three rounds of
        // RotateBy 20 turn the node by 60 degrees.
        action_->startWithTarget(target);
        dt = left;
    }
    done_ = true;
    return dt;
}

void Repeat::stop() {
    if (action_->getTarget()) action_->stop();
    Action::stop();
}

double Repeat::getDuration() const {
    return action_->getDuration() * times_;
}

// ---- RepeatForever ----

RepeatForever* RepeatForever::create(Action* action) {
    if (!action) {
        log("RepeatForever::create: no action given");
        return nullptr;
    }
    return autoreleased(new RepeatForever(action));
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    action_->startWithTarget(target);
}

double RepeatForever::step(double dt) {
    Node* const target = target_;
    for (;;) {
        const double left = action_->step(dt);
        if (target_ != target) return 0.0;
        if (!action_->isDone()) return 0.0;
        action_->stop();
        // Restarted before the return below, so that the child is bound and ready when the next
        // tick steps it.
        action_->startWithTarget(target);
        // A round that used no time waits for the next tick instead of spinning.
        if (left + TIME_EPSILON >= dt) return 0.0;
        // A 0.04 s child with dt 0.1 is stepped with 0.1, 0.06 and then 0.02, which leaves it
        // halfway through its third round.
        dt = left;
    }
}

void RepeatForever::stop() {
    if (action_->getTarget()) action_->stop();
    Action::stop();
}

// Sequence and Spawn durations that include this one become infinite too, since both a sum and a
// maximum keep infinity.
double RepeatForever::getDuration() const {
    return std::numeric_limits<double>::infinity();
}

}  // namespace engine
