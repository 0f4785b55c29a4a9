#pragma once
// The engine's stored key/value settings.
//
// Values live in memory; setters mark the store dirty and flush() writes the whole store to one
// file atomically (temporary file, fsync, rename), so a crash or a failed write leaves the
// previous file complete. The frame loop flushes a dirty store once at the end of each frame and
// at exit, so every key written during one frame (a saved game, say) reaches the disk together.
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

class Settings {
public:
    // The process-wide store. Before open() it is an empty in-memory store that never writes.
    static Settings& shared();

    // Reads the store from DIR/settings.ini (DIR is created when missing). A missing file starts
    // empty; a truncated or corrupt one starts empty, is renamed aside with a ".bad" suffix and
    // logged. Never fails hard.
    void open(const std::filesystem::path& dir);
    // The folder used when no --profile is given: $XDG_CONFIG_HOME/halma-nuvi or ~/.config/halma-nuvi.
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
};

}  // namespace engine
