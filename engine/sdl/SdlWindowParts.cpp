/*
 * Sets up a desktop window step by step and picks how it gets its pixels. The drawing choice comes
 * first, because its probe forks before SDL video is running; then video starts, the window is
 * made, and it gets either its own surface or an SDL renderer. Surface drawing then copies changed
 * boxes of an RGBA picture into that surface. No state is kept here between calls: full screen,
 * for instance, is read back from the window's flags. Failures are logged and reported through the
 * return value where there is one.
 */
#include "engine/sdl/SdlWindowParts.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "engine/Log.h"
#include "engine/sdl/SdlRendererProbe.h"

namespace engine {

namespace {

// The video driver's name when it draws nowhere and the user did not ask for it.
const char* videoDrawsNowhere() {
    // A hint that is set but empty counts as no choice. This needs initialised video, since SDL
    // names no current driver before that.
    const char* chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (chosen != nullptr && *chosen != '\0') return nullptr;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return nullptr;
    for (const char* invisible : {"offscreen", "dummy"}) {
        if (std::strcmp(driver, invisible) == 0) return driver;
    }
    return nullptr;
}

}  // namespace

bool startVideo(std::string& why) {
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        why = std::string("no video: ") + SDL_GetError();
        log("window: %s", why.c_str());
        return false;
    }
    log("window: video driver %s", SDL_GetCurrentVideoDriver());
    if (const char* driver = videoDrawsNowhere()) {
        why = std::string("no display to open a window on (SDL fell back to its ") + driver +
              " driver)";
        log("window: %s", why.c_str());
        // Undoes the successful start above, so a false answer leaves the caller nothing to quit.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    return true;
}

bool drawWindowOnCpu(SdlDrawing drawing, int width, int height) {
    switch (drawing) {
        case SdlDrawing::GPU:
            return false;
        case SdlDrawing::CPU:
            return true;
        case SdlDrawing::AUTO:
            break;
    }
    // The directory look-up is cheap and comes before the probe, which can hold up the start for
    // its whole timeout.
    if (!hasRenderNode()) {
        log("window: no graphics device (no render node in /dev/dri): drawing on the CPU");
        return true;
    }
    const RendererProbe probe = probeAcceleratedRendererApart(width, height);
    // A probe that failed or timed out lands here too, so its zero cost is never compared with the
    // limit.
    if (!probe.accelerated) {
        log("window: no accelerated renderer");
        return true;
    }
    // The comparison is strict: with the limit of 2.0, a cost of 2.4 ms selects the CPU, while 0.3
    // ms or exactly 2.0 ms keeps the renderer.
    const bool onCpu = probe.cpuMsPerFrame > CPU_DRAWING_ABOVE_MS;
    log("window: a frame costs the %s renderer %.2f ms of CPU: %s", probe.name.c_str(),
        probe.cpuMsPerFrame, onCpu ? "no graphics card, drawing on the CPU" : "keeping it");
    return onCpu;
}

SDL_Window* createGameWindow(const char* title, int width, int height, bool fullscreen, int x,
                             int y) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow(title, x, y, width, height, flags);
    if (!window) {
        log("window: no window: %s", SDL_GetError());
        return nullptr;
    }
    // A smaller size asked for at start is the user's choice and stays possible.
    SDL_SetWindowMinimumSize(window, std::min(width, WINDOW_MINIMUM_WIDTH),
                             std::min(height, WINDOW_MINIMUM_HEIGHT));
    return window;
}

bool useWindowSurface(SDL_Window* window) {
    // Must be set before the surface is first requested, because SDL decides then whether to back
    // it with a texture renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_GetWindowSurface(window)) {
        log("window: drawing with the engine's CPU renderer on the window's surface");
        return true;
    }
    // Some window systems have no such surface: SDL's renderer draws then, slow or not.
    log("window: the window has no surface to draw on (%s); drawing through SDL", SDL_GetError());
    return false;
}

SDL_Renderer* createWindowRenderer(SDL_Window* window, bool& vsync) {
    // Set up front so that the failing paths leave the caller a defined value.
    vsync = false;
    SDL_Renderer* renderer = SDL_CreateRenderer(
        window, -1,
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) {
        log("window: no accelerated renderer (%s); drawing in software", SDL_GetError());
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        log("window: no renderer: %s", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        // Reports what the renderer got, not what was asked for: a driver may refuse vsync, and
        // the software fallback does not request it.
        vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        log("window: drawing with %s%s", info.name, vsync ? ", vsync" : "");
    }
    return renderer;
}

void copyRgbaToSurface(SDL_Surface* surface, const uint8_t* rgba, int stride, const SDL_Rect* boxes,
                       int count) {
    // Some surfaces have valid `pixels` only while locked, so the lock spans all the copies.
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    for (int i = 0; i < count; ++i) {
        const SDL_Rect& box = boxes[i];
        // Both start addresses are row offset plus column offset. With a stride of 5120, a box at
        // x 20, y 10 starts at 10 * 5120 + 20 * 4 = 51280 in the source; the target uses its own
        // pitch and pixel size.
        SDL_ConvertPixels(box.w, box.h, SDL_PIXELFORMAT_RGBA32,
                          rgba + static_cast<std::size_t>(box.y) * stride + box.x * 4, stride,
                          surface->format->format,
                          static_cast<uint8_t*>(surface->pixels) + box.y * surface->pitch +
                              box.x * surface->format->BytesPerPixel,
                          surface->pitch);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

bool setWindowIcon(SDL_Window* window, const std::filesystem::path& imageFile) {
    if (!window) return false;
    SDL_Surface* icon = IMG_Load(imageFile.c_str());
    if (!icon) {
        log("window: no window icon from %s: %s", imageFile.c_str(), IMG_GetError());
        return false;
    }
    SDL_SetWindowIcon(window, icon);
    // SDL keeps its own copy of the icon, so the loaded surface can be freed here.
    SDL_FreeSurface(icon);
    return true;
}

// SDL's desktop full screen value includes the plain full screen bit, so this one test covers both
// modes. A null window counts as not full screen.
bool isFullscreen(SDL_Window* window) {
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void toggleFullscreen(SDL_Window* window) {
    if (!window) return;
    const bool toFull = !isFullscreen(window);
    // On failure nothing needs undoing: the next call reads the window's flags again and decides
    // from them.
    if (SDL_SetWindowFullscreen(window, toFull ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log("window: cannot %s full screen: %s", toFull ? "enter" : "leave", SDL_GetError());
    }
}

}  // namespace engine
