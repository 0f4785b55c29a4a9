#pragma once
// Layer: a full-screen node (content size = visible size, lower-left corner at its position)
// that screens derive from. Input comes through listeners registered with the director's event
// dispatcher and bound to the layer (EventDispatcher.h).
#include "engine/Node.h"

namespace engine {

class Layer : public Node {
  public:
    static Layer* create();

  protected:
    Layer();
};

}  // namespace engine
