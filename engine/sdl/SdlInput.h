#pragma once
// Desktop input for the game: the left mouse button is the single touch (SdlEventRules.h; window
// points become design coordinates, origin bottom-left), Escape and the Android back key are the
// engine's back key (code 6), F11 and Alt+Enter toggle full screen, typed text goes to the focused
// text field, and window changes reach the director (a resize recomputes the visible design area)
// and the application (minimise and restore are going to the background and coming back).
#include <SDL.h>

#include <functional>
#include <string>

#include "engine/Geometry.h"
#include "engine/sdl/SdlEventRules.h"

namespace engine {

class Director;
class SdlDisplay;

class SdlInput {
  public:
    SdlInput(SdlDisplay& display, Director& director);

    // Handles one event; answers false when the user closed the game.
    bool handle(const SDL_Event& event);
    // Tells the director the drawable's current size (at start and after a resize).
    void updateFrameSize();

    // Typed text (UTF-8; "\n" for the enter key) and the backspace key, for the text field that
    // has the keyboard.
    std::function<void(const std::string& utf8)> onText;
    std::function<void()> onDeleteBackward;
    // The window was minimised / shown again.
    std::function<void()> onBackground;
    std::function<void()> onForeground;
    // The window's close button. Answering true keeps the game running (it took the close, to
    // pause a game say); false, or no answer set, ends it.
    std::function<bool()> onCloseRequest;

    // Window points to design coordinates.
    Vec2 toDesign(float windowX, float windowY) const;

  private:
    SdlDisplay& display_;
    Director& director_;
    SdlMouseTouch mouse_;
    SdlBackground background_;
};

}  // namespace engine
