/*
 * Counts frames and, once the interval has passed, logs averages over the real elapsed time, then
 * starts the next span from the same clock reading.
 */
#include "engine/RateReport.h"

#include "engine/Log.h"

namespace engine {

RateReport::RateReport(double seconds) : every_(seconds) {
    restart(std::chrono::steady_clock::now());
}

void RateReport::frameShown() {
    ++frames_;
    const auto now = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(now - start_).count();
    if (every_ <= 0 || seconds < every_) return;
    const double cpu = static_cast<double>(std::clock() - cpuStart_) / CLOCKS_PER_SEC;
    // 120 frames and 3 CPU seconds in 2 s log 60.0 fps and 150 %.
    log("frames: %.1f fps, CPU %.0f %% of one core", frames_ / seconds, 100.0 * cpu / seconds);
    restart(now);
}

void RateReport::restart(std::chrono::steady_clock::time_point now) {
    start_ = now;
    cpuStart_ = std::clock();
    frames_ = 0;
}

}  // namespace engine
