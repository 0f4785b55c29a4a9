/*
 * Builds a small tree in a temporary folder, makes part of it the resource root and checks which
 * names resolve to files inside that root and can be read.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ServiceTestSupport.h"
#include "engine/FileUtils.h"

namespace {

using engine::FileUtils;

TEST(FileUtils, findsAndReadsFilesUnderTheRootOnly) {
    enginetest::TempDir dir;
    std::filesystem::create_directories(dir.path() / "res" / "sfx" / "voices_id");
    std::ofstream(dir.path() / "res" / "sfx" / "voices_id" / "touch.ogg") << "OggS";
    std::ofstream(dir.path() / "outside.txt") << "secret";
    // The root is shared by the process, so it is saved here and put back at the end.
    const auto previous = FileUtils::resourceRoot();
    // Kept in a named string because the table below stores only the pointer from c_str().
    const std::string absoluteOutside = (dir.path() / "outside.txt").string();
    FileUtils::setResourceRoot(dir.path() / "res");

    const struct {
        const char* name;
        bool exists;
    } cases[] = {
        {"sfx/voices_id/touch.ogg", true},
        {"sfx/./voices_id/../voices_id/touch.ogg", true},
        {"sfx/touch.ogg", false},
        {"sfx/voices_id", false},  // a folder is not a file
        {"", false},
        {"../outside.txt", false},
        {"sfx/../../outside.txt", false},
        {absoluteOutside.c_str(), false},
    };
    // A ".." is accepted as long as the resulting path stays under the root; names that climb out
    // and absolute paths count as missing.
    for (const auto& c : cases) EXPECT_EQ(FileUtils::isFileExist(c.name), c.exists) << c.name;

    std::string contents;
    EXPECT_TRUE(FileUtils::readFile("sfx/voices_id/touch.ogg", contents));
    EXPECT_EQ(contents, "OggS");
    enginetest::LogCapture log;
    EXPECT_FALSE(FileUtils::readFile("../outside.txt", contents));
    EXPECT_EQ(contents, "OggS");  // untouched on failure
    EXPECT_TRUE(log.contains("no file ../outside.txt"));
    FileUtils::setResourceRoot(previous);
}

}  // namespace
