// GlobalVar's node helpers: zero-padded numbers, anchors that keep the node in place, children
// placed from their parent's centre, and the clean-up before leaving a screen from a dialog.
#include <gtest/gtest.h>

#include "app/GlobalVar.h"
#include "engine/ActionInterval.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/headless/HeadlessApp.h"
#include "tests/engine-visual/VisualFixtures.h"

namespace {

struct DigitCase {
    int32_t value;
    int32_t digits;
    const char* shown;
};

// One label is reused throughout, so each expected text must replace the one before it. Zeros are
// added only up to the digit count: 7 with 3 digits gives "007", while 1234 with 3 keeps all four
// digits.
TEST(SetLabelWithValue, padsToTheDigitCountAndNeverCuts) {
    engine::HeadlessApp app;  // drains the made nodes at the end
    visualtest::ResourceRoot root;
    engine::Label* label = engine::Label::createWithTTF("before", "fonts/test.ttf", 20);
    ASSERT_NE(label, nullptr);
    // The case {-5, 2} must stay last, because the loop over the other digit counts expects its
    // text to be still on the label. It also shows that the minus sign takes up one of the two
    // places, so no zero is added.
    const DigitCase cases[] = {
        {7, 1, "7"},     {42, 1, "42"},    {0, 2, "00"},      {9, 2, "09"},
        {10, 2, "10"},   {123, 2, "123"},  {7, 3, "007"},     {42, 3, "042"},
        {99, 3, "099"},  {100, 3, "100"},  {1234, 3, "1234"}, {9, 4, "0009"},
        {10, 4, "0010"}, {999, 4, "0999"}, {1000, 4, "1000"}, {-5, 2, "-5"},
    };
    for (const DigitCase& c : cases) {
        GlobalVar::setLabelWithValue(label, c.value, c.digits);
        EXPECT_EQ(label->getString(), c.shown) << c.value << " with " << c.digits << " digits";
    }
    // Other digit counts leave the label as it was.
    for (int32_t digits : {0, 5, -1}) {
        // The value 3 differs from the -5 on show, so a call that did write to the label would be
        // noticed.
        GlobalVar::setLabelWithValue(label, 3, digits);
        EXPECT_EQ(label->getString(), "-5");
    }
}

TEST(SetAnchor, movesThePositionSoTheNodeStaysOnScreen) {
    engine::HeadlessApp app;
    engine::Node* node = engine::Node::create();
    node->setContentSize({200, 100});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(300, 400);
    const engine::Rect before = node->getBoundingBox();

    GlobalVar::setAnchor(node, {0.0f, 1.0f});

    EXPECT_EQ(node->getAnchorPoint(), engine::Vec2(0.0f, 1.0f));
    // The anchor moves by (-0.5, +0.5) of a 200 by 100 node, which is (-100, +50), so (300, 400)
    // becomes (200, 450). The lower left corner is (200, 350) both before and after.
    EXPECT_EQ(node->getPosition(), engine::Vec2(200, 450));
    EXPECT_EQ(node->getBoundingBox().origin, before.origin);
}

TEST(AddChildFromParent, positionsCountFromTheParentsCentre) {
    engine::HeadlessApp app;
    engine::Node* parent = engine::Node::create();
    parent->setContentSize({400, 300});
    engine::Node* centred = engine::Node::create();
    engine::Node* offset = engine::Node::create();
    offset->setPosition(10, -20);
    engine::Node* further = engine::Node::create();

    GlobalVar::addChildFromParent(centred, parent);
    GlobalVar::addChildFromParent(offset, parent);
    GlobalVar::addChildFromParent(further, parent, -50, 25);

    EXPECT_EQ(centred->getParent(), parent);
    // The centre of the 400 by 300 parent is (200, 150). The position a node already has is added
    // to it, so (10, -20) ends at (210, 130), and the extra arguments -50 and 25 give (150, 175).
    EXPECT_EQ(centred->getPosition(), engine::Vec2(200, 150));
    EXPECT_EQ(offset->getPosition(), engine::Vec2(210, 130));
    EXPECT_EQ(further->getPosition(), engine::Vec2(150, 175));
}

TEST(LayerCleanup, stopsTheActionsAndTimersOfTheLayerAndItsDirectChildren) {
    engine::HeadlessApp app;
    engine::Scene* scene = engine::Scene::create();
    engine::Node* layer = engine::Node::create();
    engine::Node* child = engine::Node::create();
    engine::Node* grandchild = engine::Node::create();
    scene->addChild(layer, 0, 1);
    layer->addChild(child);
    child->addChild(grandchild);
    int ticks = 0;
    // Both timers count into the same variable, so one unchanged total later shows that neither of
    // them still runs.
    layer->schedule([&](float) { ++ticks; }, 0.0, "tick");
    child->schedule([&](float) { ++ticks; }, 0.0, "tick");
    // The moves last 5 seconds and the test advances only 0.5 after the clean-up, so a missing
    // action was stopped and did not simply finish.
    layer->runAction(engine::MoveBy::create(5.0, {100, 0}));
    child->runAction(engine::MoveBy::create(5.0, {100, 0}));
    grandchild->runAction(engine::MoveBy::create(5.0, {100, 0}));
    engine::Director::shared().runWithScene(scene);
    app.step();
    // Without this check, timers that had not started would pass the later comparison too.
    ASSERT_GT(ticks, 0);

    GlobalVar::layerCleanup(layer);
    const int ticksThen = ticks;
    app.advance(0.5);

    EXPECT_EQ(ticks, ticksThen);
    EXPECT_EQ(layer->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    // Only direct children are stopped.
    EXPECT_EQ(grandchild->getNumberOfRunningActions(), 1u);
}

}  // namespace
