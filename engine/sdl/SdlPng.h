#pragma once
// One picture as a PNG file, through SDL_image.
#include <cstdint>
#include <string>

namespace engine {

// Writes RGBA rows (top first, `stride` bytes apart) as a PNG, making the folder it goes into
// when that is missing; false with a reason otherwise.
bool savePng(const uint8_t* rgba, int width, int height, int stride, const std::string& path,
             std::string& error);

}  // namespace engine
