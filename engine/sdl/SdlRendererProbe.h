#pragma once
// How much CPU SDL's accelerated renderer spends on a frame like the game's, measured at start-up
// on a hidden window: a full-window picture and 300 see-through sprites, finished (a pixel read
// back) and timed by the process's CPU clock, which counts every thread, so an OpenGL that
// rasterises in software on several threads (Mesa's llvmpipe) shows its true cost. With a
// graphics card the cost is a fraction of a millisecond.
#include <string>

namespace engine {

struct RendererProbe {
    bool accelerated = false;  // an accelerated renderer could be made at all
    std::string name;          // what SDL calls it, for the log
    double cpuMsPerFrame = 0;  // process CPU time per probe frame
};

RendererProbe probeAcceleratedRenderer(int width, int height);

}  // namespace engine
