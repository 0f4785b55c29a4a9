#pragma once
// What one peer may have waiting at once: a count and a byte allowance per peer, kept apart for
// every peer so that one that floods reaches its own limit and nobody else's. Whoever empties
// what waits resets the budget. Not locked: the owner guards it with what it guards.
//
// Used by the event queue between the network thread and the game (messages waiting for the next
// poll); the same piece suits any transport that hands messages of several peers to the game.
// PeerRateBudget below limits what a peer sends over time instead.
#include <algorithm>
#include <chrono>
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

// What one peer may send over time when others pay for it, as every client pays for what the
// room master relays to it: a burst of up to `burst` at once, refilled at `perSecond` (a bucket
// of tokens per peer). Charging the sender as its messages arrive, before anything is relayed,
// bounds what all senders together can put in front of any one receiver to the sum of their
// bursts, however fast one of them writes. Not locked, like PeerBudget.
struct PeerRate {
    PeerAllowance burst;
    PeerAllowance perSecond;
};

class PeerRateBudget {
  public:
    using Clock = std::chrono::steady_clock;
    explicit PeerRateBudget(PeerRate rate) : rate_(rate) {}

    // Charges one message of `bytes` that `peer` sent at `now`; false, and nothing charged,
    // when its tokens do not cover it. A peer starts with a whole burst.
    bool charge(const std::string& peer, size_t bytes, Clock::time_point now) {
        auto [at, added] = tokens_.try_emplace(peer);
        Tokens& have = at->second;
        if (added) {
            have = {static_cast<double>(rate_.burst.messages),
                    static_cast<double>(rate_.burst.bytes), now};
        }
        const double seconds = std::chrono::duration<double>(now - have.since).count();
        if (seconds > 0) {
            have.messages = std::min<double>(rate_.burst.messages,
                                             have.messages + seconds * rate_.perSecond.messages);
            have.bytes =
                std::min<double>(rate_.burst.bytes, have.bytes + seconds * rate_.perSecond.bytes);
            have.since = now;
        }
        if (have.messages < 1 || have.bytes < static_cast<double>(bytes)) return false;
        have.messages -= 1;
        have.bytes -= static_cast<double>(bytes);
        return true;
    }
    void forget(const std::string& peer) { tokens_.erase(peer); }
    void reset() { tokens_.clear(); }

  private:
    struct Tokens {
        double messages = 0;
        double bytes = 0;
        Clock::time_point since;
    };
    PeerRate rate_;
    std::unordered_map<std::string, Tokens> tokens_;
};

}  // namespace desktop
