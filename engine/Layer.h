#pragma once
// Layer: a full-screen node (content size = visible size, lower-left corner at its position)
// that screens derive from.
//
// A screen that takes input calls listenForInput() once while it is built: that registers a
// single-touch listener (swallowing the touches it claims), a keyboard listener and an
// accelerometer listener, all bound to the layer so they live and die with it, which call the
// virtual handlers below. Touch locations are in design coordinates; convert them with
// convertToNodeSpace().
#include "engine/EventListener.h"
#include "engine/Node.h"

namespace engine {

class Layer : public Node {
  public:
    static Layer* create();

    void listenForInput(bool swallowTouches = true);

    // Answers whether the layer claims the touch; only then do moved/ended/cancelled follow.
    virtual bool onTouchBegan(const Touch& touch);
    virtual void onTouchMoved(const Touch& touch);
    virtual void onTouchEnded(const Touch& touch);
    virtual void onTouchCancelled(const Touch& touch);
    virtual void onKeyPressed(int keyCode);
    virtual void onKeyReleased(int keyCode);
    virtual void onAcceleration(const Acceleration& acceleration);

  protected:
    Layer();
};

}  // namespace engine
