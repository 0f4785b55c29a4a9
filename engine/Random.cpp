#include "engine/Random.h"

#include <utility>

namespace engine {

namespace {

uint32_t rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

// splitmix32 spreads one seed word over the whole state, so that nearby seeds give unrelated
// streams and the state is never all zero.
uint32_t splitmix(uint32_t& x) {
    uint32_t z = (x += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}

}  // namespace

Random& Random::shared() {
    static Random generator;
    return generator;
}

void Random::seed(uint32_t seed) {
    for (uint32_t& word : state_) word = splitmix(seed);
}

uint32_t Random::next() {
    const uint32_t result = rotl(state_[1] * 5, 7) * 9;
    const uint32_t t = state_[1] << 9;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 11);
    return result;
}

int32_t Random::intInRange(int32_t low, int32_t high) {
    if (low > high) std::swap(low, high);
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(high) - low) + 1;
    if (span > UINT32_MAX) return static_cast<int32_t>(next());  // the whole 32-bit range
    // Rejection keeps every value equally likely: draws from the incomplete last block are
    // thrown away.
    const uint32_t range = static_cast<uint32_t>(span);
    const uint32_t limit = UINT32_MAX - (UINT32_MAX % range + 1) % range;
    uint32_t draw;
    do {
        draw = next();
    } while (draw > limit);
    return static_cast<int32_t>(static_cast<int64_t>(low) + draw % range);
}

float Random::unit() {
    // 24 bits fill a float's mantissa exactly, so the result never rounds up to 1.
    return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f);
}

}  // namespace engine
