#pragma once
// Work handed to the game's thread from any other thread.
//
// Everything in the game runs on one thread: the one that runs the director's frames. The host
// does not keep to it: a phone's Java part calls back from its UI thread, from its nearby
// service's callback threads and from the game's own thread. Its callbacks therefore post what
// they do here, from whichever thread they arrive on, and the director runs it at the start of
// the next frame, stopped or not (a dismissed ad must restart a stopped frame loop), in the order
// posted. What is posted before the game starts waits for its first frame.
//
// The queue is bounded, so that a host that calls far faster than the game runs cannot grow the
// process without end. Work that only writes the log has a budget of its own (MAX_LOG_TASKS,
// MAX_LOG_BYTES), so that a flood of log lines can never crowd out a callback that changes the
// game (an ad dismissed must restart the frame loop); the rest may hold up to MAX_TASKS tasks and
// MAX_BYTES of their payload. Past its budget a post is refused and counted: the next run logs
// how many were, and refused() tells the host how many ever were.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

class MainThreadQueue {
  public:
    enum class Kind {
        CHANGES_STATE,  // a callback the game acts on
        ONLY_LOGS,      // a line for the log, or nothing at all
    };
    static constexpr size_t MAX_TASKS = 4096;
    static constexpr size_t MAX_BYTES = 64u << 20;
    static constexpr size_t MAX_LOG_TASKS = 1024;
    static constexpr size_t MAX_LOG_BYTES = 4u << 20;

    // Never destroyed: other threads may post while the process exits.
    static MainThreadQueue& shared();

    // Any thread. `bytes` is what the task holds beyond itself (the text of a message), counted
    // against its kind's byte budget. Answers false when the task was refused.
    bool post(std::function<void()> task, size_t bytes = 0, Kind kind = Kind::CHANGES_STATE);
    // The game's thread: runs the tasks posted before the call, in order. Tasks they post wait
    // for the next run.
    void runPending();
    // Forgets every waiting task (a test's clean start).
    void clear();
    size_t pending() const;
    // How many posts of that kind were refused since the process started.
    uint64_t refused(Kind kind) const;

  private:
    struct Task {
        std::function<void()> run;
        size_t bytes;
        Kind kind;
    };
    struct Budget {
        size_t tasks = 0;
        size_t bytes = 0;
    };
    Budget& budgetOf(Kind kind) { return kind == Kind::ONLY_LOGS ? logs_ : changes_; }

    mutable std::mutex mutex_;
    std::vector<Task> tasks_;
    Budget changes_, logs_;
    size_t dropped_ = 0;  // since the last run
    uint64_t refusedChanges_ = 0, refusedLogs_ = 0;
};

// The host's callbacks say this: run `task` on the game's thread at the next frame.
inline bool runOnGameThread(std::function<void()> task, size_t bytes = 0,
                            MainThreadQueue::Kind kind = MainThreadQueue::Kind::CHANGES_STATE) {
    return MainThreadQueue::shared().post(std::move(task), bytes, kind);
}

}  // namespace engine
