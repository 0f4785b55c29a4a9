#include "engine/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

namespace {

LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

// Lines come from any thread (calls into the host are made from the host's threads too); one
// line at a time reaches the sink. Recursive: a sink may log.
std::recursive_mutex& sinkMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

std::atomic<int> currentLevel{static_cast<int>(LogLevel::DEBUG)};

void logLine(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    char small[512];
    int needed = std::vsnprintf(small, sizeof small, format, args);
    std::string line;
    if (needed < 0) {
        line = format;  // a broken format still leaves a trace of what was meant
    } else if (static_cast<size_t>(needed) < sizeof small) {
        line.assign(small, static_cast<size_t>(needed));
    } else {
        std::vector<char> big(static_cast<size_t>(needed) + 1);
        std::vsnprintf(big.data(), big.size(), format, copy);
        line.assign(big.data(), static_cast<size_t>(needed));
    }
    va_end(copy);

    std::lock_guard<std::recursive_mutex> lock(sinkMutex());
    LogSink& sink = currentSink();
    if (sink) {
        sink(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    logLine(format, args);
    va_end(args);
}

void logDebug(const char* format, ...) {
    if (currentLevel.load(std::memory_order_relaxed) > static_cast<int>(LogLevel::DEBUG)) return;
    va_list args;
    va_start(args, format);
    logLine(format, args);
    va_end(args);
}

void setLogLevel(LogLevel level) {
    currentLevel.store(static_cast<int>(level));
}

LogLevel logLevel() {
    return static_cast<LogLevel>(currentLevel.load());
}

bool parseLogLevel(const std::string& text, LogLevel& level) {
    if (text == "debug") {
        level = LogLevel::DEBUG;
    } else if (text == "info") {
        level = LogLevel::INFO;
    } else {
        return false;
    }
    return true;
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::recursive_mutex> lock(sinkMutex());
    return std::exchange(currentSink(), std::move(sink));
}

}  // namespace engine
