#pragma once
// Scene factories of the game's screens, by class name ("SceneMenu", "ScenePlayOff", ...). Each
// screen registers its own `scene` member when the screens layer starts; the transitions table
// and start-up find the next screen here, so the frame does not depend on the screens.
#include <functional>
#include <string>

namespace engine {
class Scene;
}

class ScreenRegistry {
  public:
    using Factory = std::function<engine::Scene*()>;

    // Replaces an earlier factory of that name.
    static void add(const std::string& name, Factory factory);
    static void remove(const std::string& name);
    static void clear();
    static bool has(const std::string& name);
    // A new scene of that screen; nullptr (and a log line) when none is registered or the
    // screen could not be made.
    static engine::Scene* createScene(const std::string& name);
};
