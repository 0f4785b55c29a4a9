#pragma once
// Screenshots: the running scene drawn once more through the SDL renderer and saved as a PNG.
#include <cstdint>
#include <string>

namespace engine {

class Director;
class SdlRenderer;

// Draws the director's running scene and writes it to `path`; false with a reason otherwise.
bool saveScreenshot(SdlRenderer& renderer, Director& director, const std::string& path,
                    std::string& error);

// Writes RGBA rows (top first) as a PNG; false with a reason otherwise.
bool savePng(const uint8_t* rgba, int width, int height, const std::string& path,
             std::string& error);

}  // namespace engine
