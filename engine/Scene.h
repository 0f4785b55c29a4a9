#pragma once
// Scene: the root of what the director shows. A scene covers the visible area (its content size
// is the director's visible size when it is made) and places its lower-left corner at its
// position. Each screen of the game is one layer alone in its own scene.
#include "engine/Node.h"

namespace engine {

class Scene : public Node {
  public:
    static Scene* create();

  protected:
    Scene();
};

}  // namespace engine
