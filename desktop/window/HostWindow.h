#pragma once
// The desktop window of a host of the game library: it shows the game's frames, hands SDL's
// events to the game (InputMapper.h) and is the game's keyboard.
//
// A window is drawn one of two ways. Without a graphics card ("cpu"): the game draws straight
// into the window's own surface in its pixel order, keeping what it drew before, and only the
// boxes it answers go to the window system, so a still picture costs nothing. With one ("gpu"):
// the same frames, kept in memory, update a streaming texture box by box, which SDL's
// accelerated renderer shows. AUTO measures what a frame costs the accelerated renderer in CPU
// time and draws on the CPU when that is too much (engine/sdl/SdlWindowParts.h).
//
// Headless there is no window at all and SDL's video is not started: present() does nothing,
// pumpEvents() has no events, and screenshots (PngFile.h) still work.
//
//   std::string error;
//   auto window = desktop::HostWindow::open(config, error);
//   // create the game at window->pixelWidth() x window->pixelHeight(), then every frame:
//   if (!window->pumpEvents(game)) break;
//   halma_nuvi_step(game, dt);
//   window->present(game);
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "desktop/window/FrameSource.h"
#include "desktop/window/InputMapper.h"
#include "engine/sdl/SdlWindowParts.h"

namespace desktop {

struct WindowConfig {
    int width = 1366;  // in screen points (the surface's pixels, headless)
    int height = 768;
    bool fullscreen = false;
    bool headless = false;
    using Drawing = engine::SdlDrawing;
    Drawing drawing = Drawing::AUTO;
    std::filesystem::path icon;  // may be empty
    std::string title = "Halma Nuvi";
    // Window tileIndex (0-based) of tileCount started together: placed beside the others on
    // the screen (WindowTiling.h); tileCount 0: centred.
    int tileIndex = 0;
    int tileCount = 0;
};

class HostWindow {
  public:
    // At most this many boxes a frame; the game merges more into fewer.
    static constexpr int MAX_BOXES = 64;

    // nullptr with `error` when no window can be opened.
    static std::unique_ptr<HostWindow> open(const WindowConfig& config, std::string& error);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    bool headless() const { return window_ == nullptr; }
    // The drawable's size in pixels (larger than the window's points on a HiDPI screen): the
    // game's surface.
    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }

    // The game's current frame into the window; nothing changed: no update. The game is told a
    // new size first when the window's changed. False (and a log line, once) when the frame
    // could not be drawn or shown.
    bool present(HalmaNuvi* game);
    // The same from any source of frames of the window's size (tests).
    bool present(const FrameSource& frames);

    // Hands the waiting events to the game; false when the run should end (the close button
    // and the game did not take it).
    bool pumpEvents(HalmaNuvi* game);
    // The events to any sink (tests); the window's own (resize, exposure, full screen) are
    // handled before they reach it.
    bool pumpEvents(InputSink& sink);

    // The game's showKeyboard: the window delivers typed text only while a field has it.
    void setTextInput(bool on);
    // "cpu" or "gpu", for the log and --show-fps.
    const char* drawingName() const { return renderer_ ? "gpu" : "cpu"; }
    // Presenting waits for the display's refresh, but only a frame that changed is presented:
    // a still picture returns at once and the loop paces itself.
    bool vsync() const { return vsync_; }
    // Frames that changed what the window shows.
    uint64_t framesShown() const { return framesShown_; }
    SDL_Window* window() const { return window_; }

  private:
    class GameInput;
    class WindowInput;
    HostWindow() = default;
    // Follows the window's drawable size; true when it changed.
    bool followSize();
    // Tells the game the window's size when it is not the one the game has.
    void tellSize(HalmaNuvi* game);
    bool presentOnSurface(const FrameSource& frames);
    bool presentWithRenderer(const FrameSource& frames);
    bool failed(const char* what);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;  // null: drawn on the window's surface
    SDL_Texture* texture_ = nullptr;
    std::vector<uint8_t> frame_;  // what the texture shows, or the surface's frame when the
                                  // surface is not in the game's pixel order
    SDL_Surface* shownSurface_ = nullptr;  // the surface the last frame went to
    InputMapper input_;
    int width_ = 0, height_ = 0;
    int gameWidth_ = 0, gameHeight_ = 0;  // the size the game was last told
    bool kept_ = false;                   // frame_ or the surface hold the last frame drawn
    bool showAll_ = true;                 // the next frame goes to the screen in full
    bool vsync_ = false;
    bool failureLogged_ = false;
    uint64_t framesShown_ = 0;
};

}  // namespace desktop
