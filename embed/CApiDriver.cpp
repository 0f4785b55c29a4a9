// The driver's calls of the embedding interface (halma_nuvi.h): what the screen shows, input in
// design units, the board as text, the stand-in player and the close button. Until each is
// built it answers HALMA_NUVI_ERROR_STATE with the reason.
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

int halma_nuvi_has_node(const HalmaNuvi* game, const char*) {
    return notYet(game, "halma_nuvi_has_node");
}

int halma_nuvi_label_text(const HalmaNuvi* game, const char*, char*, size_t, size_t*) {
    return notYet(game, "halma_nuvi_label_text");
}

int halma_nuvi_input_ready(const HalmaNuvi* game) {
    return notYet(game, "halma_nuvi_input_ready");
}

int halma_nuvi_touch_design(HalmaNuvi* game, int, float, float) {
    return notYet(game, "halma_nuvi_touch_design");
}

int halma_nuvi_visible_area(const HalmaNuvi* game, HalmaNuviArea*) {
    return notYet(game, "halma_nuvi_visible_area");
}

int halma_nuvi_board_report(const HalmaNuvi* game, char*, size_t, size_t*) {
    return notYet(game, "halma_nuvi_board_report");
}

int halma_nuvi_set_autoplay(HalmaNuvi* game, int) {
    return notYet(game, "halma_nuvi_set_autoplay");
}

int halma_nuvi_close(HalmaNuvi* game) {
    return notYet(game, "halma_nuvi_close");
}

}  // extern "C"
