/*
 * Keeps one list of listeners, each tied to a node, and turns raw input into calls on them. Key,
 * accelerometer and touch-began events take an ordered snapshot from listenersTopFirst, and
 * canHear is asked again before each call because an earlier call-back may have disabled or
 * removed a later listener. A touch carries state between events: touchBegan fills claimers_,
 * touchMoved reads it, and finishTouch empties it for both end and cancel.
 */
#include "engine/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {

namespace {
// Numbers the nodes under `node` in the order they are drawn.
void numberInDrawingOrder(Node* node, std::unordered_map<const Node*, int>& order, int& next) {
    // Children with a negative z order are numbered before the node and the rest after it, which
    // relies on getChildren listing the negative ones first. With children at z -1 and 0, the
    // first gets 0, the node 1 and the second 2.
    const auto& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        numberInDrawingOrder(children[i], order, next);
    }
    order[node] = next++;
    for (; i < children.size(); ++i) numberInDrawingOrder(children[i], order, next);
}
}  // namespace

void EventDispatcher::addListener(EventListener* listener, Node* node) {
    if (!listener || !node) {
        log("EventDispatcher::addListener: a listener needs a node");
        return;
    }
    if (listener->getNode()) {
        log("EventDispatcher::addListener: the listener is already registered");
        return;
    }
    listener->setNode(node);
    node->addListenerReference();
    listeners_.emplace_back(listener);
}

void EventDispatcher::removeListener(EventListener* listener) {
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end()) return;
    // Keeps the listener alive past the erase, since its node is still to be detached. claimers_
    // needs no update: without a node, canHear turns the listener down.
    RefPtr<EventListener> held = *it;
    listeners_.erase(it);
    if (Node* node = held->getNode()) node->removeListenerReference();
    held->setNode(nullptr);
}

void EventDispatcher::removeListenersForNode(Node* node) {
    std::vector<RefPtr<EventListener>> removed;
    // Stable, because the order of registration decides which of a node's listeners hears first.
    auto keep =
        std::stable_partition(listeners_.begin(), listeners_.end(),
                              [&](const RefPtr<EventListener>& l) { return l->getNode() != node; });
    removed.assign(keep, listeners_.end());
    listeners_.erase(keep, listeners_.end());
    for (auto& listener : removed) {
        node->removeListenerReference();
        listener->setNode(nullptr);
    }
}

void EventDispatcher::removeAllListeners() {
    std::vector<RefPtr<EventListener>> removed;
    removed.swap(listeners_);
    for (auto& listener : removed) {
        if (Node* node = listener->getNode()) node->removeListenerReference();
        listener->setNode(nullptr);
    }
    // A touch in progress is dropped here without a cancel call.
    claimers_.clear();
    touchActive_ = false;
}

void EventDispatcher::setRoot(Node* root) {
    // Cancelled while the old root is still set: with a null root canHear would refuse every
    // claimer, and none would learn that its touch is over.
    if (root != root_ && touchActive_) finishTouch(true);
    root_ = root;
}

bool EventDispatcher::canHear(const EventListener* listener) const {
    const Node* node = listener->getNode();
    return root_ && node && listener->isEnabled() && node->isRunning();
}

std::vector<RefPtr<EventListener>> EventDispatcher::listenersTopFirst(
    EventListener::Type type) const {
    std::vector<RefPtr<EventListener>> result;
    if (!root_) return result;
    std::unordered_map<const Node*, int> order;
    int next = 0;
    numberInDrawingOrder(root_, order, next);
    std::vector<std::pair<int, std::size_t>> keys;
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
        const EventListener* listener = listeners_[i].get();
        if (listener->getType() != type || !canHear(listener)) continue;
        // A node outside the root's tree has no number, so its listener is left out even if the
        // node is running.
        auto it = order.find(listener->getNode());
        if (it == order.end()) continue;
        keys.emplace_back(it->second, i);
    }
    // Descending by drawing number, then by place in listeners_: keys (0,0), (2,1) and (2,3) come
    // out as (2,3), (2,1), (0,0).
    std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a > b; });
    for (const auto& key : keys) result.push_back(listeners_[key.second]);
    return result;
}

void EventDispatcher::touchBegan(const Vec2& location) {
    if (touchActive_) finishTouch(true);
    // A filtered touch never becomes active, so its later moves and end return at once.
    if (touchFilter_ && touchFilter_(location)) return;
    if (!root_) return;
    touch_ = Touch(0, location);
    touchActive_ = true;
    claimers_.clear();
    for (const auto& listener : listenersTopFirst(EventListener::Type::TOUCH_ONE_BY_ONE)) {
        auto* touch = static_cast<TouchListener*>(listener.get());
        if (!canHear(touch) || !touch->onTouchBegan) continue;
        if (!touch->onTouchBegan(touch_)) continue;
        claimers_.push_back(listener);
        if (touch->isSwallowTouches()) break;
    }
}

void EventDispatcher::touchMoved(const Vec2& location) {
    if (!touchActive_) return;
    touch_.moveTo(location);
    // A copy, since a call-back may end the touch and so empty claimers_ during the loop.
    const auto claimers = claimers_;
    for (const auto& listener : claimers) {
        auto* touch = static_cast<TouchListener*>(listener.get());
        if (canHear(touch) && touch->onTouchMoved) touch->onTouchMoved(touch_);
    }
}

void EventDispatcher::touchEnded(const Vec2& location) {
    if (!touchActive_) return;
    touch_.moveTo(location);
    finishTouch(false);
}

void EventDispatcher::touchCancelled() {
    if (touchActive_) finishTouch(true);
}

void EventDispatcher::finishTouch(bool cancelled) {
    std::vector<RefPtr<EventListener>> claimers;
    // The state is cleared before any call-back runs, so one that cancels again does not repeat
    // this finish, and one that begins a new touch keeps that touch's claimers. touch_ is copied
    // below for the same reason.
    claimers.swap(claimers_);
    touchActive_ = false;
    const Touch touch = touch_;
    for (const auto& listener : claimers) {
        auto* l = static_cast<TouchListener*>(listener.get());
        if (!canHear(l)) continue;
        const auto& handler = cancelled ? l->onTouchCancelled : l->onTouchEnded;
        if (handler) handler(touch);
    }
}

void EventDispatcher::keyPressed(int keyCode) {
    for (const auto& listener : listenersTopFirst(EventListener::Type::KEYBOARD)) {
        auto* key = static_cast<KeyboardListener*>(listener.get());
        if (canHear(key) && key->onKeyPressed) key->onKeyPressed(keyCode);
    }
}

void EventDispatcher::keyReleased(int keyCode) {
    for (const auto& listener : listenersTopFirst(EventListener::Type::KEYBOARD)) {
        auto* key = static_cast<KeyboardListener*>(listener.get());
        if (canHear(key) && key->onKeyReleased) key->onKeyReleased(keyCode);
    }
}

void EventDispatcher::acceleration(const Acceleration& value) {
    for (const auto& listener : listenersTopFirst(EventListener::Type::ACCELERATION)) {
        auto* accel = static_cast<AccelerationListener*>(listener.get());
        if (canHear(accel) && accel->onAcceleration) accel->onAcceleration(value);
    }
}

}  // namespace engine
