#pragma once
// Frames shown and the process's CPU time (all threads, in % of one core) over the last few
// seconds of real time, logged for a player who asked to see them. Used by every loop that shows
// frames in a window.
#include <chrono>
#include <ctime>

namespace engine {

class RateReport {
  public:
    // Logs every `seconds` of real time; 0 or less: never.
    explicit RateReport(double seconds);
    // One frame reached the screen.
    void frameShown();

  private:
    void restart(std::chrono::steady_clock::time_point now);

    double every_;
    std::chrono::steady_clock::time_point start_;
    std::clock_t cpuStart_ = 0;
    int frames_ = 0;
};

}  // namespace engine
