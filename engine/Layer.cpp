/*
 * Builds a node the size of the visible area and, on request, connects the event dispatcher to its
 * virtual handlers. The default handlers do nothing and claim no touch, so a screen overrides just
 * those it needs.
 */
#include "engine/Layer.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"

namespace engine {

Layer::Layer() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    // The visible size is read once, at construction; nothing here follows a later change of it.
    setContentSize(Director::shared().getVisibleSize());
}

Layer* Layer::create() {
    auto* layer = new Layer();
    layer->autorelease();
    return layer;
}

// Every call registers three more listeners, so a second call on the same layer would add a second
// set beside the first.
void Layer::listenForInput(bool swallowTouches) {
    // The listeners go before the layer does (its clean-up or deletion drops them), so they may
    // hold it unowned.
    EventDispatcher& dispatcher = Director::shared().getEventDispatcher();
    auto* touch = TouchListener::create();
    touch->setSwallowTouches(swallowTouches);
    // The handlers are virtual, so these calls through this reach a derived screen's overrides.
    touch->onTouchBegan = [this](const Touch& t) { return onTouchBegan(t); };
    touch->onTouchMoved = [this](const Touch& t) { onTouchMoved(t); };
    touch->onTouchEnded = [this](const Touch& t) { onTouchEnded(t); };
    touch->onTouchCancelled = [this](const Touch& t) { onTouchCancelled(t); };
    dispatcher.addListener(touch, this);

    auto* keys = KeyboardListener::create();
    keys->onKeyPressed = [this](int code) { onKeyPressed(code); };
    keys->onKeyReleased = [this](int code) { onKeyReleased(code); };
    dispatcher.addListener(keys, this);

    auto* accelerometer = AccelerationListener::create();
    accelerometer->onAcceleration = [this](const Acceleration& a) { onAcceleration(a); };
    dispatcher.addListener(accelerometer, this);
}

bool Layer::onTouchBegan(const Touch&) {
    return false;
}
void Layer::onTouchMoved(const Touch&) {}
void Layer::onTouchEnded(const Touch&) {}
void Layer::onTouchCancelled(const Touch&) {}
void Layer::onKeyPressed(int) {}
void Layer::onKeyReleased(int) {}
void Layer::onAcceleration(const Acceleration&) {}

}  // namespace engine
