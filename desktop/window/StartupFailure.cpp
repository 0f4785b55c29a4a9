#include "desktop/window/StartupFailure.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <iostream>

#include "engine/Log.h"

namespace desktop {

namespace {

// The drivers that draw nowhere: a box there would wait for a click nobody can make.
bool displayChosenAway() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver == nullptr) return false;
    return std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;
}

}  // namespace

void sayStartupFailure(const std::string& text, bool windowed) {
    std::cerr << "halma: " << text << "\n";
    if (!windowed || displayChosenAway()) return;
    // Shown without a window of the game's: SDL opens its own connection to the display, and
    // fails at once where there is none.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Halma Nuvi", text.c_str(), nullptr) != 0)
        engine::logDebug("halma: no message box either: %s", SDL_GetError());
}

}  // namespace desktop
