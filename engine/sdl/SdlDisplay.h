#pragma once
// Where the game is drawn on the desktop: a resizable, HiDPI-aware window with a vsynced
// renderer, or, headless, SDL's software renderer on an offscreen surface (no display needed).
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/Geometry.h"

namespace engine {

struct DisplayConfig {
    int width = 1366;  // window size in screen points (or the surface's pixels, headless)
    int height = 768;
    bool fullscreen = false;
    bool headless = false;
    std::string title = "Halma Nuvi";
};

class SdlDisplay {
  public:
    // The smallest window the user can resize to, in screen points (or the size asked for, when
    // that is smaller).
    static constexpr int MINIMUM_WIDTH = 480;
    static constexpr int MINIMUM_HEIGHT = 360;

    // nullptr (and a log line) when neither a window nor a surface could be made.
    static std::unique_ptr<SdlDisplay> open(const DisplayConfig& config);
    ~SdlDisplay();
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Window* window() const { return window_; }
    bool headless() const { return surface_ != nullptr; }
    // True when presenting waits for the display's refresh.
    bool vsync() const { return vsync_; }

    // The drawable's size in pixels (larger than the window's points on a HiDPI screen).
    Size pixelSize() const;
    // A window position in points (as mouse events give it) to drawable pixels.
    Vec2 windowToPixels(float x, float y) const;
    void present();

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
    bool vsync_ = false;
    bool videoInitialised_ = false;
};

}  // namespace engine
