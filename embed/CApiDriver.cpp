// The driver's calls of the embedding interface (halma_nuvi.h): what the screen shows, input in
// design units, the board as text, the stand-in player and the close button. The queries change
// nothing, so a host may make them from inside its own callbacks too.
#include "embed/GameSlot.h"
#include "embed/ScreenQueries.h"
#include "embed/TextAnswer.h"

using embed::EmbeddedGame;
using embed::fail;

namespace {

// A query's checks: the live game on its thread, also from inside a host function.
bool mayQuery(const HalmaNuvi* handle, const char* call, int& code) {
    // Narrows the game pointer to a yes or no for queries that read the screen and not the game
    // object. On false, code holds the result to return.
    return embed::checkCall(handle, call, code, /*fromHost=*/true) != nullptr;
}

int noName(const char* call) {
    return fail(HALMA_NUVI_ERROR_ARGUMENT, call, "no node name");
}

int noBuffer(const char* call) {
    return fail(HALMA_NUVI_ERROR_ARGUMENT, call, "no buffer for a text of size > 0");
}

}  // namespace

extern "C" {

// The return value carries both the answer, 1 or 0, and the error codes, so a host must not take
// every nonzero result for a yes.
int halma_nuvi_has_node(const HalmaNuvi* game, const char* name) {
    const char* call = "halma_nuvi_has_node";
    int code;
    if (!mayQuery(game, call, code)) return code;
    if (name == nullptr) return noName(call);
    return embed::screenHasNode(name) ? 1 : 0;
}

int halma_nuvi_label_text(const HalmaNuvi* game, const char* name, char* text, size_t size,
                          size_t* length) {
    const char* call = "halma_nuvi_label_text";
    int code;
    if (!mayQuery(game, call, code)) return code;
    if (name == nullptr) return noName(call);
    if (!embed::textBufferValid(text, size)) return noBuffer(call);
    const std::optional<std::string> shown = embed::screenLabelText(name);
    // 0 means that no such label is shown, and leaves the buffer and length untouched. A label
    // that is shown but empty still answers 1.
    if (!shown) return 0;
    embed::answerText(*shown, text, size, length);
    return 1;
}

int halma_nuvi_input_ready(const HalmaNuvi* game) {
    int code;
    if (!mayQuery(game, "halma_nuvi_input_ready", code)) return code;
    return embed::inputReady() ? 1 : 0;
}

// Takes no finger id, unlike halma_nuvi_touch. It changes the game, so it is checked without
// fromHost, unlike the queries around it.
int halma_nuvi_touch_design(HalmaNuvi* handle, int phase, float x, float y) {
    const char* call = "halma_nuvi_touch_design";
    int code;
    EmbeddedGame* game = embed::checkCall(handle, call, code);
    if (!game) return code;
    // Must come before the cast, which would accept any number as a phase.
    if ((code = embed::checkTouch(call, phase, x, y)) != HALMA_NUVI_OK) return code;
    game->touchDesign(static_cast<EmbeddedGame::TouchPhase>(phase), x, y);
    return HALMA_NUVI_OK;
}

int halma_nuvi_visible_area(const HalmaNuvi* handle, HalmaNuviArea* area) {
    const char* call = "halma_nuvi_visible_area";
    int code;
    const EmbeddedGame* game = embed::checkCall(handle, call, code, /*fromHost=*/true);
    if (!game) return code;
    if (area == nullptr) return fail(HALMA_NUVI_ERROR_ARGUMENT, call, "no place for the area");
    // Read once, so that scale, offset and sizes belong to the same surface. The braces below fill
    // the struct by position and must follow the order of its fields.
    const EmbeddedGame::VisibleArea shown = game->visibleArea();
    *area = HalmaNuviArea{shown.width, shown.height,     shown.scale,      shown.x,
                          shown.y,     shown.pixelWidth, shown.pixelHeight};
    return HALMA_NUVI_OK;
}

int halma_nuvi_board_report(const HalmaNuvi* game, char* text, size_t size, size_t* length) {
    const char* call = "halma_nuvi_board_report";
    int code;
    if (!mayQuery(game, call, code)) return code;
    if (!embed::textBufferValid(text, size)) return noBuffer(call);
    const std::optional<std::string> report = embed::boardReport();
    // A missing board is an error here, where a missing label is an ordinary 0, so on OK the text
    // is always a report.
    if (!report) return fail(HALMA_NUVI_ERROR_STATE, call, "the screen shows no board");
    embed::answerText(*report, text, size, length);
    return HALMA_NUVI_OK;
}

int halma_nuvi_set_autoplay(HalmaNuvi* handle, int on) {
    const char* call = "halma_nuvi_set_autoplay";
    int code;
    EmbeddedGame* game = embed::checkCall(handle, call, code);
    if (!game) return code;
    // Other numbers are refused and not taken as on, so a stray 2 changes nothing.
    if (on != 0 && on != 1) {
        return fail(HALMA_NUVI_ERROR_ARGUMENT, call, "on is 1 or 0, not " + std::to_string(on));
    }
    // Repeating the current setting has no effect: Autoplay keeps its pilot, with any move it has
    // begun.
    game->autoplay().setOn(on == 1);
    return HALMA_NUVI_OK;
}

int halma_nuvi_close(HalmaNuvi* handle) {
    int code;
    EmbeddedGame* game = embed::checkCall(handle, "halma_nuvi_close", code);
    if (!game) return code;
    // Reads the opposite way to halma_nuvi_step: there true from the game means ended, here false
    // does.
    return game->closeRequested() ? HALMA_NUVI_OK : HALMA_NUVI_ENDED;
}

}  // extern "C"
