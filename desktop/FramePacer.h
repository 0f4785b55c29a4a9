#pragma once
// How much game time each frame of halma advances, and how long the loop rests between frames.
//
// A window runs on the wall clock: a frame advances by the real time since the last one (at
// most MAX_STEP, so a stall does not jump the game far ahead), and a frame that was shown in less
// than half the frame interval (no vsync holding it) rests until the next frame is due instead
// of drawing the same picture again at once. Headless frames advance a virtual clock by exactly
// the frame interval, as fast as the machine allows, or at `speed` game seconds to a wall-clock
// second when paced, so that several processes playing together stay in step; slow frames are
// then made up, measured from the start, so the clocks do not drift apart.
#include <chrono>

namespace desktop {

class FramePacer {
  public:
    static constexpr double FRAME_INTERVAL = 1.0 / 60.0;
    static constexpr double MAX_STEP = 0.25;

    // `window`: the wall clock; else the virtual clock, paced when speed > 0.
    FramePacer(bool window, double speed);

    // The game time of the frame about to run (0 < dt <= MAX_STEP).
    double frameStarts();
    // The frame ran and, when `shown`, reached the window; rests as the clock asks.
    void frameEnds(bool shown);

  private:
    using Clock = std::chrono::steady_clock;

    bool window_;
    double speed_;
    Clock::time_point start_ = Clock::now();
    Clock::time_point frameStart_ = start_;
    Clock::time_point nextFrame_ = start_;  // when a window's next frame is due
    double gameTime_ = 0.0;
};

}  // namespace desktop
