#pragma once
// The engine's stored key/value settings.
//
// Values live in memory; setters mark the store dirty and flush() writes the whole store to one
// file atomically (temporary file, fsync, rename), so a crash or a failed write leaves the
// previous file complete. The frame loop flushes a dirty store once at the end of each frame and
// at exit, so every key written during one frame (a saved game, say) reaches the disk together.
#include <cstdint>
#include <filesystem>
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

    // Reads the store from DIR/settings.ini (DIR is created when missing). A missing file starts
    // empty; a truncated or corrupt one starts empty, is renamed aside with a ".bad" suffix and
    // logged. Never fails hard.
    void open(const std::filesystem::path& dir);
    // The folder used when no --profile is given: $XDG_CONFIG_HOME/halma-nuvi or
    // ~/.config/halma-nuvi.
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
    // Writes the store if it is dirty and has a folder; returns false (and logs, and stays dirty)
    // when the write failed. The previous file is then untouched.
    bool flush();
    // Drops every value and the folder (tests).
    void reset();

    // The folder the store reads and writes; empty before open().
    const std::filesystem::path& dir() const { return dir_; }
    // The folder chosen by the command line: "--profile DIR" or "--profile=DIR", else the
    // HALMA_PROFILE environment setting, else defaultDir(). So tests and several instances on one
    // machine each keep their own store.
    static std::filesystem::path dirFromArgs(const std::vector<std::string>& args);

    // The file format, exposed so that tests can build damaged files. One "type key=value" line
    // per entry (b, i, f or s) with \\, \n, \r, \t and \= escaped, between a header line and an
    // end line carrying the entry count and a CRC-32 of everything before it.
    static std::string encode(const Settings& store);
    static constexpr const char* FILE_NAME = "settings.ini";

  private:
    using Value = std::variant<bool, int32_t, float, std::string>;
    // Parses a whole file; false when it is truncated or corrupt (values then untouched).
    static bool decode(std::string_view text, std::map<std::string, Value>& values);
    void set(const std::string& key, Value value);

    std::map<std::string, Value> values_;
    std::filesystem::path dir_;
    bool dirty_ = false;
};

}  // namespace engine
