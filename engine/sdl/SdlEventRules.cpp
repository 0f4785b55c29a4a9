/*
 * Reads raw SDL events and reduces them to the few changes the game cares about: one mouse-driven
 * touch, moves into and out of the background, and groups of keys. The touch and background
 * handlers each keep a single flag between events and answer only when an event fits that flag, so
 * repeated or stray events yield nothing. The key functions keep no state.
 */
#include "engine/sdl/SdlEventRules.h"

namespace engine {

std::optional<SdlMouseTouchStep> SdlMouseTouch::handle(const SDL_Event& event) {
    using Phase = SdlMouseTouchStep::Phase;
    // Answers only while a touch is open, so losing focus with the button up reports nothing. The
    // zeros fill the position, since these events carry none.
    const auto cancel = [this]() -> std::optional<SdlMouseTouchStep> {
        if (!down_) return std::nullopt;
        down_ = false;
        return SdlMouseTouchStep{Phase::CANCELLED, 0, 0};
    };
    switch (event.type) {
        case SDL_QUIT:  // the close button took the mouse
            return cancel();
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) return cancel();
            return std::nullopt;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button != SDL_BUTTON_LEFT) return std::nullopt;
            down_ = true;
            return SdlMouseTouchStep{Phase::BEGAN, static_cast<float>(event.button.x),
                                     static_cast<float>(event.button.y)};
        case SDL_MOUSEMOTION:
            if (!down_) return std::nullopt;
            return SdlMouseTouchStep{Phase::MOVED, static_cast<float>(event.motion.x),
                                     static_cast<float>(event.motion.y)};
        case SDL_MOUSEBUTTONUP:
            // A release counts only after a press seen here. If losing focus has already cancelled
            // the touch, the later release is dropped, so a touch does not finish twice.
            if (event.button.button != SDL_BUTTON_LEFT || !down_) return std::nullopt;
            down_ = false;
            return SdlMouseTouchStep{Phase::ENDED, static_cast<float>(event.button.x),
                                     static_cast<float>(event.button.y)};
        default:
            return std::nullopt;
    }
}

// The flag filters out repeats: after MINIMIZED, a RESTORED followed by SHOWN gives TO_FOREGROUND
// once and then NONE. SHOWN for a window that was not in the background also gives NONE.
SdlBackground::Change SdlBackground::handle(const SDL_Event& event) {
    bool toBackground = false;
    bool toForeground = false;
    if (event.type == SDL_APP_DIDENTERBACKGROUND) toBackground = true;
    if (event.type == SDL_APP_WILLENTERFOREGROUND) toForeground = true;
    if (event.type == SDL_WINDOWEVENT) {
        toBackground = event.window.event == SDL_WINDOWEVENT_MINIMIZED;
        toForeground = event.window.event == SDL_WINDOWEVENT_RESTORED ||
                       event.window.event == SDL_WINDOWEVENT_SHOWN;
    }
    if (toBackground && !inBackground_) {
        inBackground_ = true;
        return Change::TO_BACKGROUND;
    }
    if (toForeground && inBackground_) {
        inBackground_ = false;
        return Change::TO_FOREGROUND;
    }
    return Change::NONE;
}

bool isBackKey(SDL_Keycode key) {
    return key == SDLK_ESCAPE || key == SDLK_AC_BACK;
}

// KMOD_ALT matches either Alt key. The keypad's Enter does not toggle, with or without Alt.
bool isFullscreenToggle(const SDL_KeyboardEvent& key) {
    return key.keysym.sym == SDLK_F11 ||
           (key.keysym.sym == SDLK_RETURN && (key.keysym.mod & KMOD_ALT) != 0);
}

bool isEnterKey(SDL_Keycode key) {
    return key == SDLK_RETURN || key == SDLK_KP_ENTER;
}

}  // namespace engine
