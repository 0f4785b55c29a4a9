#pragma once
// The floor every frame benchmark is measured against: one copy of a 1366 x 768 RGBA
// framebuffer, every pixel touched once. Each benchmark measures it again just before its own
// frames (the machine is shared and its speed drifts) and reports, beside its frame time:
//   copy_us  the copy's time (median of 31),
//   x_copy   the frame's time in copies.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

namespace benchsupport {

inline double framebufferCopySeconds() {
    constexpr std::size_t BYTES = 1366u * 768u * 4u;
    std::vector<uint8_t> from(BYTES, 7), to(BYTES, 0);
    std::vector<double> times;
    for (int i = 0; i < 32; ++i) {
        const auto start = std::chrono::steady_clock::now();
        std::memcpy(to.data(), from.data(), BYTES);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        const auto end = std::chrono::steady_clock::now();
        if (i > 0) times.push_back(std::chrono::duration<double>(end - start).count());
        from[i] = static_cast<uint8_t>(i);
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

// Times the frames of a benchmark's loop against the copy: call start() right before the loop
// and finish(state) right after it.
class AgainstCopy {
  public:
    void start() {
        copySeconds_ = framebufferCopySeconds();
        start_ = std::chrono::steady_clock::now();
    }
    void finish(benchmark::State& state) const {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        const double perFrame = state.iterations() > 0 ? seconds / state.iterations() : 0.0;
        state.counters["copy_us"] = copySeconds_ * 1e6;
        state.counters["x_copy"] = copySeconds_ > 0 ? perFrame / copySeconds_ : 0.0;
    }

  private:
    double copySeconds_ = 0.0;
    std::chrono::steady_clock::time_point start_;
};

// The copy itself, as a line of its own in every frame benchmark's table.
inline void BM_FramebufferCopy(benchmark::State& state) {
    constexpr std::size_t BYTES = 1366u * 768u * 4u;
    std::vector<uint8_t> from(BYTES, 7), to(BYTES, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), BYTES);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * BYTES);
}

}  // namespace benchsupport
