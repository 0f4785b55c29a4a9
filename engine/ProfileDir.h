#pragma once
// Where a player's settings and saved game live. The game's settings store and a host that
// embeds the game choose the folder with these, so that both pick the same one from the same
// command line and environment. They hold no state and read only the environment.
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// $XDG_CONFIG_HOME/halma-nuvi when that is an absolute path, else $HOME/.config/halma-nuvi,
// else .config/halma-nuvi in the working folder.
std::filesystem::path defaultProfileDir();

// The folder chosen by the command line: "--profile DIR" or "--profile=DIR", else the
// HALMA_PROFILE environment setting, else defaultProfileDir(). So tests and several instances
// on one machine each keep their own store.
std::filesystem::path profileDirFromArgs(const std::vector<std::string>& args);

}  // namespace engine
