#pragma once
// The shared random generator: one seedable stream for every draw the game makes (the computer
// player's choice, the game theme, the room-name number). The same seed gives the same draws on
// every machine, which is what tests rely on.
#include <cstdint>

namespace engine {

class Random {
  public:
    explicit Random(uint32_t seed = 5489u) { this->seed(seed); }

    // The process-wide generator.
    static Random& shared();

    void seed(uint32_t seed);
    // An integer uniform in [low, high], both ends included; the bounds may come in either order.
    int32_t intInRange(int32_t low, int32_t high);
    // A float uniform in [0, 1).
    float unit();
    // The next raw 32 bits.
    uint32_t next();

  private:
    // xoshiro128** state: small, fast and with a fixed output on every platform.
    uint32_t state_[4] = {};
};

}  // namespace engine
