#pragma once
// Small helpers shared by the engine's tests: a private temporary folder and a captured log.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace enginetest {

// A fresh folder under the system's temporary directory, removed with everything in it.
class TempDir {
  public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "halma-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Collects log lines while alive; puts the previous sink back afterwards.
class LogCapture {
  public:
    LogCapture() {
        previous_ = engine::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { engine::setLogSink(previous_); }
    bool contains(const std::string& part) const {
        for (const std::string& line : lines) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }
    std::vector<std::string> lines;

  private:
    engine::LogSink previous_;
};

}  // namespace enginetest
