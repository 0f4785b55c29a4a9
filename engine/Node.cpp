/*
 * Implements the scene graph: a retained tree, sorted by z, in which each node carries its own
 * transform, look, actions and timers. Life cycle calls run from a node down to its children over
 * a retained copy of the child list, because the hooks may add or remove nodes. The running flag
 * decides whether an added child enters at once and, with the paused flag, whether a tick goes on.
 * Drawing hands transform, opacity and colour down the same tree.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"

namespace engine {

namespace {
// Both counters are plain integers without locking, so nodes must be created, added and destroyed
// on one thread.
int64_t liveNodes = 0;
uint64_t nextOrderOfArrival = 1;
}  // namespace

Node::Node() : orderOfArrival_(nextOrderOfArrival++) {
    ++liveNodes;
}

Node::~Node() {
    for (auto& action : actions_) action->stop();
    actions_.clear();
    timers_.clear();
    if (listenerCount_ > 0) Director::shared().getEventDispatcher().removeListenersForNode(this);
    // A child may outlive this node if something else retains it, so its parent pointer is cleared
    // before the reference is dropped. Neither onExit nor cleanup is called from here.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    --liveNodes;
}

Node* Node::create() {
    auto* node = new Node();
    node->autorelease();
    return node;
}

int64_t Node::getLiveCount() {
    return liveNodes;
}

void Node::setPosition(const Vec2& position) {
    position_ = position;
}

Vec2 Node::getAnchorPointInPoints() const {
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

// ---- Tree ----

void Node::insertChild(Node* child) {
    // Children stay sorted by (z, order of arrival); the newest arrival goes after its equals.
    auto it = std::find_if(children_.begin(), children_.end(), [&](const Node* other) {
        return other->localZOrder_ > child->localZOrder_;
    });
    // With z values 0, 1, 1, 2 in the list, a new child with z 1 goes in at index 3, just before
    // the 2.
    children_.insert(it, child);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child) {
        log("Node::addChild: no child given");
        return;
    }
    if (child->parent_ || child == this) {
        log("Node::addChild: the child already has a parent");
        return;
    }
    // This reference is given back in detachChild or in the destructor.
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextOrderOfArrival++;
    insertChild(child);
    // Under a running parent the child enters at once, and it also gets the transition call if the
    // parent has already had its own. Otherwise both wait for the parent's calls.
    if (running_) {
        child->onEnter();
        if (transitionFinished_) child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // Set before the child is attached, so that its onEnter can already read the tag.
    if (child) child->setTag(tag);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) child->setName(name);
    addChild(child, localZOrder);
}

// The child leaves the list first, so hooks no longer find it there, but its parent pointer stays
// valid through onExit and cleanup. The release comes last because it may delete the child.
void Node::detachChild(std::size_t index, bool cleanup) {
    Node* child = children_[index];
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(static_cast<std::size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

// Works from the back, so an erase shifts no siblings, and looks at the list afresh each round
// because the hooks may change it.
void Node::removeAllChildren(bool cleanup) {
    while (!children_.empty()) detachChild(children_.size() - 1, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_) {
        if (child->name_ == name) return child;
    }
    return nullptr;
}

Node* Node::findDescendantByName(const std::string& name) const {
    for (Node* child : children_) {
        if (child->name_ == name) return child;
        // The subtree of an earlier child is searched before the next sibling, so a deep match
        // there wins over a later direct child.
        if (Node* found = child->findDescendantByName(name)) return found;
    }
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    if (z == localZOrder_) return;
    if (!parent_) {
        localZOrder_ = z;
        return;
    }
    auto& siblings = parent_->children_;
    // The node must leave the list before its z changes, or the list would be out of order when
    // insertChild searches it. No reference changes hands, as the parent keeps its own.
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    localZOrder_ = z;
    orderOfArrival_ = nextOrderOfArrival++;
    parent_->insertChild(this);
}

// ---- Space ----

Transform Node::getNodeToParentTransform() const {
    // The angle is negated because positive rotation is clockwise while the maths turns
    // counter-clockwise. An angle of exactly 0 skips the trigonometry.
    const double radians = -static_cast<double>(rotation_) * std::numbers::pi / 180.0;
    const float cosR = rotation_ == 0.0f ? 1.0f : static_cast<float>(std::cos(radians));
    const float sinR = rotation_ == 0.0f ? 0.0f : static_cast<float>(std::sin(radians));
    Transform t{cosR * scaleX_, sinR * scaleX_, -sinR * scaleY_, cosR * scaleY_, 0.0f, 0.0f};
    const Vec2 anchor = getAnchorPointInPoints();
    Vec2 origin = position_;
    if (ignoreAnchorPointForPosition_) origin += anchor;
    // Shifts the result so that the anchor lands on the origin. For a 100 x 40 node with anchor
    // (0.5, 0.5), scale 2 and position (200, 100), the anchor is (50, 20) and the shift is (200 -
    // 100, 100 - 40) = (100, 60).
    t.tx = origin.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = origin.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

Transform Node::getNodeToWorldTransform() const {
    Transform t = getNodeToParentTransform();
    // Each ancestor is multiplied on the left, so the node's own transform applies first and the
    // root's last. Nothing is cached; every call walks up to the root.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(
        {0.0f, 0.0f, contentSize_.width, contentSize_.height});
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getNodeToWorldTransform().inverse().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

// ---- Actions ----

Action* Node::runAction(Action* action) {
    if (!action) {
        log("Node::runAction: no action given");
        return nullptr;
    }
    if (action->getTarget()) {
        log("Node::runAction: the action is already running");
        return action;
    }
    // The list takes its reference before the action starts. The start frame keeps tickActions
    // from stepping the action in the frame that started it.
    actions_.emplace_back(action);
    action->setStartFrame(Scheduler::currentFrame());
    action->startWithTarget(this);
    return action;
}

void Node::stopAction(Action* action) {
    auto it = std::find(actions_.begin(), actions_.end(), action);
    if (it == actions_.end()) return;
    // Erasing the entry may drop the last reference, so this one keeps the action alive through
    // stop().
    RefPtr<Action> held = *it;
    actions_.erase(it);
    held->stop();
}

void Node::stopActionByTag(int tag) {
    for (auto& action : actions_) {
        if (action->getTag() == tag) {
            // stopAction erases from the list being walked, so the loop must end here.
            stopAction(action.get());
            return;
        }
    }
}

void Node::stopAllActionsByTag(int tag) {
    while (Action* action = getActionByTag(tag)) stopAction(action);
}

void Node::stopAllActions() {
    std::vector<RefPtr<Action>> stopped;
    // The list is emptied before any stop() runs, so an action started meanwhile goes into the
    // fresh list and is kept.
    stopped.swap(actions_);
    for (auto& action : stopped) action->stop();
}

Action* Node::getActionByTag(int tag) const {
    for (const auto& action : actions_) {
        if (action->getTag() == tag) return action.get();
    }
    return nullptr;
}

void Node::tickActions(double dt, uint64_t frame) {
    if (actions_.empty()) return;
    // The copy retains the actions and keeps the loop valid when a step starts or stops some of
    // them.
    const std::vector<RefPtr<Action>> snapshot = actions_;
    for (const auto& action : snapshot) {
        // Skip actions stopped by an earlier call-back of this tick, and those run during it.
        if (action->getTarget() != this || action->getStartFrame() == frame) continue;
        action->step(dt);
        // The step itself may have stopped the action, so the target is checked again.
        if (action->isDone() && action->getTarget() == this) stopAction(action.get());
        // A step may also pause the node or take it out of the scene; the remaining actions then
        // wait.
        if (!running_ || paused_) break;
    }
}

// ---- Timers ----

void Node::schedule(ScheduleCallback callback, double interval, const std::string& key) {
    schedule(std::move(callback), interval, REPEAT_FOREVER, 0.0, key);
}

void Node::schedule(ScheduleCallback callback, double interval, uint32_t repeat, double delay,
                    const std::string& key) {
    timers_.add(key, std::move(callback), interval, repeat, delay, Scheduler::currentFrame());
}

void Node::scheduleOnce(ScheduleCallback callback, double delay, const std::string& key) {
    schedule(std::move(callback), 0.0, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    timers_.remove(key);
}

bool Node::isScheduled(const std::string& key) const {
    return timers_.contains(key);
}

void Node::unscheduleAllCallbacks() {
    timers_.clear();
    updateScheduled_ = false;
}

void Node::update(float) {}

void Node::tickTimers(double dt, uint64_t frame) {
    if (updateScheduled_) update(static_cast<float>(dt));
    // update() may have paused the node or taken it out of the scene, in which case its timers
    // must not fire.
    if (!running_ || paused_) return;
    if (!timers_.empty()) timers_.tick(dt, frame);
}

// ---- Life cycle ----

void Node::onEnter() {
    // Set before the children are visited: a child added by a hook then enters through addChild,
    // and the running check below keeps it from entering twice.
    running_ = true;
    transitionFinished_ = false;
    const std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (const auto& child : children) {
        if (child->parent_ == this && !child->running_) child->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    transitionFinished_ = true;
    const std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (const auto& child : children) {
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
    }
    if (onEnterTransitionDidFinishCallback_) {
        // The copy lets the callback replace itself while it runs.
        auto callback = onEnterTransitionDidFinishCallback_;
        callback();
    }
}

void Node::onExitTransitionDidStart() {
    const std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (const auto& child : children) child->onExitTransitionDidStart();
}

void Node::onExit() {
    running_ = false;
    transitionFinished_ = false;
    const std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (const auto& child : children) {
        // A child that an earlier hook removed has already had its onExit and is skipped.
        if (child->running_) child->onExit();
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    if (listenerCount_ > 0) Director::shared().getEventDispatcher().removeListenersForNode(this);
    const std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (const auto& child : children) child->cleanup();
}

// ---- Drawing ----

void Node::visit(Renderer& renderer, const Transform& parentTransform, uint8_t parentOpacity,
                 const Color3B& parentColor) {
    if (!visible_) return;
    displayedOpacity_ = opacity_;
    displayedColor_ = color_;
    if (parent_ && parent_->cascadeOpacity_) {
        // Integer scaling that rounds down: opacity 200 under a parent at 128 gives 25600 / 255 =
        // 100. A parent at 255 leaves the value unchanged.
        displayedOpacity_ = static_cast<uint8_t>(opacity_ * parentOpacity / 255);
    }
    if (parent_ && parent_->cascadeColor_) {
        displayedColor_ = {static_cast<uint8_t>(color_.r * parentColor.r / 255),
                           static_cast<uint8_t>(color_.g * parentColor.g / 255),
                           static_cast<uint8_t>(color_.b * parentColor.b / 255)};
    }
    const Transform transform = parentTransform * getNodeToParentTransform();
    // Children with negative z are drawn first, so they end up behind the node's own content.
    visitChildren(renderer, transform, true);
    draw(renderer, transform);
    visitChildren(renderer, transform, false);
}

void Node::visitChildren(Renderer& renderer, const Transform& transform, bool behind) {
    // This walks the live list, not a copy, so drawing code must not add, remove or reorder this
    // node's children.
    for (Node* child : children_) {
        if ((child->localZOrder_ < 0) != behind) continue;
        child->visit(renderer, transform, displayedOpacity_, displayedColor_);
    }
}

void Node::draw(Renderer&, const Transform&) {}

}  // namespace engine
