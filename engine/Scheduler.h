#pragma once
// Timed call-backs of nodes, and the per-frame walk that ticks them.
//
// A node's call-backs (Node::schedule, scheduleOnce, scheduleUpdate) live in the node itself, in
// a NodeTimers, so they die with it; they only run while the node is running in the active scene
// and not paused. Scheduler::update walks the running scene once per frame: for each node in
// drawing order its update(dt), then its due timers, then (second walk) its actions.
//
// Timing: a timer with interval i fires each time i seconds have accumulated (catching up when a
// frame is longer than i); interval 0 fires every frame with the frame's dt. A delay postpones the
// first firing. Anything scheduled or run during a tick starts counting on the next tick.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

using ScheduleCallback = std::function<void(float dt)>;
constexpr uint32_t REPEAT_FOREVER = std::numeric_limits<uint32_t>::max();
// Times within this of each other are equal: sums of 1/60 s frames hit 0.5 s exactly.
constexpr double TIME_EPSILON = 1e-9;

class NodeTimers {
  public:
    // Schedules `callback` under `key`, replacing a timer with the same key. It fires first after
    // `delay` (or after one interval when delay is 0), then every `interval` seconds, `repeat`
    // more times (REPEAT_FOREVER for ever; 0 fires once).
    void add(const std::string& key, ScheduleCallback callback, double interval, uint32_t repeat,
             double delay, uint64_t frame);
    bool remove(const std::string& key);
    bool contains(const std::string& key) const;
    void clear();
    bool empty() const { return timers_.empty(); }
    // Advances every timer not added during this frame; call-backs may add or remove timers.
    void tick(double dt, uint64_t frame);

  private:
    struct Timer {
        std::string key;
        ScheduleCallback callback;
        double interval = 0.0;
        double delay = 0.0;
        double elapsed = 0.0;
        uint32_t repeatsLeft = 0;
        bool waitingForDelay = false;
        bool cancelled = false;
        uint64_t addedFrame = 0;
    };
    // Runs one firing; false once the timer is finished or was cancelled by its call-back.
    bool fire(const std::shared_ptr<Timer>& timer, float dt);

    std::vector<std::shared_ptr<Timer>> timers_;
};

class Scheduler {
  public:
    // One frame of the scene under `root`: update hooks and timers of every running, unpaused
    // node (drawing order), then their actions. Nodes are held while they tick, so a call-back
    // that removes a node (even its own) is safe.
    // Several roots tick as one frame (both scenes of a transition).
    static void update(const std::vector<Node*>& roots, double dt);
    // The index of the frame being ticked (or last ticked); stamps things started during a tick.
    static uint64_t currentFrame();
};

}  // namespace engine
