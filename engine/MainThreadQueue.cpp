/*
 * Posts collect in tasks_ under the mutex; runPending() and clear() swap the whole list out and
 * let go of the lock before touching the tasks.
 */
#include "engine/MainThreadQueue.h"

#include <utility>

#include "engine/Log.h"

namespace engine {

MainThreadQueue& MainThreadQueue::shared() {
    static MainThreadQueue queue;
    return queue;
}

bool MainThreadQueue::post(std::function<void()> task, size_t bytes) {
    if (!task) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    // bytes_ never exceeds MAX_BYTES, so the subtraction cannot wrap, whereas bytes_ + bytes
    // could. With 60 MiB waiting, at most 4 MiB more is accepted.
    if (tasks_.size() >= MAX_TASKS || bytes > MAX_BYTES - bytes_) {
        ++dropped_;
        return false;
    }
    tasks_.push_back({std::move(task), bytes});
    bytes_ += bytes;
    return true;
}

void MainThreadQueue::runPending() {
    std::vector<Task> batch;
    size_t dropped = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        batch.swap(tasks_);
        bytes_ = 0;
        dropped = std::exchange(dropped_, 0);
    }
    if (dropped > 0) {
        log("MainThreadQueue: %zu host callbacks dropped: the game fell behind", dropped);
    }
    // Run without the lock: mutex_ is not recursive, and a task may post.
    for (Task& task : batch) task.run();
}

void MainThreadQueue::clear() {
    std::vector<Task> forgotten;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        forgotten.swap(tasks_);
        bytes_ = 0;
        dropped_ = 0;
    }
    // Destroyed outside the lock: a task's captures may post again as they go.
}

size_t MainThreadQueue::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tasks_.size();
}

}  // namespace engine
