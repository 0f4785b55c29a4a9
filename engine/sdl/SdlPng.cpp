/*
 * Wraps the caller's pixels in a temporary SDL surface and has SDL_image write it out.
 */
#include "engine/sdl/SdlPng.h"

#include <SDL.h>
#include <SDL_image.h>

namespace engine {

bool savePng(const uint8_t* rgba, int width, int height, int stride, const std::string& path,
             std::string& error) {
    // The surface borrows the pixels without copying, so freeing it leaves the caller's buffer
    // alone.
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
