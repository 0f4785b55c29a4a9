#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ServiceTestSupport.h"
#include "engine/Settings.h"

namespace {

namespace fs = std::filesystem;
using engine::Settings;
using enginetest::LogCapture;
using enginetest::TempDir;

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeAll(const fs::path& path, const std::string& contents) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
}

// A store holding one value of every type, with text that needs escaping.
void fillSample(Settings& store) {
    store.setBool("MUSIC", false);
    store.setBool("EFFECT", true);
    store.setInt("save_current_player", 3);
    store.setInt("negative", -2147483647 - 1);
    store.setFloat("ratio", 0.1f);
    store.setString("saved_offline_name", "Budi_123");
    store.setString("tricky", "a=b\\c\nnext\tline\r\xC3\xA9 end ");
    store.setString("key with = and \\ and\nnewline", "");
}

void expectSample(const Settings& store) {
    EXPECT_FALSE(store.getBool("MUSIC", true));
    EXPECT_TRUE(store.getBool("EFFECT", false));
    EXPECT_EQ(store.getInt("save_current_player"), 3);
    EXPECT_EQ(store.getInt("negative"), -2147483647 - 1);
    EXPECT_EQ(store.getFloat("ratio"), 0.1f);
    EXPECT_EQ(store.getString("saved_offline_name"), "Budi_123");
    EXPECT_EQ(store.getString("tricky"), "a=b\\c\nnext\tline\r\xC3\xA9 end ");
    EXPECT_TRUE(store.has("key with = and \\ and\nnewline"));
    EXPECT_EQ(store.getString("key with = and \\ and\nnewline", "x"), "");
}

TEST(Settings, valuesSurviveARestart) {
    TempDir dir;
    {
        Settings store;
        store.open(dir.path() / "profile");  // created when missing
        fillSample(store);
        EXPECT_TRUE(store.dirty());
        ASSERT_TRUE(store.flush());
        EXPECT_FALSE(store.dirty());
    }
    Settings reopened;
    reopened.open(dir.path() / "profile");
    expectSample(reopened);
    EXPECT_FALSE(reopened.dirty());
    EXPECT_FALSE(fs::exists(dir.path() / "profile" / "settings.ini.tmp"));

    // A removal is written too.
    reopened.remove("MUSIC");
    ASSERT_TRUE(reopened.flush());
    Settings third;
    third.open(dir.path() / "profile");
    EXPECT_FALSE(third.has("MUSIC"));
    EXPECT_TRUE(third.getBool("MUSIC", true));
}

TEST(Settings, missingFileStartsEmptyWithALogLine) {
    TempDir dir;
    LogCapture log;
    Settings store;
    store.open(dir.path());
    EXPECT_FALSE(store.has("MUSIC"));
    EXPECT_TRUE(store.getBool("MUSIC", true));
    EXPECT_EQ(store.getInt("missing", 7), 7);
    EXPECT_TRUE(log.contains("starting empty"));
    EXPECT_FALSE(fs::exists(dir.path() / "settings.ini.bad"));
}

TEST(Settings, everyTruncationIsDetected) {
    TempDir dir;
    Settings writer;
    writer.open(dir.path());
    fillSample(writer);
    ASSERT_TRUE(writer.flush());
    const std::string full = readAll(dir.path() / "settings.ini");

    for (size_t length = 0; length < full.size(); ++length) {
        SCOPED_TRACE("kept " + std::to_string(length) + " of " + std::to_string(full.size()));
        writeAll(dir.path() / "settings.ini", full.substr(0, length));
        LogCapture log;
        Settings store;
        store.open(dir.path());
        EXPECT_FALSE(store.has("MUSIC"));
        EXPECT_FALSE(store.has("tricky"));
        EXPECT_TRUE(log.contains("damaged"));
        EXPECT_EQ(readAll(dir.path() / "settings.ini.bad"), full.substr(0, length));
        EXPECT_FALSE(fs::exists(dir.path() / "settings.ini"));
    }
}

TEST(Settings, corruptFilesStartEmptyAndAreKeptAside) {
    TempDir dir;
    Settings writer;
    writer.open(dir.path());
    fillSample(writer);
    ASSERT_TRUE(writer.flush());
    const std::string good = readAll(dir.path() / "settings.ini");
    std::string flipped = good;
    flipped[flipped.find("Budi")] = 'X';  // checksum no longer matches
    std::string countOff = good;
    countOff.replace(countOff.rfind("end 8"), 5, "end 9");

    const struct {
        const char* name;
        std::string contents;
    } cases[] = {
        {"one byte changed", flipped},
        {"wrong entry count", countOff},
        {"line after the end marker", good + "b MUSIC=1\n"},
        {"binary garbage", std::string("\x00\xff\x13\n", 4)},
        {"another program's file", "[section]\nMUSIC=true\n"},
        {"header only", "# halma-nuvi settings 1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(dir.path() / "settings.ini", c.contents);
        LogCapture log;
        Settings store;
        store.open(dir.path());
        EXPECT_FALSE(store.has("MUSIC"));
        EXPECT_TRUE(log.contains("damaged"));
        EXPECT_EQ(readAll(dir.path() / "settings.ini.bad"), c.contents);

        // The store works normally afterwards and writes a good file again.
        store.setInt("x", 1);
        ASSERT_TRUE(store.flush());
        Settings again;
        again.open(dir.path());
        EXPECT_EQ(again.getInt("x"), 1);
    }
}

TEST(Settings, failedWriteKeepsThePreviousFileComplete) {
    TempDir dir;
    Settings store;
    store.open(dir.path());
    fillSample(store);
    ASSERT_TRUE(store.flush());

    // A directory where the temporary file must go makes the write fail even for root.
    fs::create_directory(dir.path() / "settings.ini.tmp");
    fs::create_directory(dir.path() / "settings.ini.tmp" / "blocker");
    store.setString("saved_offline_name", "Changed_999");
    store.setInt("save_current_player", 5);
    LogCapture log;
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(store.dirty());
    EXPECT_TRUE(log.contains("could not write"));

    Settings reader;
    reader.open(dir.path());
    expectSample(reader);

    // Once the obstacle is gone the pending values reach the disk.
    fs::remove_all(dir.path() / "settings.ini.tmp");
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(store.dirty());
    Settings after;
    after.open(dir.path());
    EXPECT_EQ(after.getString("saved_offline_name"), "Changed_999");
    EXPECT_EQ(after.getInt("save_current_player"), 5);
}

TEST(Settings, staleTemporaryFromACrashIsIgnoredAndReplaced) {
    TempDir dir;
    Settings store;
    store.open(dir.path());
    store.setInt("a", 1);
    ASSERT_TRUE(store.flush());
    writeAll(dir.path() / "settings.ini.tmp", "# halma-nuvi settings 1\ni a=");

    Settings reopened;
    reopened.open(dir.path());
    EXPECT_EQ(reopened.getInt("a"), 1);
    reopened.setInt("a", 2);
    ASSERT_TRUE(reopened.flush());
    EXPECT_FALSE(fs::exists(dir.path() / "settings.ini.tmp"));
    Settings last;
    last.open(dir.path());
    EXPECT_EQ(last.getInt("a"), 2);
}

TEST(Settings, storeWithoutFolderNeverWrites) {
    Settings store;
    store.setBool("MUSIC", false);
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(store.getBool("MUSIC", true));
    store.reset();
    EXPECT_FALSE(store.has("MUSIC"));
    EXPECT_FALSE(store.dirty());
}

TEST(Settings, settingTheSameValueLeavesTheStoreClean) {
    Settings store;
    store.setInt("a", 1);
    TempDir dir;
    store.open(dir.path());
    store.setInt("a", 1);
    ASSERT_TRUE(store.flush());
    store.setInt("a", 1);
    EXPECT_FALSE(store.dirty());
    store.remove("absent");
    EXPECT_FALSE(store.dirty());
}

TEST(Settings, gettersReadAcrossTypes) {
    Settings store;
    store.setInt("int", 2);
    store.setFloat("float", 2.75f);
    store.setBool("bool", true);
    store.setString("number", "42");
    store.setString("word", "hello");
    EXPECT_TRUE(store.getBool("int"));
    EXPECT_EQ(store.getInt("float"), 2);
    EXPECT_EQ(store.getInt("bool"), 1);
    EXPECT_EQ(store.getFloat("int"), 2.0f);
    EXPECT_EQ(store.getInt("number"), 42);
    EXPECT_EQ(store.getInt("word", -1), -1);
    EXPECT_EQ(store.getString("int"), "2");
    EXPECT_EQ(store.getString("bool"), "true");
}

TEST(Settings, folderComesFromTheCommandLineThenTheEnvironment) {
    unsetenv("HALMA_PROFILE");
    setenv("XDG_CONFIG_HOME", "/tmp/xdg", 1);
    EXPECT_EQ(Settings::defaultDir(), fs::path("/tmp/xdg/halma-nuvi"));
    const struct {
        std::vector<std::string> args;
        fs::path expected;
    } cases[] = {
        {{"halma", "--profile", "/p/one"}, "/p/one"},
        {{"halma", "--profile=/p/two"}, "/p/two"},
        {{"halma", "--profile"}, "/tmp/xdg/halma-nuvi"},
        {{"halma"}, "/tmp/xdg/halma-nuvi"},
    };
    for (const auto& c : cases) EXPECT_EQ(Settings::dirFromArgs(c.args), c.expected);
    setenv("HALMA_PROFILE", "/p/env", 1);
    EXPECT_EQ(Settings::dirFromArgs({"halma"}), fs::path("/p/env"));
    EXPECT_EQ(Settings::dirFromArgs({"halma", "--profile", "/p/one"}), fs::path("/p/one"));
    unsetenv("HALMA_PROFILE");
    unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
