#pragma once
// Where the game is drawn on the desktop: a resizable, HiDPI-aware window, or, headless, SDL's
// software renderer on an offscreen surface (no display needed).
//
// A window is drawn one of two ways. With a graphics card: SDL's accelerated renderer, vsynced
// (renderer()). Without one: the engine's CPU renderer, whose changed pixels go to the window's
// own surface (cpuSurface(), SdlWindowSurface.h), because an OpenGL that rasterises in software
// spends several cores on what the CPU renderer does in a fraction of one. Drawing::AUTO decides
// by measuring what a frame costs the accelerated renderer in CPU time (SdlWindowParts.h).
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/Geometry.h"
#include "engine/sdl/SdlWindowParts.h"

namespace engine {

class SdlWindowSurface;

struct DisplayConfig {
    using Drawing = SdlDrawing;
    int width = 1366;  // window size in screen points (or the surface's pixels, headless)
    int height = 768;
    bool fullscreen = false;
    bool headless = false;
    std::string title = "Halma Nuvi";
    Drawing drawing = Drawing::AUTO;
};

class SdlDisplay {
  public:
    // The smallest window the user can resize to, in screen points (or the size asked for, when
    // that is smaller).
    static constexpr int MINIMUM_WIDTH = WINDOW_MINIMUM_WIDTH;
    static constexpr int MINIMUM_HEIGHT = WINDOW_MINIMUM_HEIGHT;

    // nullptr (and a log line) when neither a window nor a surface could be made.
    static std::unique_ptr<SdlDisplay> open(const DisplayConfig& config);
    ~SdlDisplay();
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    // SDL's renderer: headless, or a window drawn by SDL; nullptr when the CPU draws the window.
    SDL_Renderer* renderer() const { return renderer_; }
    // The CPU-drawn window's surface and renderer; nullptr otherwise.
    SdlWindowSurface* cpuSurface() const { return cpuSurface_.get(); }
    SDL_Window* window() const { return window_; }
    bool headless() const { return surface_ != nullptr; }
    // True when presenting waits for the display's refresh.
    bool vsync() const { return vsync_; }

    // The drawable's size in pixels (larger than the window's points on a HiDPI screen).
    Size pixelSize() const;
    // A window position in points (as mouse events give it) to drawable pixels.
    Vec2 windowToPixels(float x, float y) const;
    // Before each frame: a CPU-drawn window follows the window's size.
    void prepareFrame();
    void present();
    // Window events the drawing must know of (a CPU-drawn window shows all again when exposed).
    void noticeEvent(const SDL_Event& event);

    // The window's icon from a picture file; false (and a log line) when it cannot be read.
    bool setIcon(const std::string& imageFile);
    // Between the desktop's full screen and the window it came from.
    void toggleFullscreen();
    bool isFullscreen() const;

  private:
    SdlDisplay() = default;

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlWindowSurface> cpuSurface_;
    bool vsync_ = false;
    bool videoInitialised_ = false;
};

}  // namespace engine
