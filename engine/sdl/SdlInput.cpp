/*
 * Passes each SDL event through three stages: the mouse rules, the background rules, and then a
 * switch for keys, text, resizing and closing. Touches go to the director's dispatcher in design
 * coordinates, while text, background and close events go to callbacks that may be left unset. One
 * event can act in more than one stage.
 */
#include "engine/sdl/SdlInput.h"

#include "engine/Director.h"
#include "engine/EventListener.h"
#include "engine/sdl/SdlDisplay.h"

namespace engine {

SdlInput::SdlInput(SdlDisplay& display, Director& director)
    : display_(display), director_(director) {}

void SdlInput::updateFrameSize() {
    director_.setFrameSize(display_.pixelSize());
}

// Two conversions in a fixed order: window points to drawable pixels, then pixels to design
// coordinates through the director, which relies on the frame size given by updateFrameSize.
Vec2 SdlInput::toDesign(float windowX, float windowY) const {
    return director_.convertFrameToDesign(display_.windowToPixels(windowX, windowY));
}

bool SdlInput::handle(const SDL_Event& event) {
    EventDispatcher& dispatcher = director_.getEventDispatcher();
    // Runs before the switch, so a close with the button held first cancels the touch and then
    // asks onCloseRequest. For CANCELLED the converted position goes unused.
    if (const std::optional<SdlMouseTouchStep> step = mouse_.handle(event)) {
        const Vec2 at = toDesign(step->x, step->y);
        switch (step->phase) {
            case SdlMouseTouchStep::Phase::BEGAN:
                dispatcher.touchBegan(at);
                break;
            case SdlMouseTouchStep::Phase::MOVED:
                dispatcher.touchMoved(at);
                break;
            case SdlMouseTouchStep::Phase::ENDED:
                dispatcher.touchEnded(at);
                break;
            case SdlMouseTouchStep::Phase::CANCELLED:
                dispatcher.touchCancelled();
                break;
        }
    }
    switch (background_.handle(event)) {
        case SdlBackground::Change::TO_BACKGROUND:
            if (onBackground) onBackground();
            break;
        case SdlBackground::Change::TO_FOREGROUND:
            if (onForeground) onForeground();
            break;
        case SdlBackground::Change::NONE:
            break;
    }
    switch (event.type) {
        case SDL_QUIT:
            return onCloseRequest && onCloseRequest();
        case SDL_KEYDOWN:
            // Tested ahead of the Enter case, so Alt+Enter does not also send a newline to the
            // text field.
            if (isFullscreenToggle(event.key)) {
                // The window's size changes and comes back as a resize.
                if (!event.key.repeat) display_.toggleFullscreen();
            } else if (isBackKey(event.key.keysym.sym)) {
                if (!event.key.repeat) dispatcher.keyPressed(KEY_BACK);
            } else if (event.key.keysym.sym == SDLK_BACKSPACE && onDeleteBackward) {
                // Key repeats are let through here, unlike for the back key, so holding backspace
                // goes on deleting.
                onDeleteBackward();
            } else if (isEnterKey(event.key.keysym.sym) && onText) {
                onText("\n");
            }
            break;
        case SDL_KEYUP:
            if (isBackKey(event.key.keysym.sym)) dispatcher.keyReleased(KEY_BACK);
            break;
        case SDL_TEXTINPUT:
            if (onText) onText(event.text.text);
            break;
        case SDL_WINDOWEVENT:
            // SIZE_CHANGED comes for every change of size, including those made by the program
            // such as toggling full screen; SDL's RESIZED event would miss the latter.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) updateFrameSize();
            break;
        default:
            break;
    }
    return true;
}

}  // namespace engine
