/*
 * Resolves resource names against one root folder shared by the whole process. Checking and
 * reading both go through fullPath, so a name it refuses with an empty path counts as missing.
 */
#include "engine/FileUtils.h"

#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "engine/ResourcePath.h"

namespace engine {

namespace {

std::filesystem::path& root() {
    static std::filesystem::path path = ".";
    return path;
}

}  // namespace

void FileUtils::setResourceRoot(const std::filesystem::path& path) {
    root() = path;
}

const std::filesystem::path& FileUtils::resourceRoot() {
    return root();
}

std::filesystem::path FileUtils::fullPath(const std::string& name) {
    return resourcePath(root(), name);
}

bool FileUtils::isFileExist(const std::string& name) {
    const std::filesystem::path path = fullPath(name);
    if (path.empty()) return false;
    // With an error code the query answers false instead of throwing when the path cannot be
    // examined.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

bool FileUtils::readFile(const std::string& name, std::string& contents) {
    const std::filesystem::path path = fullPath(name);
    if (path.empty() || !isFileExist(name)) {
        log("FileUtils: no file %s", name.c_str());
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // Catches a file that failed to open. An empty file passes and gives an empty string; on
    // failure contents stays untouched.
    if (!in.good() && !in.eof()) {
        log("FileUtils: cannot read %s", name.c_str());
        return false;
    }
    contents = buffer.str();
    return true;
}

}  // namespace engine
