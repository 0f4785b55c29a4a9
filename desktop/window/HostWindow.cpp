/*
 * Opens the game's window, shows its frames and passes its events on; headless, there is no window
 * and presenting or pumping just answers true. Frames take one of two ways, settled in open: the
 * window's own surface, or a texture drawn by a renderer. On both, kept_ means the pixel buffer
 * still holds the last frame, so only the changed boxes need work, and showAll_ means the window
 * needs the whole picture again. Events pass through WindowInput, which updates the window's state
 * first, then reach the game or the caller's sink. width_ and height_ follow the window,
 * gameWidth_ and gameHeight_ what the game last accepted.
 */
#include "desktop/window/HostWindow.h"

#include <algorithm>

#include "desktop/window/WindowTiling.h"
#include "engine/Log.h"

namespace desktop {

namespace {

// A window surface whose bytes are B, G, R, X: the game draws into it directly.
bool inGamePixelOrder(const SDL_Surface* surface) {
    // Both formats are packed 32-bit values with blue in the lowest byte, so blue comes first in
    // memory only on a little-endian machine.
    if (SDL_BYTEORDER != SDL_LIL_ENDIAN) return false;
    const Uint32 format = surface->format->format;
    return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
}

// Both edges are clamped rather than the size, so a box partly outside keeps its visible part: x
// -5 and width 20 become x 0 and width 15. A box wholly outside comes out with a zero width or
// height, which callers skip.
SDL_Rect clipped(const HalmaNuviBox& box, int width, int height) {
    const int x0 = std::clamp(box.x, 0, width), y0 = std::clamp(box.y, 0, height);
    const int x1 = std::clamp(box.x + box.width, 0, width);
    const int y1 = std::clamp(box.y + box.height, 0, height);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

// The window's own events, handled here; the rest go on to the game's sink.
class HostWindow::WindowInput : public InputSink {
  public:
    WindowInput(HostWindow& window, InputSink& next) : window_(window), next_(next) {}
    void touch(int phase, int64_t id, float x, float y) override { next_.touch(phase, id, x, y); }
    void back() override { next_.back(); }
    void text(const char* utf8) override { next_.text(utf8); }
    void deleteBackward() override { next_.deleteBackward(); }
    void background() override { next_.background(); }
    void foreground() override { next_.foreground(); }
    bool close() override { return next_.close(); }
    void resized() override {
        // Measured before the event goes on, so the next sink already finds the new size in the
        // window.
        window_.followSize();
        next_.resized();
    }
    void exposed() override {
        // The game may have nothing new to draw, yet the window has lost its picture: this makes
        // the next present show all of it.
        window_.showAll_ = true;
        next_.exposed();
    }
    void toggleFullscreen() override {
        engine::toggleFullscreen(window_.window_);  // the new size comes back as a resize
        next_.toggleFullscreen();
    }

  private:
    HostWindow& window_;
    InputSink& next_;
};

// The events as the game's calls. A text the game has no field for is dropped quietly: the
// keyboard may have closed between the key and the call.
class HostWindow::GameInput : public InputSink {
  public:
    GameInput(HostWindow& window, HalmaNuvi* game) : window_(window), game_(game) {}
    void touch(int phase, int64_t id, float x, float y) override {
        halma_nuvi_touch(game_, phase, id, x, y);
    }
    void back() override { halma_nuvi_back(game_); }
    void text(const char* utf8) override { halma_nuvi_text(game_, utf8); }
    void deleteBackward() override { halma_nuvi_delete_backward(game_); }
    void background() override { halma_nuvi_background(game_); }
    void foreground() override { halma_nuvi_foreground(game_); }
    bool close() override {
        // An ended game is an ordinary false. Any other refusal is logged and answers false too.
        const int answer = halma_nuvi_close(game_);
        if (answer == HALMA_NUVI_OK) return true;
        if (answer != HALMA_NUVI_ENDED) {
            engine::log("window: the game did not take the close button (%s): ending",
                        halma_nuvi_last_error());
        }
        return false;
    }
    void resized() override { window_.tellSize(game_); }
    // WindowInput has already acted on this event and the next one, so the game is told nothing.
    void exposed() override {}
    void toggleFullscreen() override {}

  private:
    HostWindow& window_;
    HalmaNuvi* game_;
};

std::unique_ptr<HostWindow> HostWindow::open(const WindowConfig& config, std::string& error) {
    if (config.width < 1 || config.height < 1) {
        error = "the window's size must be positive";
        return nullptr;
    }
    std::unique_ptr<HostWindow> window(new HostWindow());
    // window_ stays null here, which is what the other methods test to do nothing.
    if (config.headless) {
        window->width_ = window->gameWidth_ = config.width;
        window->height_ = window->gameHeight_ = config.height;
        return window;
    }
    // Decided before the video starts: a probe runs in a child process of its own.
    const bool onCpu = engine::drawWindowOnCpu(config.drawing, config.width, config.height);
    if (!engine::startVideo(error)) return nullptr;
    SDL_Point at{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED};
    SDL_Rect usable{};
    // Without tiles, or when the display's bounds cannot be read, the window stays centred.
    if (config.tileCount > 0 && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        const TileRect place = tileWindow({usable.x, usable.y, usable.w, usable.h}, config.width,
                                          config.height, config.tileIndex, config.tileCount);
        at = {place.x, place.y};
    }
    window->window_ = engine::createGameWindow(config.title.c_str(), config.width, config.height,
                                               config.fullscreen, at.x, at.y);
    if (!window->window_) {
        error = std::string("no window: ") + SDL_GetError();
        // The destructor does nothing while window_ is null, so the video has to be shut down
        // here.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    if (!config.icon.empty()) engine::setWindowIcon(window->window_, config.icon);
    // A window gets a surface or a renderer, not both: SDL does not allow mixing them. The
    // renderer is also the way out when the surface cannot be had, and renderer_ being set tells
    // the later calls which way was taken.
    if (!onCpu || !engine::useWindowSurface(window->window_)) {
        window->renderer_ = engine::createWindowRenderer(window->window_, window->vsync_);
        if (!window->renderer_) {
            error = std::string("no renderer: ") + SDL_GetError();
            return nullptr;  // the destructor closes the window and the video
        }
    }
    // Desktop SDL starts with text input on; the game's keyboard turns it on when a field has it.
    SDL_StopTextInput();
    window->followSize();
    // The opening size counts as one the game already has; tellSize calls the game only once the
    // window differs from it.
    window->gameWidth_ = window->width_;
    window->gameHeight_ = window->height_;
    return window;
}

// Takes things down in the reverse order of their making: the texture belongs to the renderer and
// the renderer to the window.
HostWindow::~HostWindow() {
    if (!window_) return;
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Measures the window in pixels and answers whether that size changed. It is cheap to repeat, and
// is called before presenting and before events so that neither works with an old size.
bool HostWindow::followSize() {
    if (!window_) return false;
    int w = 0, h = 0;
    if (renderer_) {
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    } else if (SDL_Surface* surface = SDL_GetWindowSurface(window_)) {
        // The surface the game draws into decides: it follows the window's pixels.
        w = surface->w;
        h = surface->h;
    } else {
        SDL_GetWindowSizeInPixels(window_, &w, &h);
    }
    // At least one pixel each way, so that no buffer or texture is made with a zero side.
    w = std::max(w, 1);
    h = std::max(h, 1);
    int pointsW = 0, pointsH = 0;
    SDL_GetWindowSize(window_, &pointsW, &pointsH);
    // SDL reports the window in points, which may be larger than pixels: 2560 pixels over 1280
    // points give a scale of 2. Set before the early return below, because the scale can change
    // while the pixel size does not.
    input_.setPixelScale(pointsW > 0 ? static_cast<float>(w) / pointsW : 1,
                         pointsH > 0 ? static_cast<float>(h) / pointsH : 1);
    input_.setPixelSize(w, h);
    if (w == width_ && h == height_) return false;
    width_ = w;
    height_ = h;
    // The old pixels do not fit the new size, so the next frame is drawn and shown in full.
    kept_ = false;
    showAll_ = true;
    return true;
}

void HostWindow::tellSize(HalmaNuvi* game) {
    followSize();
    if (width_ == gameWidth_ && height_ == gameHeight_) return;
    // The game's size is recorded only when it accepts, so a refused size is offered again on the
    // next call.
    if (halma_nuvi_resize(game, width_, height_) != HALMA_NUVI_OK) {
        engine::log("window: the game did not take the size %dx%d: %s", width_, height_,
                    halma_nuvi_last_error());
        return;
    }
    gameWidth_ = width_;
    gameHeight_ = height_;
}

bool HostWindow::present(HalmaNuvi* game) {
    if (!window_) return true;
    // The game must have the window's size before it is asked for a frame of that size.
    tellSize(game);
    return present(gameFrames(game));
}

bool HostWindow::present(const FrameSource& frames) {
    if (!window_) return true;
    followSize();
    return renderer_ ? presentWithRenderer(frames) : presentOnSurface(frames);
}

bool HostWindow::failed(const char* what) {
    // Only the first failure is logged, as a lasting one would otherwise repeat with every frame.
    // The game's own error goes before SDL's.
    if (!failureLogged_) {
        const char* why = halma_nuvi_last_error();
        engine::log("window: %s: %s", what, why[0] != '\0' ? why : SDL_GetError());
    }
    failureLogged_ = true;
    kept_ = false;  // whatever was half drawn is drawn again in full
    return false;
}

bool HostWindow::presentOnSurface(const FrameSource& frames) {
    // Fetched for every frame, because a resize makes SDL replace the surface and the old pointer
    // invalid.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return failed("no window surface");
    // The game draws a frame of its size: never into a surface of another.
    if (surface->w != width_ || surface->h != height_) return failed("the window changed size");
    // A new surface (after a resize) holds nothing of the last frame.
    if (surface != shownSurface_) kept_ = false;
    const int w = width_, h = height_;
    const bool direct = inGamePixelOrder(surface);
    HalmaNuviBox boxes[MAX_BOXES];
    int32_t count = 0;
    int result = HALMA_NUVI_OK;
    if (direct) {
        if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
        result = frames(static_cast<uint8_t*>(surface->pixels), w, h, surface->pitch,
                        HALMA_NUVI_PIXELS_BGRX, kept_ ? 1 : 0, boxes, MAX_BOXES, &count);
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    } else {
        // Some other surface order: the frame is kept beside it and its boxes converted.
        frame_.resize(static_cast<size_t>(w) * h * 4);
        result = frames(frame_.data(), w, h, w * 4, HALMA_NUVI_PIXELS_RGBA, kept_ ? 1 : 0, boxes,
                        MAX_BOXES, &count);
    }
    if (result != HALMA_NUVI_OK) return failed("the game drew no frame");
    // Worked out before kept_ is set below, as it needs to know whether this frame was built on
    // the last one.
    const bool whole = !kept_ || showAll_;
    kept_ = true;
    shownSurface_ = surface;
    if (!whole && count == 0) return true;  // nothing changed: the window keeps its picture
    std::vector<SDL_Rect> rects;
    if (whole) {
        rects.push_back({0, 0, w, h});
    } else {
        for (int i = 0; i < count; ++i) {
            const SDL_Rect r = clipped(boxes[i], w, h);
            if (r.w > 0 && r.h > 0) rects.push_back(r);
        }
    }
    // Every box may have been clipped away.
    if (rects.empty()) return true;
    if (!direct) {
        // Only the rectangles about to be shown are converted; the rest of the surface still has
        // the last frame's pixels.
        engine::copyRgbaToSurface(surface, frame_.data(), w * 4, rects.data(),
                                  static_cast<int>(rects.size()));
    }
    if (SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size())) != 0)
        return failed("cannot show the frame");
    showAll_ = false;
    if (++framesShown_ == 1) engine::log("window: first frame shown");
    return true;
}

// The frame is drawn into frame_, its changed parts are uploaded to the texture, and the texture
// is drawn to the window. As frame_ outlives the texture, a lost texture can be filled again
// without the game redrawing everything.
bool HostWindow::presentWithRenderer(const FrameSource& frames) {
    if (showAll_ && texture_) {
        // Uncovered or reset: the texture may be lost with the renderer's device.
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
    int textureW = 0, textureH = 0;
    if (texture_) SDL_QueryTexture(texture_, nullptr, nullptr, &textureW, &textureH);
    const bool fresh = !texture_ || textureW != width_ || textureH != height_;
    if (fresh) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                     width_, height_);
        if (!texture_) return failed("no texture for the frame");
        // A buffer of the right size keeps its last frame, so after an expose kept_ stays true and
        // only the upload below is whole.
        if (frame_.size() != static_cast<size_t>(width_) * height_ * 4) kept_ = false;
        frame_.resize(static_cast<size_t>(width_) * height_ * 4);
    }
    HalmaNuviBox boxes[MAX_BOXES];
    int32_t count = 0;
    const int result = frames(frame_.data(), width_, height_, width_ * 4, HALMA_NUVI_PIXELS_BGRX,
                              kept_ ? 1 : 0, boxes, MAX_BOXES, &count);
    if (result != HALMA_NUVI_OK) return failed("the game drew no frame");
    // A new texture is empty and needs every pixel, even when the game redrew only a few boxes.
    const bool whole = fresh || !kept_;
    kept_ = true;
    if (!whole && count == 0 && !showAll_) return true;  // nothing changed, nothing to show
    if (whole) {
        SDL_UpdateTexture(texture_, nullptr, frame_.data(), width_ * 4);
    } else {
        for (int i = 0; i < count; ++i) {
            const SDL_Rect r = clipped(boxes[i], width_, height_);
            if (r.w <= 0 || r.h <= 0) continue;
            // Points at the box's first pixel in the full frame: x 10, y 2 in a width of 640 is (2
            // * 640 + 10) * 4 = byte 5160. The pitch stays that of a full row, so each next row of
            // the box is found below it.
            SDL_UpdateTexture(texture_, &r,
                              frame_.data() + (static_cast<size_t>(r.y) * width_ + r.x) * 4,
                              width_ * 4);
        }
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // The whole picture is drawn even for one changed box, since SDL does not promise the back
    // buffer's contents after a present.
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    showAll_ = false;
    if (++framesShown_ == 1) engine::log("window: first frame shown");
    return true;
}

bool HostWindow::pumpEvents(HalmaNuvi* game) {
    GameInput sink(*this, game);
    return pumpEvents(sink);
}

// Handles everything queued and answers false once any event asked to stop. The wrapping sink
// lives only for this call.
bool HostWindow::pumpEvents(InputSink& sink) {
    if (!window_) return true;
    followSize();
    WindowInput windowSink(*this, sink);
    SDL_Event event;
    bool goOn = true;
    while (SDL_PollEvent(&event)) {
        // The loop goes on after a stop, so the events behind it are still delivered.
        if (!input_.handle(event, windowSink)) goOn = false;
    }
    return goOn;
}

void HostWindow::setTextInput(bool on) {
    // The input translator is told even without a window; SDL's text input is switched only when
    // there is one.
    input_.setTextInput(on);
    if (!window_) return;
    if (on) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

}  // namespace desktop
