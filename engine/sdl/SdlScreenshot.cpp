/*
 * Draws the director's scene again and saves the pixels as a PNG. The CPU renderer lends its own
 * image, while the SDL renderer's output is first read back into a buffer.
 */
#include "engine/sdl/SdlScreenshot.h"

#include <SDL.h>

#include <vector>

#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/SoftwareRenderer.h"
#include "engine/sdl/SdlPng.h"
#include "engine/sdl/SdlRenderer.h"

namespace engine {

// What the screen shows includes the host's toasts and buttons over the scene.
bool saveScreenshot(SoftwareRenderer& renderer, Director& director, const std::string& path,
                    std::string& error) {
    director.draw(renderer);
    const Image& image = renderer.image();
    return savePng(image.pixels().data(), image.width(), image.height(), image.width() * 4, path,
                   error);
}

bool saveScreenshot(SdlRenderer& renderer, Director& director, const std::string& path,
                    std::string& error) {
    director.draw(renderer);
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
    // This must follow the draw with no present in between, since the output is read before it is
    // presented. Rows come back tightly packed, hence the stride of width * 4 below.
    if (!renderer.readPixels(pixels, width, height)) {
        error = "cannot read the screen";
        return false;
    }
    return savePng(pixels.data(), width, height, width * 4, path, error);
}

}  // namespace engine
