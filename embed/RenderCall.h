#pragma once
// The checks and the copy behind both frame calls of the interface (halma_nuvi_render and
// halma_nuvi_render_into), with `call` naming the one the host made in its errors.
#include "embed/halma_nuvi.h"

namespace embed {

int renderCall(const char* call, HalmaNuvi* handle, uint8_t* pixels, int32_t width, int32_t height,
               int32_t stride, int format, int keep, HalmaNuviBox* boxes, int32_t maxBoxes,
               int32_t* boxCount);

}  // namespace embed
