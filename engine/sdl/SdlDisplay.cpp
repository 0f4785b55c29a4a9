/*
 * Sets up one of three drawing targets and hides the choice from the frame loop: an offscreen
 * surface with a software renderer, a window drawn through an SDL renderer, or a window drawn by
 * the CPU. open() picks the target once, and the other methods tell which one is in use from which
 * members are non-null. The frame loop calls prepareFrame() before a frame and present() after it.
 */
#include "engine/sdl/SdlDisplay.h"

#include "engine/Log.h"
#include "engine/sdl/SdlWindowSurface.h"

namespace engine {

std::unique_ptr<SdlDisplay> SdlDisplay::open(const DisplayConfig& config) {
    // Owned from the start, so an early return below runs the destructor, which releases whatever
    // was already made.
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

    // Decided before the video starts: a probe runs in a child process of its own.
    const bool onCpu = drawWindowOnCpu(config.drawing, config.width, config.height);
    std::string why;
    if (!startVideo(why)) return nullptr;
    display->videoInitialised_ = true;
    display->window_ =
        createGameWindow(config.title.c_str(), config.width, config.height, config.fullscreen);
    if (!display->window_) return nullptr;
    // When the window's own surface cannot be used, control falls through to the SDL renderer.
    if (onCpu && useWindowSurface(display->window_)) {
        display->cpuSurface_ = std::make_unique<SdlWindowSurface>(display->window_);
        return display;
    }
    display->renderer_ = createWindowRenderer(display->window_, display->vsync_);
    if (!display->renderer_) return nullptr;
    return display;
}

SdlDisplay::~SdlDisplay() {
    // Users go before what they use: the CPU surface and the renderer before the window, the
    // software renderer before the surface it draws on, the video subsystem last.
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
    // A window without area would divide by zero, so the position passes through unchanged.
    // Otherwise 1366 points over 2732 pixels turn x = 100 into 200.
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
    return setWindowIcon(window_, imageFile);
}

bool SdlDisplay::isFullscreen() const {
    // The qualifier is needed: unqualified, the name would find this member instead of the free
    // function.
    return engine::isFullscreen(window_);
}

void SdlDisplay::toggleFullscreen() {
    engine::toggleFullscreen(window_);
}

}  // namespace engine
