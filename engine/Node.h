#pragma once
// Node: the element of the scene graph, and the base class of every visual node.
//
// API overview
//   Node* n = Node::create();            // autoreleased; a parent's addChild retains it
//   parent->addChild(n, z, tag);         // or addChild(n, z, "name"); z = local drawing order
//   n->setPosition(x, y); n->setAnchorPoint({0.5f, 0.5f}); n->setContentSize({w, h});
//   n->setScale(s) / setScaleX / setScaleY; setRotation(degrees, clockwise);
//   n->setOpacity(0..255); setColor({r, g, b}); setVisible(false); setTag(1); setName("x");
//   parent->getChildByTag(1); getChildByName("x"); n->removeFromParent();  // stops its actions,
//                                                                          // timers, listeners
//   n->getBoundingBox();                 // in the parent's space
//   n->convertToNodeSpace(worldPoint); n->convertToWorldSpace(localPoint);
//   n->runAction(Sequence::create(DelayTime::create(0.5), CallFunc::create([] {...})));
//   n->stopAllActions(); stopActionByTag(t); getNumberOfRunningActions();
//   n->schedule([this](float dt) { listen(dt); }, 0.1, "listen"); unschedule("listen");
//   n->scheduleOnce(callback, delay, "key"); isScheduled("key"); scheduleUpdate();
//   n->pause(); n->resume();             // holds both its actions and its timers
//
// Ownership: a node retains its children and its running actions. A node is "running" while it
// is in the scene the director shows (between onEnter and onExit); only running, unpaused nodes
// tick their timers and actions and receive input. Actions run on a node that is not running yet
// wait until it enters.
//
// Deriving (sprites, labels, menus, ...): override draw() to emit the node's own content through
// the renderer, visit() to change how the subtree is drawn (clipping), update() for per-frame
// work (after scheduleUpdate()), and onEnter/onExit/cleanup to hook the life cycle (always call
// the base). Children with z < 0 are drawn before the node's own content, the others after it;
// equal z keeps the order of adding (a change of z counts as a new adding).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/RefPtr.h"
#include "engine/Scheduler.h"
#include "engine/Transform.h"

namespace engine {

class Action;
class Renderer;

constexpr int INVALID_TAG = -1;

class Node : public Ref {
  public:
    static Node* create();

    // ---- Geometry ----
    void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(x, position_.y); }
    void setPositionY(float y) { setPosition(position_.x, y); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    // The point of the content (0..1 in each axis) that sits at the position and about which the
    // node scales and rotates.
    void setAnchorPoint(const Vec2& anchor) { anchorPoint_ = anchor; }
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const;
    // Scenes and layers place their lower-left corner at the position whatever the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchorPointForPosition_ = ignore; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }

    virtual void setContentSize(const Size& size) { contentSize_ = size; }
    const Size& getContentSize() const { return contentSize_; }

    void setScale(float scale) { scaleX_ = scaleY_ = scale; }
    void setScale(float scaleX, float scaleY) {
        scaleX_ = scaleX;
        scaleY_ = scaleY;
    }
    void setScaleX(float scaleX) { scaleX_ = scaleX; }
    void setScaleY(float scaleY) { scaleY_ = scaleY; }
    // The x scale; meaningful as "the" scale when both axes agree.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Degrees, clockwise.
    void setRotation(float degrees) { rotation_ = degrees; }
    float getRotation() const { return rotation_; }

    // ---- Look ----
    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(const Color3B& color) { color_ = color; }
    const Color3B& getColor() const { return color_; }
    // When enabled, the node's opacity (colour) multiplies into its children's drawing.
    void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool enabled) { cascadeColor_ = enabled; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    // What the node is drawn with in the current visit (own values times cascaded ones).
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }

    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }

    // ---- Identity ----
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    // ---- Tree ----
    // Adds a child (retained) at drawing order `localZOrder`. A child that already has a parent
    // is refused with a log line.
    virtual void addChild(Node* child, int localZOrder = 0);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    // Removes a child; with cleanup its actions, timers and listeners (and its subtree's) stop.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);

    // The first direct child with that tag or name, or nullptr.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // The first node of that name in the subtree below this one (depth first, drawing order).
    Node* findDescendantByName(const std::string& name) const;
    // Children in drawing order.
    const std::vector<Node*>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }

    // ---- Space ----
    // The transform from this node's space to its parent's.
    Transform getNodeToParentTransform() const;
    Transform getNodeToWorldTransform() const;
    // (0, 0, content size) in the parent's space: the axis-aligned bounds after scale and rotation.
    // Nodes whose picture is not their content rectangle (skeletons) answer their own.
    virtual Rect getBoundingBox() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // As the two above, with the anchor point as the origin of node space.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;

    // ---- Actions ----
    // Runs an action on this node (retained until it ends or is stopped). Returns the action.
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const { return actions_.size(); }

    // ---- Timers ----
    void schedule(ScheduleCallback callback, double interval, const std::string& key);
    void schedule(ScheduleCallback callback, double interval, uint32_t repeat, double delay,
                  const std::string& key);
    void scheduleOnce(ScheduleCallback callback, double delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Calls update(dt) every frame.
    void scheduleUpdate() { updateScheduled_ = true; }
    void unscheduleUpdate() { updateScheduled_ = false; }
    void unscheduleAllCallbacks();
    virtual void update(float dt);

    // Holds (resume: releases) this node's actions and timers; children are not affected.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }

    // ---- Life cycle ----
    bool isRunning() const { return running_; }
    // Entering the running scene; children follow. Running actions start ticking.
    virtual void onEnter();
    // The transition that brought the scene in has finished (at once when there was none).
    virtual void onEnterTransitionDidFinish();
    // The scene starts leaving through a transition.
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions, timers and input listeners of this node and its subtree.
    virtual void cleanup();
    // A call-back run (once per entering) from onEnterTransitionDidFinish.
    void setOnEnterTransitionDidFinishCallback(std::function<void()> callback) {
        onEnterTransitionDidFinishCallback_ = std::move(callback);
    }

    // ---- Drawing ----
    // Draws the subtree: children behind, own content, children in front. Invisible nodes draw
    // nothing. `parentTransform` maps the parent's space to the screen's design space.
    virtual void visit(Renderer& renderer, const Transform& parentTransform, uint8_t parentOpacity,
                       const Color3B& parentColor);
    // Draws the node's own content; `transform` maps node space to design space.
    virtual void draw(Renderer& renderer, const Transform& transform);

    // ---- Debug ----
    // Number of nodes alive in the process (leak checks in tests).
    static int64_t getLiveCount();

    // Engine internals, called by the scheduler and the event dispatcher.
    void tickTimers(double dt, uint64_t frame);
    void tickActions(double dt, uint64_t frame);
    void addListenerReference() { ++listenerCount_; }
    void removeListenerReference() { --listenerCount_; }

  protected:
    Node();
    ~Node() override;

    // Children with z < 0 and the rest, for visit() overrides.
    void visitChildren(Renderer& renderer, const Transform& transform, bool behind);

  private:
    void insertChild(Node* child);
    void detachChild(std::size_t index, bool cleanup);

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    uint8_t opacity_ = 255;
    uint8_t displayedOpacity_ = 255;
    Color3B color_;
    Color3B displayedColor_;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;
    bool visible_ = true;
    bool ignoreAnchorPointForPosition_ = false;
    int tag_ = INVALID_TAG;
    std::string name_;

    int localZOrder_ = 0;
    uint64_t orderOfArrival_ = 0;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;

    bool running_ = false;
    bool paused_ = false;
    bool transitionFinished_ = false;
    bool updateScheduled_ = false;
    std::vector<RefPtr<Action>> actions_;
    NodeTimers timers_;
    int listenerCount_ = 0;
    std::function<void()> onEnterTransitionDidFinishCallback_;
};

}  // namespace engine
