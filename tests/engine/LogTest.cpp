/*
 * Checks that formatted log lines reach the installed sink whole, and go to stderr when there is
 * none.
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
    // Setting a sink returns the one it replaces. The swap must happen before the test returns,
    // since the lambda refers to the local vector.
    engine::LogSink mine = engine::setLogSink(previous);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "msg_code: 12");
    EXPECT_EQ(lines[1], "playerName: Budi_123");
    EXPECT_EQ(lines[2], longText + "|5");
    EXPECT_TRUE(static_cast<bool>(mine));
}

TEST(Log, goesToStderrWithoutASink) {
    // An empty sink selects stderr, where a newline is added; a sink gets the line without one.
    engine::setLogSink({});
    testing::internal::CaptureStderr();
    engine::log("DC: %d", 3);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "DC: 3\n");
}

}  // namespace
