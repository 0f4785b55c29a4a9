#pragma once
// Where a window's frames come from: halma_nuvi_render_into's contract (embed/halma_nuvi.h),
// as a function so that the window and the PNG writer can be checked with a made-up frame.
#include <functional>

#include "embed/halma_nuvi.h"

namespace desktop {

using FrameSource =
    std::function<int(uint8_t* pixels, int32_t width, int32_t height, int32_t stride, int format,
                      int keep, HalmaNuviBox* boxes, int32_t maxBoxes, int32_t* boxCount)>;

// The game's frames.
FrameSource gameFrames(HalmaNuvi* game);

}  // namespace desktop
