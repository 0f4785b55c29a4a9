#pragma once
// SDL's events as the calls a phone's host makes into the game, and the few the window keeps
// for itself. Kept apart from the window and the library so that the mapping can be checked
// event by event against a recording sink.
//
// - The mouse is one touch (the rules of engine/sdl/SdlEventRules.h), with id MOUSE_TOUCH_ID,
//   in drawable pixels (window points times the pixel scale, larger on a HiDPI screen). A
//   touch screen's fingers are touches of their own ids; SDL's mouse copies of them are dropped
//   so that a finger does not touch twice. The close button or a lost focus cancels every touch
//   that is down.
// - Escape and the Android back key are the back key, once per press.
// - Typed text, Enter ("\n") and Backspace reach the game only while a text field has the
//   keyboard (setTextInput): otherwise they are keys of no meaning to the game.
// - Minimised and restored are background and foreground, each told once.
// - F11 and Alt+Enter toggle full screen; a resize and an uncovered (or reset) drawing are the
//   window's to handle.
// - The close button goes to the game, which may take it (an offline game pauses first).
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "embed/halma_nuvi.h"
#include "engine/sdl/SdlEventRules.h"

namespace desktop {

class InputSink {
  public:
    virtual ~InputSink() = default;
    // A touch in drawable pixels from the top-left; phase is a HalmaNuviTouchPhase.
    virtual void touch(int phase, int64_t id, float x, float y) = 0;
    virtual void back() = 0;
    virtual void text(const char* utf8) = 0;
    virtual void deleteBackward() = 0;
    virtual void background() = 0;
    virtual void foreground() = 0;
    // The close button: true when the game took it and the run goes on.
    virtual bool close() = 0;
    // The window's drawable changed size.
    virtual void resized() = 0;
    // The window system lost the window's picture, or the renderer lost its textures.
    virtual void exposed() = 0;
    virtual void toggleFullscreen() = 0;
};

class InputMapper {
  public:
    static constexpr int64_t MOUSE_TOUCH_ID = -1;

    // Drawable pixels per window point, and the drawable's size (fingers come in fractions of
    // it). The window sets both before handing events over.
    void setPixelScale(float x, float y);
    void setPixelSize(int width, int height);
    void setTextInput(bool on) { textInput_ = on; }
    bool textInput() const { return textInput_; }

    // Hands one event to the sink; false when the run should end (the close button not taken).
    bool handle(const SDL_Event& event, InputSink& sink);

  private:
    void cancelTouches(InputSink& sink);
    void finger(const SDL_TouchFingerEvent& event, InputSink& sink);

    engine::SdlMouseTouch mouse_;
    engine::SdlBackground background_;
    std::vector<int64_t> fingersDown_;
    float scaleX_ = 1, scaleY_ = 1;
    int pixelWidth_ = 1, pixelHeight_ = 1;
    bool textInput_ = false;
};

}  // namespace desktop
