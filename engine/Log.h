#pragma once
// The engine's debug log: printf-style lines to stderr, or to a sink a test installs. Any thread
// may log; lines reach the sink one at a time.
#include <functional>
#include <string>

namespace engine {

// Formats one line and hands it to the current sink (stderr unless replaced). No trailing newline
// is needed; one is added when the line goes to stderr.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces the sink; an empty function restores stderr. Returns the previous sink.
using LogSink = std::function<void(const std::string& line)>;
LogSink setLogSink(LogSink sink);

}  // namespace engine
