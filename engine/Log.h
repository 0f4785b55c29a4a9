#pragma once
// The engine's debug log: printf-style lines to stderr, or to a sink a test installs. Any thread
// may log; lines reach the sink one at a time.
//
// Two levels: log() says what happens (screens, rooms, moves, players, errors); logDebug() is
// for the lines a running screen writes every tick or every message (polls, waits, each
// message received), which only someone chasing a fault wants. Below the current level a line
// is not even formatted. Every line is kept until a host chooses the level (the game's hosts
// keep INFO unless asked for DEBUG).
#include <functional>
#include <string>

namespace engine {

// Formats one line and hands it to the current sink (stderr unless replaced). No trailing newline
// is needed; one is added when the line goes to stderr.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same at the debug level.
void logDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));

enum class LogLevel : int {
    DEBUG = 0,  // every line
    INFO = 1,   // what happens: the lines of log(), not those of logDebug()
};
void setLogLevel(LogLevel level);
LogLevel logLevel();
// "debug" or "info" (as a setting or a flag spells them); false for anything else.
bool parseLogLevel(const std::string& text, LogLevel& level);

// Replaces the sink; an empty function restores stderr. Returns the previous sink.
using LogSink = std::function<void(const std::string& line)>;
LogSink setLogSink(LogSink sink);

}  // namespace engine
