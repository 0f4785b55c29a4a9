#include "engine/sdl/SdlScreenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <vector>

#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/SoftwareRenderer.h"
#include "engine/sdl/SdlRenderer.h"

namespace engine {

bool savePng(const uint8_t* rgba, int width, int height, const std::string& path,
             std::string& error) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(rgba), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    const bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!saved) error = IMG_GetError();
    SDL_FreeSurface(surface);
    return saved;
}

// What the screen shows includes the host's toasts and buttons over the scene.
bool saveScreenshot(SoftwareRenderer& renderer, Director& director, const std::string& path,
                    std::string& error) {
    director.draw(renderer);
    const Image& image = renderer.image();
    return savePng(image.pixels().data(), image.width(), image.height(), path, error);
}

bool saveScreenshot(SdlRenderer& renderer, Director& director, const std::string& path,
                    std::string& error) {
    director.draw(renderer);
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
    if (!renderer.readPixels(pixels, width, height)) {
        error = "cannot read the screen";
        return false;
    }
    return savePng(pixels.data(), width, height, path, error);
}

}  // namespace engine
