#pragma once
// The engine's stored key/value settings.
//
// Values live in memory; setters mark the store dirty and flush() writes the whole store to one
// file atomically (temporary file, fsync, rename), so a crash or a failed write leaves the
// previous file complete. The frame loop flushes a dirty store once at the end of each frame and
// at exit, so every key written during one frame (a saved game, say) reaches the disk together.
//
// The file is also the player's: the README invites editing its desktop keys by hand. A file
// whose check line no longer matches is read line by line, keeping every line that parses; only a
// file that is not this store's at all (no header, not a regular file, larger than MAX_FILE_SIZE,
// unreadable) is renamed aside. What open() had to do is kept in openReport() so that the host can
// tell the player once.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class Settings {
  public:
    // The process-wide store. Before open() it is an empty in-memory store that never writes.
    static Settings& shared();

    // What open() found in the folder.
    struct OpenReport {
        enum class Kind {
            CLEAN,          // no file yet, or a file read whole (edited by hand or not)
            LINES_DROPPED,  // some lines did not parse: the rest is kept, the file renamed aside
            SET_ASIDE,      // not this store's file: renamed aside, the store starts empty
            LEFT_IN_PLACE,  // could not be read nor renamed: the store starts empty and keeps
                            // off the disk so as not to replace it
        };
        Kind kind = Kind::CLEAN;
        std::filesystem::path aside;  // where the file went (SET_ASIDE, LINES_DROPPED)
        int droppedLines = 0;
    };

    // Reads the store from DIR/settings.ini (DIR is created when missing); see the top of this
    // file for damaged files. Never fails hard, never blocks on a special file.
    void open(const std::filesystem::path& dir);
    const OpenReport& openReport() const { return openReport_; }
    // A settings file is a few kilobytes; anything larger is not one.
    static constexpr std::uintmax_t MAX_FILE_SIZE = 1024 * 1024;
    // The folder used when no --profile is given: engine::defaultProfileDir().
    static std::filesystem::path defaultDir();

    bool getBool(const std::string& key, bool defaultValue = false) const;
    int32_t getInt(const std::string& key, int32_t defaultValue = 0) const;
    float getFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string getString(const std::string& key, const std::string& defaultValue = "") const;
    bool has(const std::string& key) const;

    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int32_t value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);
    void remove(const std::string& key);

    bool dirty() const;
    // Who tells the player about a failed write: the store's listener, or the caller of flush()
    // itself (a saved game shows its own message).
    enum class FailureNotice { LISTENER, CALLER };
    // Writes the store if it is dirty and has a folder; returns false (and logs, and stays dirty)
    // when the write failed. The previous file is then untouched.
    bool flush(FailureNotice notice = FailureNotice::LISTENER);
    // Called when writes start failing: at the first failed write after open() or after a
    // successful write, so that a full disk retried every few seconds is reported once. A failure
    // whose caller reports it itself starts the run without calling the listener.
    void setWriteFailedListener(std::function<void()> listener);
    // Drops every value, the folder, the open report and the listener (tests).
    void reset();

    // The folder the store reads and writes; empty before open().
    const std::filesystem::path& dir() const { return dir_; }
    // The folder chosen by the command line: engine::profileDirFromArgs().
    static std::filesystem::path dirFromArgs(const std::vector<std::string>& args);

    // The file format, exposed so that tests can build damaged files. One "type key=value" line
    // per entry (b, i, f or s) with \\, \n, \r, \t and \= escaped, between a header line and an
    // end line carrying the entry count and a CRC-32 of everything before it.
    static std::string encode(const Settings& store);
    static constexpr const char* FILE_NAME = "settings.ini";

  private:
    using Value = std::variant<bool, int32_t, float, std::string>;
    enum class Decoded { WHOLE, SOME_LINES_DROPPED, NOT_SETTINGS };
    // Parses a file: WHOLE when its check line matches or, failing that, every line parses;
    // otherwise the lines that parse. `dropped` gets the numbers (from 1) of the lines left out.
    static Decoded decode(std::string_view text, std::map<std::string, Value>& values,
                          std::vector<int>& dropped);
    // True when the file ends with the check line this store writes and it matches.
    static bool checkLineMatches(std::string_view text);
    // One "type key=value" line.
    static bool parseEntry(std::string_view line, std::string& key, Value& value);
    void set(const std::string& key, Value value);
    void setAside(const std::filesystem::path& file, const char* why);

    std::map<std::string, Value> values_;
    std::filesystem::path dir_;
    bool dirty_ = false;
    // A damaged file that could be neither read nor moved is never written over.
    bool keepOffDisk_ = false;
    bool writesFailing_ = false;
    std::function<void()> writeFailed_;
    OpenReport openReport_;
};

}  // namespace engine
