#pragma once
// Where a resource name ("sfx/touch.ogg") lies under a content folder. A name is always relative
// to the folder and never leaves it: an absolute name, or one that climbs out with "..", has no
// path, so content names that come from a script or a peer cannot reach other files.
#include <filesystem>
#include <string>

namespace engine {

// The full path of `name` under `root`, or an empty path when the name leaves the root.
std::filesystem::path resourcePath(const std::filesystem::path& root, const std::string& name);

}  // namespace engine
