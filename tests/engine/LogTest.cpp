/*
 * Checks where log lines go and which of them pass. An installed sink receives the formatted
 * lines, and an empty one leaves them to stderr. Sink and level are shared by the whole process,
 * so the tests that capture lines put back the sink that setLogSink returned before their locals
 * go. The level holds back logDebug alone.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"

namespace {

TEST(Log, formatsIntoTheSinkAndRestoresThePrevious) {
    std::vector<std::string> lines;
    engine::LogSink previous =
        engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    engine::log("msg_code: %d", 12);
    engine::log("playerName: %s", "Budi_123");
    const std::string longText(2000, 'x');  // longer than the formatter's first buffer
    engine::log("%s|%d", longText.c_str(), 5);
    // Taken out before the first ASSERT: a failed one returns at once and would leave a sink
    // writing into a dead vector.
    engine::LogSink mine = engine::setLogSink(previous);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "msg_code: 12");
    EXPECT_EQ(lines[1], "playerName: Budi_123");
    EXPECT_EQ(lines[2], longText + "|5");
    EXPECT_TRUE(static_cast<bool>(mine));
}

TEST(Log, goesToStderrWithoutASink) {
    engine::setLogSink({});
    testing::internal::CaptureStderr();
    engine::log("DC: %d", 3);
    // The newline is added on the way to stderr; a sink gets the line without it.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "DC: 3\n");
}

TEST(Log, debugLinesPassOnlyAtTheDebugLevelAndTheRestAlways) {
    std::vector<std::string> lines;
    engine::LogSink previous =
        engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    const engine::LogLevel before = engine::logLevel();
    engine::setLogLevel(engine::LogLevel::INFO);
    engine::logDebug("listen room state");
    engine::log("move %d: seat %d", 1, 0);
    engine::setLogLevel(engine::LogLevel::DEBUG);
    engine::logDebug("idxPawn: %d | %d", 3, 4);
    engine::setLogLevel(before);
    engine::setLogSink(previous);
    EXPECT_EQ(lines, (std::vector<std::string>{"move 1: seat 0", "idxPawn: 3 | 4"}));

    engine::LogLevel level = engine::LogLevel::INFO;
    EXPECT_TRUE(engine::parseLogLevel("debug", level));
    EXPECT_EQ(level, engine::LogLevel::DEBUG);
    EXPECT_TRUE(engine::parseLogLevel("info", level));
    EXPECT_EQ(level, engine::LogLevel::INFO);
    // Names must match exactly: capitals or a trailing space are refused.
    for (const char* bad : {"", "DEBUG", "verbose", "info "})
        EXPECT_FALSE(engine::parseLogLevel(bad, level)) << bad;
}

}  // namespace
