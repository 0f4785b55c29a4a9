// Buttons in a menu: pressed look on touch-down, activation on release inside, disabling, and
// two-state toggles.
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/MenuItemToggle.h"
#include "engine/SoftwareRenderer.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

// Drives a menu with simulated touches and checks which picture shows and when the callback runs.
// The fixture puts one sprite button in a menu and the menu in the scene; each activation appends
// the sender to a shared list, so a test reads both the count and the item. Touches enter through
// the app, reach the menu by way of the event dispatcher, and change the visibility of the
// button's pictures. Further cases cover opacity, removing the menu and adding it again, removal
// from inside the callback, and a toggle built from two buttons.
engine::Node* picture() {
    return engine::LayerColor::create({255, 255, 255, 255}, 100, 50);
}

struct Buttons : enginetest::SceneFixture {
    std::vector<engine::Ref*> pressed;
    engine::MenuItemSprite* button = nullptr;
    engine::Node *normal = nullptr, *selected = nullptr, *disabled = nullptr;
    engine::Menu* menu = nullptr;

    void SetUp() override {
        // The base fixture sets up first, since scene_ and app() are used below.
        enginetest::SceneFixture::SetUp();
        normal = picture();
        selected = picture();
        disabled = picture();
        button = engine::MenuItemSprite::create(
            normal, selected, disabled, [this](engine::Ref* item) { pressed.push_back(item); });
        button->setPosition(200, 200);  // covers 150..250 x 175..225
        menu = engine::Menu::create({button});
        scene_->addChild(menu);
        app().step();
    }
};

TEST_F(Buttons, PressShowsThePressedLookAndReleaseInsideActivates) {
    EXPECT_EQ(button->getContentSize(), engine::Size(100, 50));
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(selected->isVisible());
    app().touchDown(160, 180);
    EXPECT_TRUE(selected->isVisible());
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(pressed.empty());
    // Release need not be where the press was: (240, 220) is still inside 150..250 x 175..225.
    app().touchUp(240, 220);
    ASSERT_EQ(pressed.size(), 1u);
    EXPECT_EQ(pressed[0], button);
    EXPECT_TRUE(normal->isVisible());
}

TEST_F(Buttons, ReleaseOutsideDoesNothingAndMovingBackPressesAgain) {
    app().touchDown(200, 200);
    // Leaving the button drops the pressed look while the finger is still down.
    app().touchMove(400, 400);
    EXPECT_FALSE(selected->isVisible());
    app().touchUp(400, 400);
    EXPECT_TRUE(pressed.empty());

    app().touchDown(200, 200);
    app().touchMove(400, 400);
    app().touchMove(210, 210);
    EXPECT_TRUE(selected->isVisible());
    app().touchUp(210, 210);
    EXPECT_EQ(pressed.size(), 1u);
}

TEST_F(Buttons, DisabledButtonsAndMenusLetTheTouchThrough) {
    bool heardBelow = false;
    // This node lies behind the menu at order -1, so its listener hears a touch when the menu lets
    // it pass.
    engine::Node* below = addNode(-1);
    auto* listener = engine::TouchListener::create();
    // The assignment doubles as the return value: it records the touch and claims it with true.
    listener->onTouchBegan = [&](const engine::Touch&) { return heardBelow = true; };
    engine::Director::shared().getEventDispatcher().addListener(listener, below);

    button->setEnabled(false);
    EXPECT_TRUE(disabled->isVisible());
    EXPECT_FALSE(normal->isVisible());
    app().tap(200, 200);
    EXPECT_TRUE(pressed.empty());
    EXPECT_TRUE(heardBelow);

    button->setEnabled(true);
    // The button itself is enabled again here, so the menu's own switch is what blocks the tap.
    menu->setEnabled(false);
    heardBelow = false;
    app().tap(200, 200);
    EXPECT_TRUE(pressed.empty());
    EXPECT_TRUE(heardBelow);

    menu->setEnabled(true);
    menu->setVisible(false);
    app().tap(200, 200);
    EXPECT_TRUE(pressed.empty());

    // An enabled, shown menu swallows the touch it takes.
    menu->setVisible(true);
    // The flag may still be true from earlier taps, so clear it before checking that this one is
    // swallowed.
    heardBelow = false;
    app().tap(200, 200);
    EXPECT_EQ(pressed.size(), 1u);
    EXPECT_FALSE(heardBelow);
}

TEST_F(Buttons, FadingTheMenuFadesTheButtonPictures) {
    // Opacity passes down from the menu and colour comes from the button: white tinted red at 100
    // of 255 over black gives {100, 0, 0}.
    menu->setOpacity(100);
    button->setColor({255, 0, 0});
    engine::SoftwareRenderer renderer(400, 400);
    renderer.beginFrame({400, 400});
    scene_->visit(renderer, engine::Transform::identity(), 255, engine::Color3B::white());
    EXPECT_EQ(renderer.pixelAtDesign(200, 200), (engine::Rgba{100, 0, 0, 255}));
}

TEST_F(Buttons, AMenuRemovedAndAddedAgainStillTakesTouches) {
    // Removal gives up the parent's reference, so hold one here until the scene owns the menu
    // again.
    menu->retain();
    menu->removeFromParent();
    scene_->addChild(menu);
    menu->release();
    app().tap(200, 200);
    EXPECT_EQ(pressed.size(), 1u);
}

TEST_F(Buttons, CallbackMayRemoveTheMenu) {
    // The menu goes away while its own touch is still being handled; the step afterwards shows
    // that the next frame copes with that.
    button->setCallback([this](engine::Ref*) { menu->removeFromParent(); });
    app().tap(200, 200);
    app().step();
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

TEST_F(Buttons, ToggleFlipsThenCallsBack) {
    auto* on = engine::MenuItemSprite::create(picture(), picture(), nullptr);
    auto* off = engine::MenuItemSprite::create(picture(), picture(), nullptr);
    // The index is read inside the callback, so the values show that the flip comes before the
    // call.
    std::vector<unsigned> seen;
    auto* toggle = engine::MenuItemToggle::createWithCallback(
        [&](engine::Ref* item) {
            seen.push_back(static_cast<engine::MenuItemToggle*>(item)->getSelectedIndex());
        },
        {on, off});
    toggle->setSelectedIndex(1);  // starts "off": no callback
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(off->isVisible());
    EXPECT_FALSE(on->isVisible());
    toggle->setPosition(500, 500);
    menu->addChild(toggle);

    app().touchDown(500, 500);
    EXPECT_TRUE(off->getSelectedImage()->isVisible());  // the shown state's pressed picture
    app().touchUp(500, 500);
    // The toggle started at index 1, so the first tap wraps round to 0 and the next goes back to
    // 1.
    EXPECT_EQ(seen, std::vector<unsigned>{0});
    EXPECT_TRUE(on->isVisible());
    app().tap(500, 500);
    EXPECT_EQ(seen, (std::vector<unsigned>{0, 1}));
    // Two items allow indexes 0 and 1; 7 leaves the selection at 1.
    toggle->setSelectedIndex(7);  // ignored
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
}

}  // namespace
