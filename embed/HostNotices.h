#pragma once
// What the player must be told about the settings file, waiting for the host to show it: the
// damaged file that start-up set aside, and each run of failing writes (the store reports the
// first failure after a good write, so a full disk retried every few seconds is one notice).
// Oldest first, each once.
//
// The host takes them one by one (halma_nuvi_next_notice); a notice that did not fit the host's
// buffer stays first, so that the host can ask again with a bigger one.
#include <cstddef>
#include <deque>
#include <string>

#include "engine/Settings.h"

namespace embed {

class HostNotices {
  public:
    // A host that never asks must not make the queue grow: past this many, new notices are
    // dropped (and logged). The oldest are the ones that explain the rest.
    static constexpr std::size_t MAX_NOTICES = 16;

    // Queues the notice for what the store's open() found, and listens for failing writes until
    // stopListening() (or the end of this object).
    void listen(engine::Settings& settings);
    void stopListening();
    ~HostNotices();

    void add(std::string text);
    bool empty() const { return queue_.empty(); }
    // The oldest notice; only valid when not empty().
    const std::string& front() const { return queue_.front(); }
    void pop() { queue_.pop_front(); }

  private:
    std::deque<std::string> queue_;
    engine::Settings* settings_ = nullptr;
};

}  // namespace embed
