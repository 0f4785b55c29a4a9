/*
 * Keeps toasts in arrival order with one clock for the front one, which advance() moves on and
 * show() restarts when the queue was empty.
 */
#include "desktop/host/ToastQueue.h"

#include "engine/Log.h"

namespace desktop {

namespace {

constexpr double SHORT_SECONDS = 2.0;
constexpr double LONG_SECONDS = 3.5;

}  // namespace

double ToastQueue::secondsFor(int32_t duration) {
    if (duration == 1) return LONG_SECONDS;
    if (duration <= 0) return SHORT_SECONDS;
    return duration / 1000.0;
}

void ToastQueue::show(const std::string& text, int32_t duration) {
    engine::log("toast: %s", text.c_str());
    if (queue_.empty()) shown_ = 0.0;
    queue_.push_back({text, secondsFor(duration)});
}

void ToastQueue::advance(double dt) {
    shown_ += dt;
    // A long frame may finish several toasts at once.
    while (!queue_.empty() && shown_ >= queue_.front().seconds) {
        // The surplus carries over: with toasts of 2 s and 3.5 s, advance(2.5) drops the first and
        // leaves the second at 0.5 s.
        shown_ -= queue_.front().seconds;
        queue_.pop_front();
    }
    if (queue_.empty()) shown_ = 0.0;
}

const std::string* ToastQueue::current() const {
    return queue_.empty() ? nullptr : &queue_.front().text;
}

}  // namespace desktop
