#pragma once
// One frame of the game as a PNG file (a screenshot, headless or not): the whole frame drawn
// afresh in RGBA, at the game's surface size, so it shows exactly what the window shows.
#include <filesystem>
#include <string>

#include "desktop/window/FrameSource.h"

namespace desktop {

// False with a reason in `error`: the game could not draw, or the file could not be written.
bool saveFramePng(HalmaNuvi* game, const std::filesystem::path& path, std::string& error);
bool saveFramePng(const FrameSource& frames, int width, int height,
                  const std::filesystem::path& path, std::string& error);

}  // namespace desktop
