// The C embedding interface (halma_nuvi.h): argument checks and result codes around the
// embedded game; the thread and re-entry rules are GameSlot's.
#include <cstring>

#include "embed/GameSlot.h"
#include "embed/HostCallbackTable.h"
#include "embed/HostCallbacks.h"
#include "embed/LogLevelSetting.h"
#include "embed/RenderCall.h"
#include "engine/MainThreadQueue.h"
#include "engine/Utf8.h"

using embed::EmbeddedGame;
using embed::fail;

// Puts a C face on the embedded game: plain C arguments come in, and a result code goes out. A
// call that takes a handle first passes it through embed::checkCall, which gives either the game
// or the code to return, then checks its own arguments, and only then reaches the game. Creation
// copies the host's configuration into options and opens the game, which the handle then names
// until it is destroyed. Steps, touches and text go straight to the game, while host callbacks are
// queued on the shared main-thread queue and run when a later frame starts.
static_assert(engine::MainThreadQueue::MAX_TASKS == HALMA_NUVI_MAX_PENDING_CALLBACKS);
// The two limits are kept apart because log callbacks and state-changing ones are counted
// separately. The public header repeats the queue's numbers, so changing one side alone stops the
// build here.
static_assert(engine::MainThreadQueue::MAX_LOG_TASKS == HALMA_NUVI_MAX_PENDING_LOG_CALLBACKS);

extern "C" {

int32_t halma_nuvi_api_version(void) {
    return HALMA_NUVI_API_VERSION;
}

// The pointer leads into the library's own error string, so the host must not free it, and must
// copy the text if it wants to keep it past later calls.
const char* halma_nuvi_last_error(void) {
    return embed::lastError().c_str();
}

// Takes no handle, so the level can be chosen before a game is created.
int halma_nuvi_set_log_level(int32_t level) {
    if (level != HALMA_NUVI_LOG_DEBUG && level != HALMA_NUVI_LOG_INFO) {
        return fail(HALMA_NUVI_ERROR_ARGUMENT, "halma_nuvi_set_log_level",
                    "the level " + std::to_string(level) + " is neither debug (0) nor info (1)");
    }
    embed::chooseLogLevel(level == HALMA_NUVI_LOG_DEBUG ? engine::LogLevel::DEBUG
                                                        : engine::LogLevel::INFO);
    // Without this, halma_nuvi_last_error could still report an older failure after this success.
    embed::clearError();
    return HALMA_NUVI_OK;
}

// Answers with two values only: an engine level other than debug is reported as info.
int32_t halma_nuvi_log_level(void) {
    return engine::logLevel() == engine::LogLevel::DEBUG ? HALMA_NUVI_LOG_DEBUG
                                                         : HALMA_NUVI_LOG_INFO;
}

int halma_nuvi_create(const HalmaNuviConfig* config, HalmaNuvi** game) {
    const char* call = "halma_nuvi_create";
    if (game == nullptr) return fail(HALMA_NUVI_ERROR_ARGUMENT, call, "no place for the handle");
    *game = nullptr;
    // The handle was set to null just above, so a host that ignores the code of a refusal below
    // finds null and not an uninitialised pointer.
    if (config == nullptr) return fail(HALMA_NUVI_ERROR_ARGUMENT, call, "no configuration");
    // Both ends of the range are accepted. The version is looked at before the other fields, and a
    // mismatch answers with the start error, not the argument error.
    if (config->apiVersion < HALMA_NUVI_API_VERSION_MIN ||
        config->apiVersion > HALMA_NUVI_API_VERSION) {
        return fail(HALMA_NUVI_ERROR_START, call,
                    "interface version " + std::to_string(config->apiVersion) +
                        " is not known (this library has " +
                        std::to_string(HALMA_NUVI_API_VERSION) + ")");
    }
    if (config->resourceDir == nullptr || config->profileDir == nullptr) {
        return fail(HALMA_NUVI_ERROR_ARGUMENT, call, "the resource and profile folders are needed");
    }
    if (!EmbeddedGame::validSurface(config->width, config->height)) {
        return fail(HALMA_NUVI_ERROR_ARGUMENT, call,
                    "the surface must be 1 to 16384 pixels each way");
    }
    embed::GameOptions options;
    options.resourceDir = config->resourceDir;
    options.profileDir = config->profileDir;
    options.seed = config->seed;
    options.width = config->width;
    options.height = config->height;
    // A host without callbacks may pass null: this zero-filled table then takes its place, with
    // each entry empty.
    const HalmaNuviHost none{};
    return embed::openGame(call, options,
                           embed::servicesFromHost(config->host ? *config->host : none), game);
}

int halma_nuvi_resize(HalmaNuvi* handle, int32_t width, int32_t height) {
    int code;
    EmbeddedGame* game = embed::checkCall(handle, "halma_nuvi_resize", code);
    if (!game) return code;
    // The same limits as at creation. The render calls compare their buffer with the game's
    // current size, so the host needs a buffer of the new size afterwards.
    if (!EmbeddedGame::validSurface(width, height)) {
        return fail(HALMA_NUVI_ERROR_ARGUMENT, "halma_nuvi_resize",
                    "the surface must be 1 to 16384 pixels each way");
    }
    game->resize(width, height);
    return HALMA_NUVI_OK;
}

int halma_nuvi_step(HalmaNuvi* handle, double dt) {
    int code;
    EmbeddedGame* game = embed::checkCall(handle, "halma_nuvi_step", code);
    if (!game) return code;
    // Written as a negated range so that NaN, which fails both comparisons, is refused too. 0 is
    // refused and exactly 1.0 is accepted.
    if (!(dt > 0.0 && dt <= 1.0)) {
        return fail(HALMA_NUVI_ERROR_ARGUMENT, "halma_nuvi_step",
                    "a step is more than 0 and at most 1 second");
    }
    // The end of the game is a result of its own and not an error, so a host must not treat every
    // code other than OK as a failure.
    return game->step(dt) ? HALMA_NUVI_ENDED : HALMA_NUVI_OK;
}

// embed::renderCall makes all the checks, the handle's included. The buffer must have exactly the
// surface's size, and the stride is in bytes: a surface 100 pixels wide needs at least 400.
int halma_nuvi_render(HalmaNuvi* handle, uint8_t* rgba, int32_t width, int32_t height,
                      int32_t stride) {
    // The whole frame in the renderer's own order: the window's call without its extras.
    return embed::renderCall("halma_nuvi_render", handle, rgba, width, height, stride,
                             HALMA_NUVI_PIXELS_RGBA, /*keep=*/0, nullptr, 0, nullptr);
}

int halma_nuvi_touch(HalmaNuvi* handle, int phase, int64_t id, float x, float y) {
    const char* call = "halma_nuvi_touch";
    int code;
    EmbeddedGame* game = embed::checkCall(handle, call, code);
    if (!game) return code;
    // Must come before the cast below, since phase is a plain int from the host and may match no
    // TouchPhase. The cast also relies on the enumeration having the same numbers as the C phases.
    if ((code = embed::checkTouch(call, phase, x, y)) != HALMA_NUVI_OK) return code;
    game->touch(static_cast<EmbeddedGame::TouchPhase>(phase), id, x, y);
    return HALMA_NUVI_OK;
}

int halma_nuvi_back(HalmaNuvi* handle) {
    int code;
    EmbeddedGame* game = embed::checkCall(handle, "halma_nuvi_back", code);
    if (!game) return code;
    game->back();
    return HALMA_NUVI_OK;
}

int halma_nuvi_text(HalmaNuvi* handle, const char* utf8) {
    const char* call = "halma_nuvi_text";
    int code;
    EmbeddedGame* game = embed::checkCall(handle, call, code);
    if (!game) return code;
    if (utf8 == nullptr) return fail(HALMA_NUVI_ERROR_ARGUMENT, call, "no text");
    const std::string text(utf8);
    if (!engine::utf8::isValid(text)) {
        return fail(HALMA_NUVI_ERROR_ARGUMENT, call, "the text is not UTF-8");
    }
    // NO_FIELD and REFUSED give the same state error, so only the message tells the host which one
    // happened.
    switch (game->text(text)) {
        case EmbeddedGame::Typed::TAKEN:
            return HALMA_NUVI_OK;
        case EmbeddedGame::Typed::NO_FIELD:
            return fail(HALMA_NUVI_ERROR_STATE, call, "no text field has the keyboard");
        case EmbeddedGame::Typed::REFUSED:
            break;
    }
    return fail(HALMA_NUVI_ERROR_STATE, call,
                "the text field took none of the text: it is full or refuses those characters");
}

int halma_nuvi_delete_backward(HalmaNuvi* handle) {
    const char* call = "halma_nuvi_delete_backward";
    int code;
    EmbeddedGame* game = embed::checkCall(handle, call, code);
    if (!game) return code;
    if (!game->deleteBackward()) {
        return fail(HALMA_NUVI_ERROR_STATE, call, "no text field has the keyboard");
    }
    return HALMA_NUVI_OK;
}

int halma_nuvi_background(HalmaNuvi* handle) {
    int code;
    EmbeddedGame* game = embed::checkCall(handle, "halma_nuvi_background", code);
    if (!game) return code;
    game->background();
    return HALMA_NUVI_OK;
}

int halma_nuvi_foreground(HalmaNuvi* handle) {
    int code;
    EmbeddedGame* game = embed::checkCall(handle, "halma_nuvi_foreground", code);
    if (!game) return code;
    game->foreground();
    return HALMA_NUVI_OK;
}

int halma_nuvi_status(const HalmaNuvi* handle, HalmaNuviStatus* status) {
    const char* call = "halma_nuvi_status";
    int code;
    const EmbeddedGame* game = embed::checkCall(handle, call, code, /*fromHost=*/true);
    if (!game) return code;
    if (status == nullptr) return fail(HALMA_NUVI_ERROR_ARGUMENT, call, "no place for the status");
    // Taken once, so that the fields copied below describe the same moment.
    const embed::GameState state = game->state();
    *status = HalmaNuviStatus{};
    status->width = game->width();
    status->height = game->height();
    status->running = state.running;
    status->ended = state.ended;
    status->musicPlaying = state.musicPlaying;
    status->musicPaused = state.musicPaused;
    status->effectsPaused = state.effectsPaused;
    status->keyboardShown = state.keyboardShown;
    status->frames = state.frames;
    status->gameTime = state.gameTime;
    status->dialog = state.dialog;
    // Copies at most one byte less than the array holds. The status was zeroed above, so the last
    // byte stays 0 and a longer name is cut but still terminated.
    std::strncpy(status->screen, state.screen.c_str(), sizeof status->screen - 1);
    return HALMA_NUVI_OK;
}

// OK means that the callback was queued, not that it has run. The name is looked up first, then
// the arguments are converted and compared with the callback's signature, so a mismatch is
// reported here and not in the middle of a frame.
int halma_nuvi_callback(HalmaNuvi* handle, const char* classPath, const char* method,
                        const HalmaNuviValue* args, int32_t argCount) {
    const char* call = "halma_nuvi_callback";
    int code;
    EmbeddedGame* game = embed::checkCall(handle, call, code, /*fromHost=*/true);
    if (!game) return code;
    if (classPath == nullptr || method == nullptr) {
        return fail(HALMA_NUVI_ERROR_ARGUMENT, call, "no class or method");
    }
    const embed::HostCallback* callback = embed::findHostCallback(classPath, method);
    if (callback == nullptr) {
        return fail(HALMA_NUVI_ERROR_ARGUMENT, call,
                    std::string("the game has no callback ") + classPath + "." + method);
    }
    // A null args is fine as long as the count is 0.
    if (argCount < 0 || (argCount > 0 && args == nullptr)) {
        return fail(HALMA_NUVI_ERROR_ARGUMENT, call, "no arguments");
    }
    std::vector<engine::JValue> values;
    for (int32_t i = 0; i < argCount; ++i) {
        const HalmaNuviValue& arg = args[i];
        switch (arg.type) {
            case HALMA_NUVI_BOOLEAN:
                // The comparison yields a real bool, so the value is stored as a boolean and not
                // as an int, which would change the signature built below. An i of 5 becomes true.
                values.emplace_back(arg.i != 0);
                break;
            case HALMA_NUVI_INT:
                values.emplace_back(arg.i);
                break;
            case HALMA_NUVI_STRING:
                if (arg.s == nullptr || !engine::utf8::isValid(arg.s)) {
                    return fail(HALMA_NUVI_ERROR_ARGUMENT, call,
                                "argument " + std::to_string(i) + " is not UTF-8 text");
                }
                // An owned copy, because the callback runs after this call has returned, when the
                // host may have freed its text.
                values.emplace_back(std::string(arg.s));
                break;
            // Floats, which the settings calls accept, end up here too.
            default:
                return fail(HALMA_NUVI_ERROR_ARGUMENT, call,
                            "argument " + std::to_string(i) + " is not a boolean, int or string");
        }
    }
    // One comparison covers the number, order and types of the arguments. A boolean followed by a
    // string, for instance, is (ZLjava/lang/String;)V in JNI form.
    if (engine::jniSignature(values, engine::JType::VOID) != callback->signature) {
        return fail(HALMA_NUVI_ERROR_ARGUMENT, call,
                    std::string(method) + " takes " + callback->signature);
    }
    // Only string contents count towards the size given to the queue: "abc" and 7 make 3 bytes.
    // The sum has to be taken before the values are moved into the task.
    std::size_t bytes = 0;
    for (const engine::JValue& value : values) {
        if (const auto* s = std::get_if<std::string>(&value)) bytes += s->size();
    }
    // The frame's start runs it, as it runs the JNI callbacks a Java host makes.
    auto run = callback->run;
    const bool onlyLogs = callback->kind == engine::MainThreadQueue::Kind::ONLY_LOGS;
    // The task owns its values and its own copy of run, so it needs nothing from this call's
    // stack. False means that the queue did not take it, and the callback will not run.
    if (!engine::runOnGameThread([run, values = std::move(values)] { run(values); }, bytes,
                                 callback->kind)) {
        return fail(HALMA_NUVI_ERROR_STATE, call,
                    onlyLogs ? "too many log lines wait for the next step"
                             : "too many callbacks wait for the next step");
    }
    return HALMA_NUVI_OK;
}

int halma_nuvi_refused_callbacks(const HalmaNuvi* handle, HalmaNuviRefusedCallbacks* refused) {
    const char* call = "halma_nuvi_refused_callbacks";
    int code;
    // The game itself is not needed, only a valid handle: the counts come from the process-wide
    // queue.
    if (!embed::checkCall(handle, call, code, /*fromHost=*/true)) return code;
    if (refused == nullptr) return fail(HALMA_NUVI_ERROR_ARGUMENT, call, "no place for the counts");
    const engine::MainThreadQueue& queue = engine::MainThreadQueue::shared();
    refused->changingState = queue.refused(engine::MainThreadQueue::Kind::CHANGES_STATE);
    refused->onlyLogging = queue.refused(engine::MainThreadQueue::Kind::ONLY_LOGS);
    return HALMA_NUVI_OK;
}

int halma_nuvi_destroy(HalmaNuvi* handle) {
    int code;
    if (!embed::checkCall(handle, "halma_nuvi_destroy", code)) return code;
    // The handle came by value, so the host's own variable keeps the old pointer and must not be
    // used again.
    embed::closeGame(handle);
    return HALMA_NUVI_OK;
}

}  // extern "C"
