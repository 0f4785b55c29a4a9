/*
 * Joins a name to the root after normalising it, so that "a/../../b" becomes "../b" and is refused
 * by its first component.
 */
#include "engine/ResourcePath.h"

namespace engine {

std::filesystem::path resourcePath(const std::filesystem::path& root, const std::string& name) {
    if (name.empty()) return {};
    const std::filesystem::path relative = std::filesystem::path(name).lexically_normal();
    if (relative.is_absolute() || relative.has_root_name()) return {};
    auto first = relative.begin();
    if (first != relative.end() && *first == "..") return {};
    return root / relative;
}

}  // namespace engine
