#pragma once
// How the desktop's events stand in for a phone's, shared by the engine's SDL input (tests) and
// the window of the desktop host that embeds the game library.
//
// The mouse is the game's one touch, in window points: the left button pressed begins it,
// moving with the button down moves it, letting go ends it. Other buttons and moves without the
// button touch nothing. A touch cannot survive the window losing the mouse: the close button
// (SDL_QUIT) or the window losing focus while the button is down cancels it.
//
// Minimising the window is the application going to the background, restoring or showing it
// coming back (SDL's own background events where SDL runs on a phone), each told once.
#include <SDL.h>

#include <optional>

namespace engine {

struct SdlMouseTouchStep {
    enum class Phase { BEGAN, MOVED, ENDED, CANCELLED };
    Phase phase;
    float x, y;  // window points; 0 for CANCELLED
};

class SdlMouseTouch {
  public:
    // The touch step this event makes, if any.
    std::optional<SdlMouseTouchStep> handle(const SDL_Event& event);
    bool down() const { return down_; }

  private:
    bool down_ = false;
};

class SdlBackground {
  public:
    enum class Change { NONE, TO_BACKGROUND, TO_FOREGROUND };
    Change handle(const SDL_Event& event);
    bool inBackground() const { return inBackground_; }

  private:
    bool inBackground_ = false;
};

// Escape and the Android back key are the phone's back key; holding it down does not press it
// again.
bool isBackKey(SDL_Keycode key);
// F11 and Alt+Enter toggle full screen.
bool isFullscreenToggle(const SDL_KeyboardEvent& key);
// Enter, on the main keys or the keypad: "\n" to a text field, which decides whether it closes
// the keyboard.
bool isEnterKey(SDL_Keycode key);

}  // namespace engine
