#pragma once
// Input listeners. Make one, fill in its call-backs and register it bound to a node:
//
//   auto* touch = TouchListener::create();
//   touch->setSwallowTouches(true);
//   touch->onTouchBegan = [this](const Touch& t) { return
//   claims(convertToNodeSpace(t.getLocation())); }; touch->onTouchEnded = [this](const Touch& t) {
//   ... }; Director::shared().getEventDispatcher().addListener(touch, this);
//
// A listener lives as long as its node: it is dropped when the node is cleaned up (removed from
// its parent, or its scene replaced) or deleted, and it hears nothing while the node is not
// running in the active scene.
#include <functional>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {

// The device's back key (also the desktop's Escape).
constexpr int KEY_BACK = 6;

// The single touch, in design coordinates (origin bottom-left).
class Touch {
  public:
    Touch() = default;
    Touch(int id, const Vec2& start) : id_(id), start_(start), previous_(start), location_(start) {}

    int getId() const { return id_; }
    const Vec2& getLocation() const { return location_; }
    const Vec2& getPreviousLocation() const { return previous_; }
    const Vec2& getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    void moveTo(const Vec2& location) {
        previous_ = location_;
        location_ = location;
    }

  private:
    int id_ = 0;
    Vec2 start_;
    Vec2 previous_;
    Vec2 location_;
};

struct Acceleration {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double timestamp = 0.0;
};

class Node;

class EventListener : public Ref {
  public:
    enum class Type { TOUCH_ONE_BY_ONE, KEYBOARD, ACCELERATION };

    Type getType() const { return type_; }
    // A disabled listener hears nothing (it stays registered).
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // The node the listener is bound to while registered.
    Node* getNode() const { return node_; }
    void setNode(Node* node) { node_ = node; }

  protected:
    explicit EventListener(Type type) : type_(type) {}

  private:
    Type type_;
    bool enabled_ = true;
    Node* node_ = nullptr;
};

class TouchListener : public EventListener {
  public:
    static TouchListener* create();

    // Answers whether this listener claims the touch; only a claimer hears the rest of it.
    std::function<bool(const Touch&)> onTouchBegan;
    std::function<void(const Touch&)> onTouchMoved;
    std::function<void(const Touch&)> onTouchEnded;
    std::function<void(const Touch&)> onTouchCancelled;

    // A swallowing listener that claims a touch keeps it from the listeners below it.
    void setSwallowTouches(bool swallow) { swallowTouches_ = swallow; }
    bool isSwallowTouches() const { return swallowTouches_; }

  private:
    TouchListener() : EventListener(Type::TOUCH_ONE_BY_ONE) {}
    bool swallowTouches_ = false;
};

class KeyboardListener : public EventListener {
  public:
    static KeyboardListener* create();

    std::function<void(int keyCode)> onKeyPressed;
    std::function<void(int keyCode)> onKeyReleased;

  private:
    KeyboardListener() : EventListener(Type::KEYBOARD) {}
};

class AccelerationListener : public EventListener {
  public:
    static AccelerationListener* create();

    std::function<void(const Acceleration&)> onAcceleration;

  private:
    AccelerationListener() : EventListener(Type::ACCELERATION) {}
};

}  // namespace engine
