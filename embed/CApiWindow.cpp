// The window's calls of the embedding interface (halma_nuvi.h): the host's notices over the
// game, the host's settings and frames in the window's pixel order. Until each is built it
// answers HALMA_NUVI_ERROR_STATE with the reason.
#include "embed/GameSlot.h"

using embed::EmbeddedGame;
using embed::fail;

namespace {

int notYet(const void* handle, const char* call) {
    int code;
    if (!embed::checkCall(static_cast<const HalmaNuvi*>(handle), call, code)) return code;
    return fail(HALMA_NUVI_ERROR_STATE, call, "not available in this build");
}

}  // namespace

extern "C" {

int halma_nuvi_set_overlay(HalmaNuvi* game, const HalmaNuviOverlayItem*, int32_t,
                           HalmaNuviOverlayTouched, void*) {
    return notYet(game, "halma_nuvi_set_overlay");
}

int halma_nuvi_setting_get(const HalmaNuvi* game, const char*, int, HalmaNuviValue*, char*, size_t,
                           size_t*) {
    return notYet(game, "halma_nuvi_setting_get");
}

int halma_nuvi_setting_set(HalmaNuvi* game, const char*, const HalmaNuviValue*) {
    return notYet(game, "halma_nuvi_setting_set");
}

int halma_nuvi_next_notice(HalmaNuvi* game, char*, size_t, size_t*) {
    return notYet(game, "halma_nuvi_next_notice");
}

int halma_nuvi_render_into(HalmaNuvi* game, uint8_t*, int32_t, int32_t, int32_t, int, int,
                           HalmaNuviBox*, int32_t, int32_t*) {
    return notYet(game, "halma_nuvi_render_into");
}

}  // extern "C"
