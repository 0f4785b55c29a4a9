#include "engine/MainThreadQueue.h"

#include <utility>

#include "engine/Log.h"

namespace engine {

MainThreadQueue& MainThreadQueue::shared() {
    // Made once and kept to the very end: a static destroyed at exit would be posted to by the
    // host's threads that still run, and cleared by a game torn down after it.
    static MainThreadQueue* queue = new MainThreadQueue();
    return *queue;
}

bool MainThreadQueue::post(std::function<void()> task, size_t bytes, Kind kind) {
    if (!task) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    Budget& budget = budgetOf(kind);
    const bool logs = kind == Kind::ONLY_LOGS;
    const size_t maxTasks = logs ? MAX_LOG_TASKS : MAX_TASKS;
    const size_t maxBytes = logs ? MAX_LOG_BYTES : MAX_BYTES;
    if (budget.tasks >= maxTasks || bytes > maxBytes - budget.bytes) {
        ++dropped_;
        ++(logs ? refusedLogs_ : refusedChanges_);
        return false;
    }
    tasks_.push_back({std::move(task), bytes, kind});
    ++budget.tasks;
    budget.bytes += bytes;
    return true;
}

void MainThreadQueue::runPending() {
    std::vector<Task> batch;
    size_t dropped = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        batch.swap(tasks_);
        changes_ = {};
        logs_ = {};
        dropped = std::exchange(dropped_, 0);
    }
    if (dropped > 0) {
        log("MainThreadQueue: %zu host callbacks dropped: the game fell behind", dropped);
    }
    for (Task& task : batch) task.run();
}

void MainThreadQueue::clear() {
    std::vector<Task> forgotten;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        forgotten.swap(tasks_);
        changes_ = {};
        logs_ = {};
        dropped_ = 0;
    }
    // Destroyed outside the lock: a task's captures may post again as they go.
}

size_t MainThreadQueue::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tasks_.size();
}

uint64_t MainThreadQueue::refused(Kind kind) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return kind == Kind::ONLY_LOGS ? refusedLogs_ : refusedChanges_;
}

}  // namespace engine
