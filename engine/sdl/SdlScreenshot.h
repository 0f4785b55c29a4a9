#pragma once
// Screenshots: the running scene drawn once more through the renderer that draws the game (SDL's,
// or the engine's CPU renderer) and saved as a PNG.
#include <cstdint>
#include <string>

namespace engine {

class Director;
class Renderer;
class SdlRenderer;
class SoftwareRenderer;

// Draws the director's running scene and writes it to `path`; false with a reason otherwise.
bool saveScreenshot(SdlRenderer& renderer, Director& director, const std::string& path,
                    std::string& error);
bool saveScreenshot(SoftwareRenderer& renderer, Director& director, const std::string& path,
                    std::string& error);

}  // namespace engine
