#include "desktop/FramePacer.h"

#include <algorithm>
#include <thread>

namespace desktop {

namespace {

// A step of no time is no frame: the window's first frame, or two frames within the clock's
// resolution, still advance the game a little.
constexpr double MIN_STEP = 0.001;

double secondsBetween(std::chrono::steady_clock::time_point from,
                      std::chrono::steady_clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

void rest(double seconds) {
    if (seconds > 0.001) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace

FramePacer::FramePacer(bool window, double speed) : window_(window), speed_(speed) {}

double FramePacer::frameStarts() {
    if (!window_) return FRAME_INTERVAL;
    const Clock::time_point now = Clock::now();
    const double dt = std::clamp(secondsBetween(frameStart_, now), MIN_STEP, MAX_STEP);
    frameStart_ = now;
    return dt;
}

void FramePacer::frameEnds(bool shown) {
    const Clock::time_point now = Clock::now();
    if (window_) {
        const double spent = secondsBetween(frameStart_, now);
        if (!shown || spent < FRAME_INTERVAL / 2) rest(FRAME_INTERVAL - spent);
        return;
    }
    gameTime_ += FRAME_INTERVAL;
    if (speed_ > 0.0) rest(gameTime_ / speed_ - secondsBetween(start_, now));
}

}  // namespace desktop
