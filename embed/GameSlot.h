#pragma once
// The one game a process holds, the thread it belongs to and the calling thread's last error:
// the checks every call of the embedding interface makes before it touches the game.
#include <string>

#include "embed/EmbeddedGame.h"
#include "embed/halma_nuvi.h"

struct HalmaNuvi {
    std::unique_ptr<embed::EmbeddedGame> game;
};

namespace embed {

// Sets the calling thread's last error to "CALL: MESSAGE" and answers `code`.
int fail(int code, const char* call, const std::string& message);
void clearError();
const std::string& lastError();

// Starts the game in the slot; HALMA_NUVI_ERROR_STATE while one lives, HALMA_NUVI_ERROR_START
// when it cannot start. The calling thread becomes the game's.
int openGame(const char* call, const GameOptions& options, HostServices services, HalmaNuvi** out);

// The game behind `handle` when the call may go ahead; otherwise nullptr with the error set and
// `code` the result to answer: a handle that is not the live game, another thread, or a call
// from inside a host function.
// `fromHost` lets the call through while a host function runs (queries).
EmbeddedGame* checkCall(const HalmaNuvi* handle, const char* call, int& code,
                        bool fromHost = false);

// A touch's phase and position as every touch call checks them: HALMA_NUVI_OK, or the failure
// with the error set.
int checkTouch(const char* call, int phase, float x, float y);

// Ends the game and empties the slot (after checkCall passed).
void closeGame(HalmaNuvi* handle);

}  // namespace embed
