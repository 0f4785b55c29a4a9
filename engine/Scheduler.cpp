/*
 * Runs node timers and actions once per frame. Scheduler::update raises a shared frame index,
 * flattens the trees into a list of held nodes and walks it twice, timers before actions.
 * NodeTimers compares the index with the stamp each timer got in add, which is how a timer added
 * during a tick waits for the next one.
 */
#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/RefPtr.h"

namespace engine {

namespace {
uint64_t frameIndex = 0;

// Depth first, parent before children. The list is complete before a call-back runs, so later
// changes to the tree cannot disturb the recursion.
void collect(Node* node, std::vector<RefPtr<Node>>& out) {
    out.emplace_back(node);
    for (Node* child : node->getChildren()) collect(child, out);
}
}  // namespace

void NodeTimers::add(const std::string& key, ScheduleCallback callback, double interval,
                     uint32_t repeat, double delay, uint64_t frame) {
    remove(key);
    auto timer = std::make_shared<Timer>();
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = std::max(0.0, interval);
    timer->delay = std::max(0.0, delay);
    timer->repeatsLeft = repeat;
    timer->waitingForDelay = timer->delay > 0.0;
    timer->addedFrame = frame;
    timers_.push_back(std::move(timer));
}

bool NodeTimers::remove(const std::string& key) {
    auto it = std::find_if(timers_.begin(), timers_.end(),
                           [&](const std::shared_ptr<Timer>& t) { return t->key == key; });
    if (it == timers_.end()) return false;
    (*it)->cancelled = true;
    timers_.erase(it);
    return true;
}

bool NodeTimers::contains(const std::string& key) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const std::shared_ptr<Timer>& t) { return t->key == key; });
}

void NodeTimers::clear() {
    for (auto& timer : timers_) timer->cancelled = true;
    timers_.clear();
}

bool NodeTimers::fire(const std::shared_ptr<Timer>& timer, float dt) {
    // With repeat 2 the count goes 2, 1, 0 and the firing that finds 0 is the third and last.
    const bool last = timer->repeatsLeft == 0;
    if (!last && timer->repeatsLeft != REPEAT_FOREVER) --timer->repeatsLeft;
    if (last) {
        // A finished timer is gone before its last call-back runs, so the call-back may
        // schedule the same key again.
        timer->cancelled = true;
        timers_.erase(std::find(timers_.begin(), timers_.end(), timer));
    }
    ScheduleCallback callback = timer->callback;
    callback(dt);
    return !timer->cancelled;
}

void NodeTimers::tick(double dt, uint64_t frame) {
    // Call-backs may change timers_ while this copy is walked; its shared pointers keep removed
    // timers readable, so their cancelled flag is still seen.
    const std::vector<std::shared_ptr<Timer>> snapshot = timers_;
    for (const auto& timer : snapshot) {
        if (timer->cancelled || timer->addedFrame == frame) continue;
        timer->elapsed += dt;
        if (timer->waitingForDelay) {
            if (timer->elapsed + TIME_EPSILON < timer->delay) continue;
            // The surplus counts towards the first interval: delay 0.5, interval 0.2 and one dt of
            // 0.75 fire once with 0.5 and once with 0.2, leaving 0.05.
            timer->elapsed -= timer->delay;
            timer->waitingForDelay = false;
            if (!fire(timer, static_cast<float>(timer->delay)) || timer->interval <= 0.0) continue;
        }
        if (timer->interval <= 0.0) {
            timer->elapsed = 0.0;
            fire(timer, static_cast<float>(dt));
            continue;
        }
        while (timer->elapsed + TIME_EPSILON >= timer->interval) {
            // The epsilon lets a timer fire a hair early, which would otherwise leave a negative
            // remainder.
            timer->elapsed = std::max(0.0, timer->elapsed - timer->interval);
            if (!fire(timer, static_cast<float>(timer->interval))) break;
        }
    }
}

void Scheduler::update(const std::vector<Node*>& roots, double dt) {
    const uint64_t frame = ++frameIndex;
    std::vector<RefPtr<Node>> nodes;
    for (Node* root : roots) {
        if (root) collect(root, nodes);
    }
    for (const auto& node : nodes) {
        // Asked just before each tick, since an earlier node's call-back may have stopped or
        // paused this one.
        if (node->isRunning() && !node->isPaused()) node->tickTimers(dt, frame);
    }
    for (const auto& node : nodes) {
        if (node->isRunning() && !node->isPaused()) node->tickActions(dt, frame);
    }
}

uint64_t Scheduler::currentFrame() {
    return frameIndex;
}

}  // namespace engine
