#pragma once
// What one peer may have waiting at once: a count and a byte allowance per peer, kept apart for
// every peer so that one that floods reaches its own limit and nobody else's. Whoever empties
// what waits resets the budget. Not locked: the owner guards it with what it guards.
//
// Used by the event queue between the network thread and the game (messages waiting for the next
// poll); the same piece suits any transport that hands messages of several peers to the game.
#include <cstddef>
#include <string>
#include <unordered_map>

namespace desktop {

struct PeerAllowance {
    size_t messages = 0;
    size_t bytes = 0;
};

class PeerBudget {
  public:
    explicit PeerBudget(PeerAllowance allowance) : allowance_(allowance) {}

    // Charges one message of `bytes` to `peer`; false, and nothing charged, when that would take
    // the peer past its allowance.
    bool charge(const std::string& peer, size_t bytes) {
        Usage& used = used_[peer];
        if (used.messages + 1 > allowance_.messages || used.bytes + bytes > allowance_.bytes) {
            return false;
        }
        ++used.messages;
        used.bytes += bytes;
        return true;
    }
    void reset() { used_.clear(); }

  private:
    struct Usage {
        size_t messages = 0;
        size_t bytes = 0;
    };
    PeerAllowance allowance_;
    std::unordered_map<std::string, Usage> used_;
};

}  // namespace desktop
