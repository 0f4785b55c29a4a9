/*
 * Sets the engine's log level from the host or from the profile; one flag decides whether the
 * profile is read.
 */
#include "embed/LogLevelSetting.h"

#include <atomic>
#include <string>

#include "engine/Settings.h"

namespace embed {

namespace {

// Never cleared, so the host's choice outlasts each game; atomic because any thread may choose.
std::atomic<bool> hostChose{false};

}  // namespace

void chooseLogLevel(engine::LogLevel level) {
    hostChose = true;
    engine::setLogLevel(level);
}

void applyLogLevelSetting(const engine::Settings& settings) {
    if (hostChose) return;
    const std::string text = settings.getString(LOG_LEVEL_KEY, "info");
    engine::LogLevel level = engine::LogLevel::INFO;
    const bool known = engine::parseLogLevel(text, level);
    engine::setLogLevel(level);
    if (!known)
        engine::log("log: %s=%s is neither debug nor info: info", LOG_LEVEL_KEY, text.c_str());
}

}  // namespace embed
