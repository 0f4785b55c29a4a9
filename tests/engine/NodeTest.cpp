// The scene graph: drawing order, lookup, geometry and ownership.
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/AutoreleasePool.h"
#include "engine/headless/HeadlessRenderer.h"

using namespace engine;

namespace {

// Records the order in which nodes draw themselves.
class DrawProbe : public Node {
  public:
    // autorelease() hands the probe's first reference to the pool, so a parent must take its own
    // before the pool drains. The log is held by reference and has to outlive each frame that
    // draws the probe.
    static DrawProbe* create(std::vector<std::string>& log, const std::string& name) {
        auto* probe = new DrawProbe(log);
        probe->setName(name);
        probe->autorelease();
        return probe;
    }
    void draw(Renderer&, const Transform&) override { log_.push_back(getName()); }

  private:
    explicit DrawProbe(std::vector<std::string>& log) : log_(log) {}
    std::vector<std::string>& log_;
};

class NodeTest : public enginetest::SceneFixture {};

// Children with a negative order draw before their parent, the rest after it in rising order. Here
// -1 puts "behind" first, then come the parent, the three zeros as they were added, and b2
// although it was added second.
TEST_F(NodeTest, ChildrenDrawByLocalOrderTiesKeepAddingOrderBehindChildrenFirst) {
    std::vector<std::string> drawn;
    Node* parent = DrawProbe::create(drawn, "parent");
    scene_->addChild(parent);
    parent->addChild(DrawProbe::create(drawn, "a0"), 0);
    parent->addChild(DrawProbe::create(drawn, "b2"), 2);
    parent->addChild(DrawProbe::create(drawn, "c0"), 0);
    parent->addChild(DrawProbe::create(drawn, "behind"), -1);
    parent->addChild(DrawProbe::create(drawn, "d0"), 0);
    app().step();
    EXPECT_EQ(drawn, (std::vector<std::string>{"behind", "parent", "a0", "c0", "d0", "b2"}));

    // Raising a node and lowering it again puts it last among its equals.
    parent->getChildByName("a0")->setLocalZOrder(1);
    parent->getChildByName("a0")->setLocalZOrder(0);
    parent->getChildByName("c0")->setLocalZOrder(0);  // unchanged: stays where it is
    // The probes append on each frame, so without this the second comparison would also see the
    // first frame's six names.
    drawn.clear();
    app().step();
    EXPECT_EQ(drawn, (std::vector<std::string>{"behind", "parent", "c0", "d0", "a0", "b2"}));
}

TEST_F(NodeTest, InvisibleNodesDrawNothingBelowThem) {
    std::vector<std::string> drawn;
    Node* parent = DrawProbe::create(drawn, "parent");
    scene_->addChild(parent);
    parent->addChild(DrawProbe::create(drawn, "child"));
    // The child stays visible itself and is skipped because its parent is hidden, so a single flag
    // switches off a whole subtree.
    parent->setVisible(false);
    app().step();
    EXPECT_TRUE(drawn.empty());
}

TEST_F(NodeTest, LookupByTagAndName) {
    Node* layer = addNode();
    Node* tagged = Node::create();
    layer->addChild(tagged, 0, 1);
    Node* named = Node::create();
    layer->addChild(named, 50, "number_0");
    Node* deep = Node::create();
    named->addChild(deep, 0, "result");
    EXPECT_EQ(layer->getChildByTag(1), tagged);
    EXPECT_EQ(layer->getChildByName("number_0"), named);
    EXPECT_EQ(layer->getChildByName("result"), nullptr) << "direct children only";
    EXPECT_EQ(layer->findDescendantByName("result"), deep);
    EXPECT_EQ(layer->getChildByTag(2), nullptr);
    layer->removeChildByName("number_0");
    EXPECT_EQ(layer->getChildByName("number_0"), nullptr);
}

// The size is scaled, turned about the anchor and moved to the position, and the box is the
// upright rectangle around the result. With anchor (0.5, 0.5) and scale (2, 0.5) the 100 x 50 node
// measures 200 x 25 and starts at (200 - 100, 300 - 12.5) = (100, 287.5).
TEST_F(NodeTest, BoundingBoxIsInTheParentsSpace) {
    struct Case {
        const char* name;
        Vec2 anchor;
        float scaleX, scaleY, rotation;
        Rect expected;
    };
    // A 100 x 50 node at (200, 300).
    const std::vector<Case> cases = {
        {"corner anchor", {0, 0}, 1, 1, 0, {200, 300, 100, 50}},
        {"centred", {0.5f, 0.5f}, 1, 1, 0, {150, 275, 100, 50}},
        {"scaled about the centre", {0.5f, 0.5f}, 2, 0.5f, 0, {100, 287.5f, 200, 25}},
        {"turned a quarter", {0.5f, 0.5f}, 1, 1, 90, {175, 250, 50, 100}},
        {"bottom middle", {0.5f, 0}, 1, 1, 0, {150, 300, 100, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        n->setContentSize({100, 50});
        n->setPosition(200, 300);
        n->setAnchorPoint(c.anchor);
        n->setScale(c.scaleX, c.scaleY);
        n->setRotation(c.rotation);
        const Rect box = n->getBoundingBox();
        EXPECT_NEAR(box.getMinX(), c.expected.getMinX(), 1e-3);
        EXPECT_NEAR(box.getMinY(), c.expected.getMinY(), 1e-3);
        EXPECT_NEAR(box.size.width, c.expected.size.width, 1e-3);
        EXPECT_NEAR(box.size.height, c.expected.size.height, 1e-3);
        n->removeFromParent();
    }
}

TEST_F(NodeTest, WorldAndNodeSpaceConvertBothWays) {
    Node* outer = addNode();
    outer->setPosition(100, 100);
    outer->setScale(2.0f);
    Node* inner = Node::create();
    inner->setContentSize({40, 40});
    inner->setAnchorPoint({0.5f, 0.5f});
    inner->setPosition(10, 0);
    inner->setRotation(90);  // clockwise: node +x points down the screen
    outer->addChild(inner);

    // Traced step by step: (40, 20) less the anchor at (20, 20) is (20, 0); the clockwise quarter
    // turn makes it (0, -20); inner's position moves it to (10, -20); outer doubles it and adds
    // (100, 100), which gives (120, 60).
    const Vec2 world = inner->convertToWorldSpace({40, 20});
    EXPECT_NEAR(world.x, 120.0f, 1e-3);
    EXPECT_NEAR(world.y, 60.0f, 1e-3);
    const Vec2 back = inner->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 40.0f, 1e-3);
    EXPECT_NEAR(back.y, 20.0f, 1e-3);
    // The AR form measures from the anchor point instead of the lower left corner. The point (10,
    // 0) in outer is where inner's anchor sits, so it must come back as the origin.
    const Vec2 centre = inner->convertToNodeSpaceAR(outer->convertToWorldSpace({10, 0}));
    EXPECT_NEAR(centre.x, 0.0f, 1e-3);
    EXPECT_NEAR(centre.y, 0.0f, 1e-3);
}

TEST_F(NodeTest, ScenesAndLayersCoverTheVisibleArea) {
    Layer* layer = Layer::create();
    scene_->addChild(layer);
    EXPECT_EQ(layer->getContentSize(), Size(1366, 768));
    EXPECT_EQ(layer->getBoundingBox(), Rect(0, 0, 1366, 768));
    EXPECT_EQ(scene_->getContentSize(), Size(1366, 768));
}

TEST_F(NodeTest, ParentRetainsChildrenAndTheFrameDrainsUnownedNodes) {
    const int64_t before = Node::getLiveCount();
    Node::create();  // nobody keeps it
    Node* kept = addNode();
    // The unowned node still counts here, because the pool holds it until the next frame drains
    // it.
    EXPECT_EQ(Node::getLiveCount(), before + 2);
    app().step();
    EXPECT_EQ(Node::getLiveCount(), before + 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->addChild(Node::create());
    // Drains the pool's reference to the new child, leaving kept as its sole owner; without this
    // frame the child would outlive the removal below.
    app().step();
    kept->removeFromParent();
    EXPECT_EQ(Node::getLiveCount(), before) << "removing a node frees its subtree";
}

TEST_F(NodeTest, AddingANodeThatHasAParentIsRefused) {
    Node* a = addNode();
    Node* b = addNode();
    Node* child = Node::create();
    a->addChild(child);
    // The refused call leaves both parents as they were; moving a node takes a removal first.
    b->addChild(child);
    EXPECT_EQ(child->getParent(), a);
    EXPECT_EQ(b->getChildrenCount(), 0u);
}

TEST_F(NodeTest, LifeCycleFollowsTheRunningScene) {
    Node* n = Node::create();
    EXPECT_FALSE(n->isRunning());
    scene_->addChild(n);
    // The fixture's scene is already running, so the state changes inside addChild() without a
    // frame in between.
    EXPECT_TRUE(n->isRunning());
    Node* child = Node::create();
    n->addChild(child);
    EXPECT_TRUE(child->isRunning());
    RefPtr<Node> held = n;
    n->removeFromParent();
    EXPECT_FALSE(n->isRunning());
    EXPECT_FALSE(child->isRunning());
}

TEST_F(NodeTest, CascadedOpacityAndColourReachTheChildrensDrawing) {
    struct Probe : Node {
        uint8_t opacity = 0;
        Color3B color;
        void draw(Renderer&, const Transform&) override {
            opacity = getDisplayedOpacity();
            color = getDisplayedColor();
        }
    };
    Node* parent = addNode();
    // The inherited create() would make a plain Node, so the probe is allocated and handed to the
    // pool by hand.
    auto* probe = new Probe();
    probe->autorelease();
    parent->addChild(probe);
    parent->setOpacity(128);
    parent->setColor({255, 0, 0});
    app().step();
    EXPECT_EQ(probe->opacity, 255) << "no cascade unless asked";
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    probe->setOpacity(128);
    app().step();
    // Opacities multiply as parts of 255: 128 x 128 / 255 is 64.25, stored as 64.
    EXPECT_EQ(probe->opacity, 64);
    EXPECT_EQ(probe->color, Color3B(255, 0, 0));
}

}  // namespace
