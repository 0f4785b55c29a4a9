#pragma once
// Files of the game's resources (pictures, skeletons, fonts, sounds) under one resource root.
// The game names its files relative to the root ("sfx/touch.ogg"); a name that would leave the
// root (an absolute path or one climbing out with "..") finds nothing.
#include <filesystem>
#include <string>

namespace engine {

class FileUtils {
  public:
    // The folder every resource name is relative to (the build's resource folder by default,
    // chosen by the host at start-up).
    static void setResourceRoot(const std::filesystem::path& root);
    static const std::filesystem::path& resourceRoot();

    // The full path of a resource name, or an empty path when the name leaves the root.
    static std::filesystem::path fullPath(const std::string& name);
    // True when the name is a regular file under the root.
    static bool isFileExist(const std::string& name);
    // Reads a whole file under the root; false (and a log line) when it cannot.
    static bool readFile(const std::string& name, std::string& contents);
};

}  // namespace engine
