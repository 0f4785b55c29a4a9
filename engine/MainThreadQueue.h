#pragma once
// Work handed to the game's thread from any other thread.
//
// Everything in the game runs on one thread: the one that runs the director's frames. The host
// does not keep to it: a phone's Java part calls back from its UI thread, from its nearby
// service's callback threads and from the game's own thread. Its callbacks therefore post what
// they do here, from whichever thread they arrive on, and the director runs it at the start of
// the next frame, stopped or not (a dismissed ad must restart a stopped frame loop), in the order
// posted.
//
// The queue is bounded, so that a host that calls far faster than the game runs cannot grow the
// process without end: past MAX_TASKS tasks or MAX_BYTES of their payload a post is dropped and
// counted, and the next run logs how many were dropped.
#include <cstddef>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

class MainThreadQueue {
  public:
    static constexpr size_t MAX_TASKS = 4096;
    static constexpr size_t MAX_BYTES = 64u << 20;

    static MainThreadQueue& shared();

    // Any thread. `bytes` is what the task holds beyond itself (the text of a message), counted
    // against MAX_BYTES. Answers false when the task was dropped.
    bool post(std::function<void()> task, size_t bytes = 0);
    // The game's thread: runs the tasks posted before the call, in order. Tasks they post wait
    // for the next run.
    void runPending();
    // Forgets every waiting task (a test's clean start, the end of the game).
    void clear();
    size_t pending() const;

  private:
    struct Task {
        std::function<void()> run;
        size_t bytes;
    };

    mutable std::mutex mutex_;
    std::vector<Task> tasks_;
    size_t bytes_ = 0;
    size_t dropped_ = 0;
};

// The host's callbacks say this: run `task` on the game's thread at the next frame.
inline bool runOnGameThread(std::function<void()> task, size_t bytes = 0) {
    return MainThreadQueue::shared().post(std::move(task), bytes);
}

}  // namespace engine
