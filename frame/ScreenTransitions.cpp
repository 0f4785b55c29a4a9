/*
 * Turns a screen's name and selector into a scene change: a table row is found, its scene made,
 * wrapped in the row's transition and handed to the director.
 */
#include "frame/ScreenTransitions.h"

#include "engine/Director.h"
#include "engine/Transition.h"
#include "frame/ScreenRegistry.h"

const ScreenTransition* findScreenTransition(const std::string& from, int32_t selector) {
    for (const ScreenTransition& row : SCREEN_TRANSITIONS) {
        // Comparing with a std::string compares the text, not the pointers. The first match wins,
        // and the returned pointer stays valid because the table is a constant with static
        // lifetime.
        if (from == row.from && selector == row.selector) return &row;
    }
    return nullptr;
}

engine::Scene* wrapInTransition(TransitionKind kind, double duration, engine::Scene* next) {
    if (next == nullptr) return nullptr;
    switch (kind) {
        case TransitionKind::FADE:
            return engine::TransitionFade::create(duration, next);
        case TransitionKind::SLIDE_FROM_TOP:
            return engine::TransitionSlide::fromTop(duration, next);
        case TransitionKind::SLIDE_FROM_BOTTOM:
            return engine::TransitionSlide::fromBottom(duration, next);
        case TransitionKind::NONE:
            break;
    }
    // Reached for NONE, where the duration is ignored.
    return next;
}

bool runScreenTransition(const ScreenTransition& row) {
    // The scene is made before the director is touched, so a failure leaves the running scene in
    // place.
    engine::Scene* next = ScreenRegistry::createScene(row.to);
    if (next == nullptr) return false;
    engine::Director::shared().replaceScene(wrapInTransition(row.kind, row.duration, next));
    return true;
}
