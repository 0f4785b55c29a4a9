/*
 * Exercises the settings store, for the most part against real files in a temporary folder: typed
 * setters fill it, flush() writes settings.ini, and a second store opened on the same folder must
 * read the values back. fillSample() and expectSample() are the two ends of that round trip.
 * Damage is made by writing the file directly, and its handling is read from openReport() and the
 * .bad copy. Folders placed at the .tmp or .bad path make writes and renames fail.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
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
    // The unnamed stream is destroyed at the end of this statement, so the contents are in the
    // file before a store opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
}

// A store holding one value of every type, with text that needs escaping.
void fillSample(Settings& store) {
    // Other tests rely on these eight entries: one lists their keys in file order, another
    // searches the file for "end 8". A new entry here needs changes there and in expectSample().
    store.setBool("MUSIC", false);
    store.setBool("EFFECT", true);
    store.setInt("save_current_player", 3);
    // The smallest 32-bit integer, written as a difference because 2147483648 does not fit an int.
    store.setInt("negative", -2147483647 - 1);
    store.setFloat("ratio", 0.1f);
    store.setString("saved_offline_name", "Budi_123");
    // Holds the key separator, the escape character, line breaks, a tab, a two-byte UTF-8
    // character and a trailing space, each of which a line-based file could lose or misread. The
    // space after \xA9 also ends the hex escape, which would otherwise swallow the following e.
    store.setString("tricky", "a=b\\c\nnext\tline\r\xC3\xA9 end ");
    store.setString("key with = and \\ and\nnewline", "");
}

void expectSample(const Settings& store) {
    // The defaults here are the opposite of the stored values, so a lost entry cannot pass as a
    // correct one.
    EXPECT_FALSE(store.getBool("MUSIC", true));
    EXPECT_TRUE(store.getBool("EFFECT", false));
    EXPECT_EQ(store.getInt("save_current_player"), 3);
    EXPECT_EQ(store.getInt("negative"), -2147483647 - 1);
    // Exact equality asks for enough digits in the file to restore the same float.
    EXPECT_EQ(store.getFloat("ratio"), 0.1f);
    EXPECT_EQ(store.getString("saved_offline_name"), "Budi_123");
    EXPECT_EQ(store.getString("tricky"), "a=b\\c\nnext\tline\r\xC3\xA9 end ");
    EXPECT_TRUE(store.has("key with = and \\ and\nnewline"));
    EXPECT_EQ(store.getString("key with = and \\ and\nnewline", "x"), "");
}

TEST(Settings, valuesSurviveARestart) {
    TempDir dir;
    {
        // Lives in its own block, so that the next store can learn the values from the file alone.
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
    // The file used to hold false, so true can only be the default.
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

// The entries of a file this store wrote, one per line, in file order.
std::vector<std::string> entryLines(const std::string& file) {
    std::vector<std::string> lines;
    std::istringstream in(file);
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        // Entries start with a type letter and a space, so this prefix marks the check line. An
        // entry stays on one line because line breaks in it are escaped.
        if (line.rfind("end ", 0) != 0) lines.push_back(line);
    }
    return lines;
}

TEST(Settings, aCutFileKeepsItsCompleteLinesAndReportsACutOne) {
    TempDir dir;
    Settings writer;
    writer.open(dir.path());
    fillSample(writer);
    ASSERT_TRUE(writer.flush());
    const std::string full = readAll(dir.path() / "settings.ini");
    // The sample's keys in the order the file holds them.
    const std::vector<std::string> keys = {"EFFECT",
                                           "MUSIC",
                                           "key with = and \\ and\nnewline",
                                           "negative",
                                           "ratio",
                                           "save_current_player",
                                           "saved_offline_name",
                                           "tricky"};

    // Starts just after the header, since without a whole header the file would not count as a
    // settings file, and stops one byte short of the full text.
    for (size_t length = full.find('\n') + 1; length < full.size(); ++length) {
        SCOPED_TRACE("kept " + std::to_string(length) + " of " + std::to_string(full.size()));
        const std::string cut = full.substr(0, length);
        writeAll(dir.path() / "settings.ini", cut);
        Settings store;
        store.open(dir.path());
        // Every complete line keeps its entry exactly; the cut line, when there is one, parses
        // or is dropped like any line edited by hand.
        const size_t complete =
            std::min<size_t>(entryLines(cut.substr(0, cut.rfind('\n') + 1)).size(), keys.size());
        // A cut inside the third entry leaves two complete lines: those two must be exact, and the
        // third key may or may not be there, so present is at most 3.
        size_t present = 0;
        for (size_t i = 0; i < keys.size(); ++i) {
            if (i < complete) {
                EXPECT_EQ(store.getString(keys[i], "?"), writer.getString(keys[i]));
            }
            if (store.has(keys[i])) ++present;
        }
        EXPECT_LE(present, complete + 1);
        using Kind = Settings::OpenReport::Kind;
        const Kind kind = store.openReport().kind;
        EXPECT_TRUE(kind == Kind::CLEAN || kind == Kind::LINES_DROPPED);
        if (kind == Kind::LINES_DROPPED) {
            EXPECT_EQ(readAll(dir.path() / "settings.ini.bad"), cut);
        }
    }
}

TEST(Settings, aFileEditedByHandKeepsEveryLineThatParses) {
    TempDir dir;
    Settings writer;
    writer.open(dir.path());
    fillSample(writer);
    ASSERT_TRUE(writer.flush());
    const std::string good = readAll(dir.path() / "settings.ini");
    std::string renamed = good;
    renamed.replace(renamed.find("Budi"), 4, "Rina");  // check line no longer matches
    std::string countOff = good;
    // rfind() picks the last match, the check line at the end. Were it absent, replace() would
    // throw and stop the test.
    countOff.replace(countOff.rfind("end 8"), 5, "end 9");
    const std::string header = "# halma-nuvi settings 1\n";

    const struct {
        const char* name;
        std::string contents;
        std::string offlineName;  // saved_offline_name afterwards, "" when absent
        bool music;               // MUSIC afterwards (default true)
        int dropped;              // lines left out
    } cases[] = {
        {"a value changed", renamed, "Rina_123", false, 0},
        {"wrong entry count", countOff, "Budi_123", false, 0},
        {"line added after the check line", good + "b MUSIC=1\n", "Budi_123", true, 0},
        {"a line added by hand", header + "s desktop.internet=0\nb MUSIC=0\n", "", false, 0},
        {"header only", header, "", true, 0},
        {"blank lines", header + "\nb MUSIC=0\n\n", "", false, 0},
        {"a bad line among good ones", header + "b MUSIC=0\nb EFFECT=maybe\nzzz\n", "", false, 2},
        {"an empty file", "", "", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the copy of the case before, so the one compared below was made by this open().
        fs::remove(dir.path() / "settings.ini.bad");
        writeAll(dir.path() / "settings.ini", c.contents);
        Settings store;
        store.open(dir.path());
        EXPECT_EQ(store.getString("saved_offline_name"), c.offlineName);
        // A later line for the same key wins: the appended "b MUSIC=1" overrides the sample's
        // false.
        EXPECT_EQ(store.getBool("MUSIC", true), c.music);
        // Blank lines do not count as dropped; "b EFFECT=maybe" and "zzz" do, which makes 2.
        EXPECT_EQ(store.openReport().droppedLines, c.dropped);
        if (c.dropped == 0) {
            EXPECT_EQ(store.openReport().kind, Settings::OpenReport::Kind::CLEAN);
            EXPECT_FALSE(store.dirty()) << "the player's file stays as they wrote it";
            EXPECT_EQ(readAll(dir.path() / "settings.ini"), c.contents);
            continue;
        }
        // The player's text is kept for them; the lines that parsed are written afresh.
        EXPECT_EQ(store.openReport().kind, Settings::OpenReport::Kind::LINES_DROPPED);
        EXPECT_EQ(readAll(dir.path() / "settings.ini.bad"), c.contents);
        ASSERT_TRUE(store.flush());
        Settings again;
        again.open(dir.path());
        EXPECT_FALSE(again.getBool("MUSIC", true));
        EXPECT_FALSE(again.has("EFFECT"));
        EXPECT_EQ(again.openReport().kind, Settings::OpenReport::Kind::CLEAN);
    }
}

TEST(Settings, whatIsNotASettingsFileIsSetAsideAndTheStoreStartsEmpty) {
    TempDir dir;
    const fs::path file = dir.path() / "settings.ini";
    const struct {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"binary garbage", [&] { writeAll(file, std::string("\x00\xff\x13\n", 4)); }},
        {"another program's file", [&] { writeAll(file, "[section]\nMUSIC=true\n"); }},
        // Opened whole these would hang start-up or fill the memory.
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", file); }},
        {"a folder", [&] { fs::create_directory(file); }},
        {"a file over the size limit",
         [&] {
             // The valid header leaves the size as the reason to turn the file down. resize_file()
             // then extends it with zero bytes to one past the limit.
             writeAll(file, "# halma-nuvi settings 1\n");
             fs::resize_file(file, Settings::MAX_FILE_SIZE + 1);
         }},
        {"a dangling link", [&] { fs::create_symlink(dir.path() / "nowhere", file); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all() because the case before may have left a folder here; a link is removed
        // without touching its target.
        fs::remove_all(dir.path() / "settings.ini.bad");
        c.make();
        LogCapture log;
        Settings store;
        store.open(dir.path());
        EXPECT_FALSE(store.has("MUSIC"));
        EXPECT_EQ(store.openReport().kind, Settings::OpenReport::Kind::SET_ASIDE);
        EXPECT_EQ(store.openReport().aside, dir.path() / "settings.ini.bad");
        // symlink_status() looks at the link itself. Plain exists() follows it and would call the
        // dangling link absent.
        EXPECT_TRUE(fs::exists(fs::symlink_status(dir.path() / "settings.ini.bad")));
        EXPECT_FALSE(fs::exists(fs::symlink_status(file)));

        // The store works normally afterwards and writes a good file again.
        store.setInt("x", 1);
        ASSERT_TRUE(store.flush());
        Settings again;
        again.open(dir.path());
        EXPECT_EQ(again.getInt("x"), 1);
        EXPECT_EQ(again.openReport().kind, Settings::OpenReport::Kind::CLEAN);
        // Frees the name for the next case: mkfifo(), create_symlink() and create_directory() do
        // not replace an existing file.
        fs::remove(file);
    }
}

TEST(Settings, aDamagedFileThatCannotBeMovedIsNeverWrittenOver) {
    TempDir dir;
    writeAll(dir.path() / "settings.ini", "not settings\n");
    // A non-empty folder where the file would be kept aside makes the rename fail, even for root.
    fs::create_directories(dir.path() / "settings.ini.bad" / "blocker");
    Settings store;
    store.open(dir.path());
    EXPECT_EQ(store.openReport().kind, Settings::OpenReport::Kind::LEFT_IN_PLACE);
    int failures = 0;
    store.setWriteFailedListener([&] { ++failures; });
    store.setInt("x", 1);
    // Since the damaged file could not be moved, writing would destroy the one copy of it; the
    // store refuses and tells the listener.
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(readAll(dir.path() / "settings.ini"), "not settings\n");
}

TEST(Settings, failingWritesAreReportedOnceUntilOneSucceeds) {
    TempDir dir;
    Settings store;
    store.open(dir.path());
    int failures = 0;
    store.setWriteFailedListener([&] { ++failures; });
    // A folder at the temporary file's path cannot be opened for writing, and its content keeps a
    // plain remove from clearing it away.
    const fs::path blocker = dir.path() / "settings.ini.tmp" / "blocker";

    fs::create_directories(blocker);
    store.setInt("a", 1);
    EXPECT_FALSE(store.flush());
    EXPECT_FALSE(store.flush());
    store.setInt("a", 2);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(failures, 1) << "a run of failed writes is told once";

    fs::remove_all(dir.path() / "settings.ini.tmp");
    // The pending value 2 is written and the run of failures ends, which arms the listener again.
    EXPECT_TRUE(store.flush());
    fs::create_directories(blocker);
    store.setInt("a", 3);
    // A caller that reports its own failure (a saved game) starts the run silently.
    EXPECT_FALSE(store.flush(Settings::FailureNotice::CALLER));
    // This one would normally be told, but the call above already began the run, so failures stays
    // at 1.
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(failures, 1);

    fs::remove_all(dir.path() / "settings.ini.tmp");
    EXPECT_TRUE(store.flush());
    fs::create_directories(blocker);
    store.setInt("a", 4);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(failures, 2) << "a new run after a good write is told again";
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
    // No setter is called again: the failed flush left the store dirty with both changes.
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
    // The header is good and the entry cut off, as if writing had stopped midway. open() must take
    // its value from settings.ini, and the next flush must replace this file.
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
    // Without a folder there is nothing to write to, and that counts as success; the value stays
    // in memory.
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
    // The setter compares with the stored value: 1 over 1 is no change, and neither is removing an
    // absent key.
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
    // Conversion cuts the fraction off, 2.75 to 2, and does not round.
    EXPECT_EQ(store.getInt("float"), 2);
    EXPECT_EQ(store.getInt("bool"), 1);
    EXPECT_EQ(store.getFloat("int"), 2.0f);
    EXPECT_EQ(store.getInt("number"), 42);
    // Text that is no number falls back to the default, unlike "42" above.
    EXPECT_EQ(store.getInt("word", -1), -1);
    EXPECT_EQ(store.getString("int"), "2");
    EXPECT_EQ(store.getString("bool"), "true");
}

TEST(Settings, folderComesFromTheCommandLineThenTheEnvironment) {
    // Keeps a value set in the tester's own shell from deciding the result.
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
    // A lone --profile with no folder after it is passed over in favour of the default folder.
    for (const auto& c : cases) EXPECT_EQ(Settings::dirFromArgs(c.args), c.expected);
    setenv("HALMA_PROFILE", "/p/env", 1);
    EXPECT_EQ(Settings::dirFromArgs({"halma"}), fs::path("/p/env"));
    // The command line outranks HALMA_PROFILE, which in turn outranks the default folder.
    EXPECT_EQ(Settings::dirFromArgs({"halma", "--profile", "/p/one"}), fs::path("/p/one"));
    // The environment is shared by the whole process, so tests run later would see these values.
    unsetenv("HALMA_PROFILE");
    unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
