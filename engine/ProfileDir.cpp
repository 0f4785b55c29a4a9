/*
 * Picks the profile folder by falling through the command line, the environment and a default,
 * without creating it.
 */
#include "engine/ProfileDir.h"

#include <cstdlib>

namespace engine {

std::filesystem::path defaultProfileDir() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // The test for a leading slash also turns away an empty value.
    if (xdg != nullptr && xdg[0] == '/') return std::filesystem::path(xdg) / "halma-nuvi";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return std::filesystem::path(home) / ".config" / "halma-nuvi";
    }
    return std::filesystem::path(".config") / "halma-nuvi";
}

std::filesystem::path profileDirFromArgs(const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The first usable option wins. A "--profile" with nothing after it, or "--profile=" (10
        // characters) with an empty value, is passed over.
        if (arg == "--profile" && i + 1 < args.size()) return args[i + 1];
        if (arg.rfind("--profile=", 0) == 0 && arg.size() > 10) return arg.substr(10);
    }
    const char* fromEnv = std::getenv("HALMA_PROFILE");
    if (fromEnv != nullptr && fromEnv[0] != '\0') return fromEnv;
    return defaultProfileDir();
}

}  // namespace engine
