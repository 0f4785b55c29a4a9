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
        if (shown && spent >= FRAME_INTERVAL / 2) {
            nextFrame_ = now;  // held by vsync: the display sets the pace
            return;
        }
        // Frames keep to a schedule, so that a rest that overslept is taken from the next one
        // and the window shows its 60 frames a second; a frame late by more than an interval
        // starts the schedule again.
        const auto interval = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(FRAME_INTERVAL));
        nextFrame_ += interval;
        if (nextFrame_ + interval < now) nextFrame_ = frameStart_ + interval;
        std::this_thread::sleep_until(nextFrame_);
        return;
    }
    gameTime_ += FRAME_INTERVAL;
    if (speed_ > 0.0) rest(gameTime_ / speed_ - secondsBetween(start_, now));
}

}  // namespace desktop
