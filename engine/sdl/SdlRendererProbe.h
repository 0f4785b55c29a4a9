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

// The same probe in a child process of its own, which starts SDL's video for it and ends with
// it: OpenGL's libraries (a software rasteriser's compiler among them, tens of megabytes) and
// its threads never enter the game's process. Call it before this process starts SDL's video
// (the child must not share a window system connection); a child that fails or takes longer
// than `timeoutMs` answers "not accelerated".
RendererProbe probeAcceleratedRendererApart(int width, int height, int timeoutMs = 5000);

// Whether the machine has a graphics device an accelerated renderer could run on: a render node
// under /dev/dri (or `renderNodes`, for tests). Without one, any OpenGL there is rasterises in
// software, and probing it is not worth its start-up time.
bool hasRenderNode(const char* renderNodes = "/dev/dri");

}  // namespace engine
