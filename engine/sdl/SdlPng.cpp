#include "engine/sdl/SdlPng.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

namespace engine {

bool savePng(const uint8_t* rgba, int width, int height, int stride, const std::string& path,
             std::string& error) {
    // A picture into a folder that is not there yet (a build's contact-sheets/, a script's
    // shots/) makes the folder, as a person saving a picture would expect.
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code made;
    if (!folder.empty()) std::filesystem::create_directories(folder, made);
    if (made) {
        error = "cannot make the folder " + folder.string() + ": " + made.message();
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(rgba), width, height, 32, stride, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    const bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!saved) error = IMG_GetError();
    SDL_FreeSurface(surface);
    return saved;
}

}  // namespace engine
