// The log's level as a game takes it at start: the profile's setting, unless the host chose.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "embed/LogLevelSetting.h"
#include "engine/Settings.h"

namespace {

TEST(LogLevelSettingTest, TheProfileChoosesUntilTheHostDoesAndThenTheHostHolds) {
    std::vector<std::string> lines;
    const engine::LogSink previous =
        engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    struct Case {
        const char* stored;  // nullptr: nothing stored
        engine::LogLevel level;
    };
    for (const Case& c :
         {Case{nullptr, engine::LogLevel::INFO}, Case{"debug", engine::LogLevel::DEBUG},
          Case{"info", engine::LogLevel::INFO}, Case{"verbose", engine::LogLevel::INFO}}) {
        engine::Settings settings;
        if (c.stored) settings.setString(embed::LOG_LEVEL_KEY, c.stored);
        engine::setLogLevel(engine::LogLevel::DEBUG == c.level ? engine::LogLevel::INFO
                                                               : engine::LogLevel::DEBUG);
        embed::applyLogLevelSetting(settings);
        EXPECT_EQ(engine::logLevel(), c.level) << (c.stored ? c.stored : "none");
    }
    // A value that means nothing is said once, and the game keeps to info.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "log: desktop.log_level=verbose is neither debug nor info: info"}));

    embed::chooseLogLevel(engine::LogLevel::DEBUG);
    engine::Settings info;
    info.setString(embed::LOG_LEVEL_KEY, "info");
    embed::applyLogLevelSetting(info);
    EXPECT_EQ(engine::logLevel(), engine::LogLevel::DEBUG);
    engine::setLogSink(previous);
}

}  // namespace
