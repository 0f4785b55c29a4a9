#pragma once
// What the player is told about the stored settings' file: that a write did not reach the disk,
// and what start-up had to do with a damaged file. The details (paths, line numbers) are in the
// log; the notice says what it means for the player. A host shows them (a toast) as it gets them
// from the game (halma_nuvi_next_notice).
#include <string>

#include "engine/Settings.h"

namespace embed {

inline constexpr const char* TOAST_SETTINGS_NOT_SAVED = "Could not save the settings";

// The notice for what open() found; "" when there is nothing to tell.
std::string settingsFileNotice(const engine::Settings::OpenReport& report);

}  // namespace embed
