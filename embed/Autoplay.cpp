/*
 * Keeps a PlayAutopilot only while autoplay is on: setOn creates or drops it, and frame hands it
 * the time and the shown screen.
 */
#include "embed/Autoplay.h"

#include <utility>

#include "embed/ScreenQueries.h"
#include "engine/Random.h"

namespace embed {

Autoplay::Autoplay(PlayAutopilot::TapFunction tap) : tap_(std::move(tap)) {}

Autoplay::~Autoplay() = default;

void Autoplay::setOn(bool on) {
    if (on == isOn()) return;
    if (!on) {
        pilot_.reset();
        return;
    }
    // tap_ is copied, so a later pilot can use it too.
    pilot_ = std::make_unique<PlayAutopilot>(
        tap_, [](int lo, int hi) { return engine::Random::shared().intInRange(lo, hi); });
}

void Autoplay::frame(double dt) {
    if (pilot_) pilot_->frame(dt, shownScreen());
}

}  // namespace embed
