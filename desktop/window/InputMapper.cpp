/*
 * Translates each SDL event into calls on an InputSink, keeping just enough state to give every
 * touch a consistent course. The mouse, the background state and the event's own type are looked
 * at in turn, so one event can lead to several calls. Fingers are remembered from down to up, so
 * that a cancelled one is not heard of again. The pixel scale applies to the mouse and the pixel
 * size to fingers, and both must be current before handle() is called.
 */
#include "desktop/window/InputMapper.h"

#include <algorithm>

namespace desktop {

namespace {

// SDL repeats a finger as mouse events; the finger's own events carry the touch.
bool fromFinger(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return event.button.which == SDL_TOUCH_MOUSEID;
        case SDL_MOUSEMOTION:
            return event.motion.which == SDL_TOUCH_MOUSEID;
        default:
            return false;
    }
}

int phaseOf(engine::SdlMouseTouchStep::Phase phase) {
    switch (phase) {
        case engine::SdlMouseTouchStep::Phase::BEGAN:
            return HALMA_NUVI_TOUCH_BEGAN;
        case engine::SdlMouseTouchStep::Phase::MOVED:
            return HALMA_NUVI_TOUCH_MOVED;
        case engine::SdlMouseTouchStep::Phase::ENDED:
            return HALMA_NUVI_TOUCH_ENDED;
        case engine::SdlMouseTouchStep::Phase::CANCELLED:
            // Leaves the switch for the return below, which also gives a result for a value
            // outside the enum.
            break;
    }
    return HALMA_NUVI_TOUCH_CANCELLED;
}

}  // namespace

void InputMapper::setPixelScale(float x, float y) {
    // A scale of zero or less would collapse or mirror every mouse position, so 1 takes its place.
    scaleX_ = x > 0 ? x : 1;
    scaleY_ = y > 0 ? y : 1;
}

void InputMapper::setPixelSize(int width, int height) {
    pixelWidth_ = std::max(width, 1);
    pixelHeight_ = std::max(height, 1);
}

void InputMapper::cancelTouches(InputSink& sink) {
    // Taken out before the sink hears of them: whatever the sink does, no finger is down after.
    std::vector<int64_t> fingers;
    fingers.swap(fingersDown_);
    // A cancelled finger has no position to report, so 0, 0 is sent; the id is what counts.
    for (int64_t id : fingers) sink.touch(HALMA_NUVI_TOUCH_CANCELLED, id, 0, 0);
}

void InputMapper::finger(const SDL_TouchFingerEvent& event, InputSink& sink) {
    const int64_t id = event.fingerId;
    // SDL gives finger positions as fractions of the window: 0.5 across a drawable of 1366 pixels
    // is 683.
    const float x = event.x * static_cast<float>(pixelWidth_);
    const float y = event.y * static_cast<float>(pixelHeight_);
    const auto down = std::find(fingersDown_.begin(), fingersDown_.end(), id);
    switch (event.type) {
        case SDL_FINGERDOWN:
            // An id is listed once even if its down event comes twice, so a single up clears it.
            if (down == fingersDown_.end()) fingersDown_.push_back(id);
            sink.touch(HALMA_NUVI_TOUCH_BEGAN, id, x, y);
            break;
        case SDL_FINGERMOTION:
            // Movement of a finger that was cancelled while still on the glass is dropped.
            if (down != fingersDown_.end()) sink.touch(HALMA_NUVI_TOUCH_MOVED, id, x, y);
            break;
        case SDL_FINGERUP:
            // The game was already told of this touch's end by the cancel, so the late up stays
            // unheard.
            if (down == fingersDown_.end()) break;
            fingersDown_.erase(down);
            sink.touch(HALMA_NUVI_TOUCH_ENDED, id, x, y);
            break;
        default:
            break;
    }
}

bool InputMapper::handle(const SDL_Event& event, InputSink& sink) {
    if (!fromFinger(event)) {
        if (const auto step = mouse_.handle(event)) {
            sink.touch(phaseOf(step->phase), MOUSE_TOUCH_ID, step->x * scaleX_, step->y * scaleY_);
        }
    }
    switch (background_.handle(event)) {
        case engine::SdlBackground::Change::TO_BACKGROUND:
            sink.background();
            break;
        case engine::SdlBackground::Change::TO_FOREGROUND:
            sink.foreground();
            break;
        case engine::SdlBackground::Change::NONE:
            break;
    }
    switch (event.type) {
        case SDL_QUIT:
            // Fingers are released before the game is asked, because it may take the close and
            // play on, and their up events will then be ignored.
            cancelTouches(sink);
            return sink.close();
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            finger(event.tfinger, sink);
            break;
        case SDL_KEYDOWN: {
            const SDL_Keycode key = event.key.keysym.sym;
            // Tested before the Enter key, so that Alt+Enter does not also type a line break into
            // a field. A repeat of the toggle key ends in this branch too and does nothing.
            if (engine::isFullscreenToggle(event.key)) {
                if (!event.key.repeat) sink.toggleFullscreen();
            } else if (engine::isBackKey(key)) {
                if (!event.key.repeat) sink.back();
            } else if (textInput_ && key == SDLK_BACKSPACE) {
                // Repeats are let through here, unlike the back key, so holding Backspace goes on
                // deleting.
                sink.deleteBackward();
            } else if (textInput_ && engine::isEnterKey(key)) {
                sink.text("\n");
            }
            break;
        }
        case SDL_TEXTINPUT:
            if (textInput_) sink.text(event.text.text);
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    sink.resized();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    sink.exposed();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    cancelTouches(sink);
                    break;
                default:
                    break;
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // A renderer reset is handled like an uncovered window: the full redraw it asks for
            // also rebuilds the texture.
            sink.exposed();
            break;
        default:
            break;
    }
    return true;
}

}  // namespace desktop
