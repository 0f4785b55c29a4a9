#pragma once
// SdlWindowSurface: frames drawn by the engine's CPU renderer, shown in a window without a
// graphics card.
//
// Where the only OpenGL is a software one (virtual machines, remote desktops), SDL's renderers
// spend far more CPU than the game: each frame is rasterised again in full, by hundreds of draw
// calls. Here the CPU renderer keeps the last frame and repaints only what changed
// (SoftwareRenderer.h), and only those boxes are converted into the window's own surface and
// handed to the window system (SDL_UpdateWindowSurfaceRects): an unchanged frame costs nothing.
//
//   SdlWindowSurface surface(window);
//   director.setRenderer(&surface.renderer());
//   surface.prepareFrame();         // before each frame: follows the window's size
//   director.mainLoop(dt);
//   surface.present();
//
// The renderer's target always has the window's size in pixels; after a resize, or when the
// window was uncovered (exposed()), the whole picture is shown again.
#include <SDL.h>

#include "engine/SoftwareRenderer.h"

namespace engine {

class SdlWindowSurface {
  public:
    // `window` must outlive this object and must have no SDL_Renderer.
    explicit SdlWindowSurface(SDL_Window* window);

    SoftwareRenderer& renderer() { return renderer_; }
    const SoftwareRenderer& renderer() const { return renderer_; }
    // Matches the renderer to the window's current size (call before the frame is drawn).
    void prepareFrame();
    // Shows what the last frame changed; false (with a log line, once) when the window has no
    // surface to show it on.
    bool present();
    // The window system lost the window's picture (uncovered, moved between screens).
    void exposed() { showAll_ = true; }

  private:
    SDL_Window* window_;
    SoftwareRenderer renderer_;
    bool showAll_ = true;
    uint64_t shownFrame_ = 0;
    bool failureLogged_ = false;
};

}  // namespace engine
