#include "engine/sdl/SdlDisplay.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "engine/Log.h"
#include "engine/sdl/SdlRendererProbe.h"
#include "engine/sdl/SdlWindowSurface.h"

namespace engine {

namespace {

// With no display at all (an SSH session, a server) SDL falls back to a video driver that draws
// nowhere, and a game would run where nobody can see it. Such a driver is fine only when the user
// chose it (SDL_VIDEODRIVER). Answers the driver's name when it draws nowhere unasked.
const char* drawsNowhere() {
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

std::unique_ptr<SdlDisplay> SdlDisplay::open(const DisplayConfig& config) {
    std::unique_ptr<SdlDisplay> display(new SdlDisplay());
    if (config.headless) {
        // The software renderer needs no video driver at all.
        display->surface_ = SDL_CreateRGBSurfaceWithFormat(0, config.width, config.height, 32,
                                                           SDL_PIXELFORMAT_RGBA32);
        if (!display->surface_) {
            log("SdlDisplay: no %dx%d surface: %s", config.width, config.height, SDL_GetError());
            return nullptr;
        }
        display->renderer_ = SDL_CreateSoftwareRenderer(display->surface_);
        if (!display->renderer_) {
            log("SdlDisplay: no software renderer: %s", SDL_GetError());
            return nullptr;
        }
        return display;
    }

    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log("SdlDisplay: no video: %s", SDL_GetError());
        return nullptr;
    }
    display->videoInitialised_ = true;
    log("SdlDisplay: video driver %s", SDL_GetCurrentVideoDriver());
    if (const char* driver = drawsNowhere()) {
        log("SdlDisplay: no display to open a window on (SDL fell back to its %s driver)", driver);
        return nullptr;
    }
    const bool onCpu = drawWindowOnCpu(config);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    display->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, config.width, config.height, flags);
    if (!display->window_) {
        log("SdlDisplay: no window: %s", SDL_GetError());
        return nullptr;
    }
    // Below this the game's buttons and text get too small to use; a smaller size asked for at
    // start is the user's choice and stays possible.
    SDL_SetWindowMinimumSize(display->window_, std::min(config.width, MINIMUM_WIDTH),
                             std::min(config.height, MINIMUM_HEIGHT));
    if (onCpu) {
        // The window's surface as the window system's own image (shared memory on X11), not a
        // texture of yet another renderer.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_GetWindowSurface(display->window_)) {
            display->cpuSurface_ = std::make_unique<SdlWindowSurface>(display->window_);
            log("SdlDisplay: drawing with the engine's CPU renderer on the window's surface");
            return display;
        }
        // Some window systems have no such surface: SDL's renderer draws then, slow or not.
        log("SdlDisplay: the window has no surface to draw on (%s); drawing through SDL",
            SDL_GetError());
    }
    display->renderer_ = SDL_CreateRenderer(
        display->window_, -1,
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!display->renderer_) {
        log("SdlDisplay: no accelerated renderer (%s); drawing in software", SDL_GetError());
        display->renderer_ = SDL_CreateRenderer(display->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!display->renderer_) {
        log("SdlDisplay: no renderer: %s", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(display->renderer_, &info) == 0) {
        display->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        log("SdlDisplay: drawing with %s%s", info.name, display->vsync_ ? ", vsync" : "");
    }
    return display;
}

bool SdlDisplay::drawWindowOnCpu(const DisplayConfig& config) {
    switch (config.drawing) {
        case DisplayConfig::Drawing::GPU:
            return false;
        case DisplayConfig::Drawing::CPU:
            return true;
        case DisplayConfig::Drawing::AUTO:
            break;
    }
    const RendererProbe probe = probeAcceleratedRenderer(config.width, config.height);
    if (!probe.accelerated) {
        log("SdlDisplay: no accelerated renderer");
        return true;
    }
    const bool onCpu = probe.cpuMsPerFrame > DisplayConfig::CPU_DRAWING_ABOVE_MS;
    log("SdlDisplay: a frame costs the %s renderer %.2f ms of CPU: %s", probe.name.c_str(),
        probe.cpuMsPerFrame, onCpu ? "no graphics card, drawing on the CPU" : "keeping it");
    return onCpu;
}

SdlDisplay::~SdlDisplay() {
    cpuSurface_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    if (videoInitialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Size SdlDisplay::pixelSize() const {
    int w = 0;
    int h = 0;
    if (renderer_)
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    else if (window_)
        SDL_GetWindowSizeInPixels(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 SdlDisplay::windowToPixels(float x, float y) const {
    if (!window_) return {x, y};
    int pointsW = 0;
    int pointsH = 0;
    SDL_GetWindowSize(window_, &pointsW, &pointsH);
    const Size pixels = pixelSize();
    if (pointsW <= 0 || pointsH <= 0) return {x, y};
    return {x * pixels.width / pointsW, y * pixels.height / pointsH};
}

void SdlDisplay::prepareFrame() {
    if (cpuSurface_) cpuSurface_->prepareFrame();
}

void SdlDisplay::present() {
    if (cpuSurface_) {
        cpuSurface_->present();
        return;
    }
    SDL_RenderPresent(renderer_);
}

void SdlDisplay::noticeEvent(const SDL_Event& event) {
    if (cpuSurface_ && event.type == SDL_WINDOWEVENT &&
        event.window.event == SDL_WINDOWEVENT_EXPOSED)
        cpuSurface_->exposed();
}

bool SdlDisplay::setIcon(const std::string& imageFile) {
    if (!window_) return false;
    SDL_Surface* icon = IMG_Load(imageFile.c_str());
    if (!icon) {
        log("SdlDisplay: no window icon from %s: %s", imageFile.c_str(), IMG_GetError());
        return false;
    }
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
    return true;
}

bool SdlDisplay::isFullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlDisplay::toggleFullscreen() {
    if (!window_) return;
    const bool toFull = !isFullscreen();
    if (SDL_SetWindowFullscreen(window_, toFull ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log("SdlDisplay: cannot %s full screen: %s", toFull ? "enter" : "leave", SDL_GetError());
    }
}

}  // namespace engine
