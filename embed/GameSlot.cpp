#include "embed/GameSlot.h"

#include <cmath>
#include <mutex>
#include <thread>

#include "embed/HostCallbacks.h"

namespace embed {

namespace {

thread_local std::string threadError;

// The live game and its thread. Read by any thread (a wrong-thread call must be told so without
// touching the game), written only by create and destroy on the game's thread.
std::mutex slotMutex;
HalmaNuvi* liveGame = nullptr;
std::thread::id gameThread;
// Held from the first check of a create to its end, so that two creates on two threads cannot
// both start a game.
bool starting = false;

}  // namespace

int fail(int code, const char* call, const std::string& message) {
    threadError = std::string(call) + ": " + message;
    return code;
}

void clearError() {
    threadError.clear();
}

const std::string& lastError() {
    return threadError;
}

int openGame(const char* call, const GameOptions& options, HostServices services, HalmaNuvi** out) {
    if (HostCallbackScope::active()) {
        return fail(HALMA_NUVI_ERROR_STATE, call, "called from inside a host function");
    }
    {
        std::lock_guard lock(slotMutex);
        if (liveGame != nullptr || starting) {
            return fail(HALMA_NUVI_ERROR_STATE, call, "a game already runs in this process");
        }
        starting = true;
    }
    std::string error;
    auto game = EmbeddedGame::start(options, std::move(services), error);
    std::lock_guard lock(slotMutex);
    starting = false;
    if (!game) return fail(HALMA_NUVI_ERROR_START, call, error);
    auto* handle = new HalmaNuvi{std::move(game)};
    liveGame = handle;
    gameThread = std::this_thread::get_id();
    *out = handle;
    clearError();
    return HALMA_NUVI_OK;
}

EmbeddedGame* checkCall(const HalmaNuvi* handle, const char* call, int& code, bool fromHost) {
    {
        std::lock_guard lock(slotMutex);
        if (handle == nullptr || handle != liveGame) {
            code = fail(HALMA_NUVI_ERROR_ARGUMENT, call, "not the live game");
            return nullptr;
        }
        if (std::this_thread::get_id() != gameThread) {
            code = fail(HALMA_NUVI_ERROR_THREAD, call,
                        "called from another thread than the one that created the game");
            return nullptr;
        }
    }
    if (!fromHost && HostCallbackScope::active()) {
        code = fail(HALMA_NUVI_ERROR_STATE, call, "called from inside a host function");
        return nullptr;
    }
    clearError();
    code = HALMA_NUVI_OK;
    return handle->game.get();
}

void closeGame(HalmaNuvi* handle) {
    // The game ends first, on its thread, while the slot still names it: a wrong-thread call in
    // the meantime is refused as before.
    handle->game.reset();
    {
        std::lock_guard lock(slotMutex);
        liveGame = nullptr;
    }
    delete handle;
}

int checkTouch(const char* call, int phase, float x, float y) {
    if (phase < HALMA_NUVI_TOUCH_BEGAN || phase > HALMA_NUVI_TOUCH_CANCELLED) {
        return fail(HALMA_NUVI_ERROR_ARGUMENT, call, "unknown phase " + std::to_string(phase));
    }
    if (!std::isfinite(x) || !std::isfinite(y)) {
        return fail(HALMA_NUVI_ERROR_ARGUMENT, call, "the position is not a number");
    }
    return HALMA_NUVI_OK;
}

}  // namespace embed
