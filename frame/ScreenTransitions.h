#pragma once
// Which screen follows which: a screen that closes looks up its own name and its next-screen
// selector here. A selector not listed for a screen leaves it where it is (frozen).
#include <cstdint>
#include <string>

namespace engine {
class Scene;
}

enum class TransitionKind {
    NONE,               // immediate replacement
    FADE,               // through black
    SLIDE_FROM_TOP,     // the new screen drops in from the top edge
    SLIDE_FROM_BOTTOM,  // the new screen rises from the bottom edge
};

struct ScreenTransition {
    const char* from;
    int32_t selector;
    const char* to;
    TransitionKind kind;
    double duration;
};

inline constexpr double FADE_TIME = 0.25;
inline constexpr double SLIDE_TIME = 0.5;
// Going home from a dialog fades a little slower.
inline constexpr double HOME_FADE_TIME = 0.35;

inline constexpr ScreenTransition SCREEN_TRANSITIONS[] = {
    {"SceneSplash", 0, "SceneMenu", TransitionKind::NONE, 0.0},
    {"SceneMenu", 1, "DialogPlaySelects", TransitionKind::FADE, FADE_TIME},
    {"DialogPlaySelects", 0, "SceneMenu", TransitionKind::FADE, FADE_TIME},
    {"DialogPlaySelects", 1, "SceneWaitingRoom", TransitionKind::SLIDE_FROM_BOTTOM, SLIDE_TIME},
    {"DialogPlaySelects", 2, "ScenePlayerSelects", TransitionKind::SLIDE_FROM_BOTTOM, SLIDE_TIME},
    {"DialogPlaySelects", 3, "ScenePlayOff", TransitionKind::SLIDE_FROM_BOTTOM, SLIDE_TIME},
    {"ScenePlayerSelects", 0, "DialogPlaySelects", TransitionKind::SLIDE_FROM_TOP, SLIDE_TIME},
    {"ScenePlayerSelects", 1, "ScenePlayOff", TransitionKind::FADE, FADE_TIME},
    {"ScenePlayOff", 0, "SceneMenu", TransitionKind::SLIDE_FROM_TOP, SLIDE_TIME},
    {"ScenePlayOff", 1, "ScenePlayOff", TransitionKind::FADE, FADE_TIME},
    {"SceneWaitingRoom", 0, "DialogPlaySelects", TransitionKind::SLIDE_FROM_TOP, SLIDE_TIME},
    {"SceneWaitingRoom", 1, "ScenePlayOn", TransitionKind::FADE, FADE_TIME},
    {"ScenePlayOn", 0, "SceneMenu", TransitionKind::SLIDE_FROM_TOP, SLIDE_TIME},
    {"ScenePlayOn", 1, "ScenePlayOn", TransitionKind::FADE, FADE_TIME},
};

// The row for that screen and selector, or nullptr.
const ScreenTransition* findScreenTransition(const std::string& from, int32_t selector);

// The scene to hand to the director: `next` itself, or wrapped in the transition.
engine::Scene* wrapInTransition(TransitionKind kind, double duration, engine::Scene* next);

// Makes the row's next screen (from the registry) and replaces the running scene with it.
// False when the screen is not registered or could not be made.
bool runScreenTransition(const ScreenTransition& row);
