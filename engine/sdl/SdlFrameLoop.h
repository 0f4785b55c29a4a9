#pragma once
// The desktop frame loop. With a window: events are handled, frames run on real time at the
// director's frame interval (vsync paces them; without vsync, or when presenting came back at
// once, the loop sleeps out the rest of the interval, never spinning), and while the director's
// animation is stopped the loop only waits for events.
// Headless: no events, and every frame advances a virtual clock by exactly the frame interval,
// as fast as the machine allows, or paced to the wall clock (setPaced) when the game talks to
// other processes whose time runs for real.
#include <cstdint>
#include <functional>

namespace engine {

class Director;
class SdlDisplay;
class SdlInput;

class SdlFrameLoop {
  public:
    // `input` may be null for headless runs.
    SdlFrameLoop(SdlDisplay& display, SdlInput* input, Director& director);

    // Called at the start of every frame with the game time the frame will advance; answering
    // false ends the loop before that frame runs.
    using FrameCallback = std::function<bool(double dt)>;
    // Runs until the director ends, the window is closed or the callback ends it. Answers true
    // when the window was closed by the user.
    bool run(const FrameCallback& beforeFrame);

    uint64_t framesRun() const { return frames_; }
    // Logs the frame rate and the process's CPU use (all threads, in % of one core) every
    // `seconds` of real time while a window runs; 0 turns it off.
    void setRateReport(double seconds) { reportEvery_ = seconds; }
    // Headless frames keep their exact interval but wait until it has passed on the wall clock.
    void setPaced(bool paced) { pace_ = paced ? 1.0 : 0.0; }
    // The same at `speed` game seconds to a wall-clock second (0: not paced), so that several
    // processes playing together can all run faster than real time and stay in step.
    void setPace(double speed) { pace_ = speed > 0.0 ? speed : 0.0; }

    // The longest step a slow frame may take, so a stall does not jump the game far ahead.
    static constexpr double MAX_STEP = 0.25;

  private:
    bool runHeadless(const FrameCallback& beforeFrame);
    bool runWindowed(const FrameCallback& beforeFrame);

    SdlDisplay& display_;
    SdlInput* input_;
    Director& director_;
    uint64_t frames_ = 0;
    double reportEvery_ = 0;
    double pace_ = 0.0;
};

}  // namespace engine
