#pragma once
// The level of the game's log: the host's choice (halma_nuvi_set_log_level) when it made one,
// else the profile's "desktop.log_level" ("debug" or "info"), read when a game starts, else
// INFO. Process-wide, as the log is.
#include "engine/Log.h"

namespace engine {
class Settings;
}

namespace embed {

constexpr const char* LOG_LEVEL_KEY = "desktop.log_level";

// The host's choice, from now on and for the games it creates later.
void chooseLogLevel(engine::LogLevel level);
// At a game's start: the profile's level, unless the host chose one. A value that is neither
// "debug" nor "info" keeps INFO and is logged.
void applyLogLevelSetting(const engine::Settings& settings);

}  // namespace embed
