#pragma once
// Delivers input to listeners bound to nodes (Director::shared().getEventDispatcher()).
//
// Touch: one touch at a time, in design coordinates. touchBegan offers the touch to the touch
// listeners top-most first, by the drawing order of their nodes (a node drawn later is on top;
// of several listeners of one node the one added last goes first). A listener claims the touch by
// answering true; claimers hear moved, ended or cancelled. A swallowing claimer ends the offer.
// Keys and accelerometer events go to every listener of their kind, top-most first.
//
// Only listeners whose node is running in the active scene hear anything; during a transition
// the director sets no root and all input is dropped. A touch that begins while another is down
// cancels the first.
#include <functional>
#include <vector>

#include "engine/EventListener.h"
#include "engine/RefPtr.h"

namespace engine {

class Node;

class EventDispatcher {
  public:
    // Registers a listener (retained) bound to `node`, which must be alive.
    void addListener(EventListener* listener, Node* node);
    void removeListener(EventListener* listener);
    void removeListenersForNode(Node* node);
    void removeAllListeners();
    std::size_t getListenerCount() const { return listeners_.size(); }

    // The scene whose nodes may hear input; nullptr drops all input. Set by the director.
    void setRoot(Node* root);
    Node* getRoot() const { return root_; }

    // Offered every touch before the listeners (the host's own buttons drawn over the game);
    // answering true takes the touch away from the scene, moved and ended included.
    using TouchFilter = std::function<bool(const Vec2& location)>;
    void setTouchFilter(TouchFilter filter) { touchFilter_ = std::move(filter); }

    // Input from the backend, in design coordinates (origin bottom-left).
    void touchBegan(const Vec2& location);
    void touchMoved(const Vec2& location);
    void touchEnded(const Vec2& location);
    void touchCancelled();
    bool isTouchActive() const { return touchActive_; }
    void keyPressed(int keyCode);
    void keyReleased(int keyCode);
    void acceleration(const Acceleration& value);

  private:
    // Registered, enabled listeners of `type` whose nodes are running under the root, top first.
    std::vector<RefPtr<EventListener>> listenersTopFirst(EventListener::Type type) const;
    bool canHear(const EventListener* listener) const;
    void finishTouch(bool cancelled);

    std::vector<RefPtr<EventListener>> listeners_;
    Node* root_ = nullptr;
    TouchFilter touchFilter_;
    Touch touch_;
    bool touchActive_ = false;
    std::vector<RefPtr<EventListener>> claimers_;
};

}  // namespace engine
