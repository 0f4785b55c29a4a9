#pragma once
// The online play scene as the message handling sees it. The scene ("ScenePlayOn", the running
// scene's layer with tag 1) derives from this so that the room master's handling of a client's
// late answer can clear the misses counted against that client.
#include <cstdint>

namespace engine {
class Node;
}

class OnlinePlayActions {
  public:
    virtual ~OnlinePlayActions() = default;
    // The client of roster index `player` answered: its wait-miss counter goes back to 0.
    virtual void resetWaitMiss(int32_t player) = 0;

    // The layer name the online play scene carries.
    static constexpr const char* SCENE_NAME = "ScenePlayOn";
    // True when the running scene's layer with tag 1 is named "ScenePlayOn".
    static bool isRunning();
    // That layer as OnlinePlayActions when it is running and offers them, else nullptr.
    static OnlinePlayActions* running();
};
