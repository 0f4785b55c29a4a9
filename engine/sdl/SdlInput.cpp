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

Vec2 SdlInput::toDesign(float windowX, float windowY) const {
    return director_.convertFrameToDesign(display_.windowToPixels(windowX, windowY));
}

bool SdlInput::handle(const SDL_Event& event) {
    EventDispatcher& dispatcher = director_.getEventDispatcher();
    switch (event.type) {
        case SDL_QUIT:
            if (mouseDown_) {  // the close button took the mouse
                mouseDown_ = false;
                dispatcher.touchCancelled();
            }
            return onCloseRequest && onCloseRequest();
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                mouseDown_ = true;
                dispatcher.touchBegan(toDesign(static_cast<float>(event.button.x),
                                               static_cast<float>(event.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouseDown_) {
                dispatcher.touchMoved(toDesign(static_cast<float>(event.motion.x),
                                               static_cast<float>(event.motion.y)));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                dispatcher.touchEnded(toDesign(static_cast<float>(event.button.x),
                                               static_cast<float>(event.button.y)));
            }
            break;
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_F11 ||
                (event.key.keysym.sym == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT))) {
                // The window's size changes and comes back as a resize.
                if (!event.key.repeat) display_.toggleFullscreen();
            } else if (event.key.keysym.sym == SDLK_ESCAPE ||
                       event.key.keysym.sym == SDLK_AC_BACK) {
                // Holding the key down does not press it again.
                if (!event.key.repeat) dispatcher.keyPressed(KEY_BACK);
            } else if (event.key.keysym.sym == SDLK_BACKSPACE && onDeleteBackward) {
                onDeleteBackward();
            } else if ((event.key.keysym.sym == SDLK_RETURN ||
                        event.key.keysym.sym == SDLK_KP_ENTER) &&
                       onText) {
                onText("\n");  // the enter key: the field decides whether it closes the keyboard
            }
            break;
        case SDL_KEYUP:
            if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
                dispatcher.keyReleased(KEY_BACK);
            }
            break;
        case SDL_APP_DIDENTERBACKGROUND:  // where SDL runs on a phone
            if (!inBackground_) {
                inBackground_ = true;
                if (onBackground) onBackground();
            }
            break;
        case SDL_APP_WILLENTERFOREGROUND:
            if (inBackground_) {
                inBackground_ = false;
                if (onForeground) onForeground();
            }
            break;
        case SDL_TEXTINPUT:
            if (onText) onText(event.text.text);
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    updateFrameSize();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // A touch cannot survive the window losing the mouse.
                    if (mouseDown_) {
                        mouseDown_ = false;
                        dispatcher.touchCancelled();
                    }
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    if (!inBackground_) {
                        inBackground_ = true;
                        if (onBackground) onBackground();
                    }
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    if (inBackground_) {
                        inBackground_ = false;
                        if (onForeground) onForeground();
                    }
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
    return true;
}

}  // namespace engine
