// The buttons the kit wires itself: the help panel with its 0.5 s guards, and home.
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Transition.h"
#include "tests/dialogs/GameFixture.h"

namespace {

using menutest::GameFixture;

// Drives the help panel and the home button on a bare screen layer that carries the kit's select
// bar. SetUp shows the bar and lets a second pass before the test body starts. The tests then tap
// buttons or call the callbacks directly, move the clock by hand and read HELP_SHOWN and
// HELP_READY_CLOSE, static flags that GameFixture resets before and after each test.
class HelpAndHome : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        screen = runBareScreen();
        BreloGUI::showSelects(screen, BreloGUI::DIALOG_Z, nullptr, nullptr, nullptr, nullptr);
        advance(1.0);
    }
    // Searched afresh on every call. A missing bar or button gives null, which tapOn reports as a
    // failed assertion instead of using it.
    engine::Node* helpButton() const {
        return find(screen->getChildByName(BreloGUI::SELECTS), BreloGUI::BUTTON_HELP);
    }
    engine::Node* helpClose() const { return find(screen, BreloGUI::HELP_CLOSE_BUTTON); }

    engine::Layer* screen = nullptr;
};

TEST_F(HelpAndHome, helpOpensOnTheScreenAndClosesOnlyAfterItsGuard) {
    tapOn(helpButton());
    EXPECT_TRUE(BreloGUI::HELP_SHOWN);
    EXPECT_FALSE(BreloGUI::HELP_READY_CLOSE);
    for (const char* part :
         {BreloGUI::HELP_SHADE, BreloGUI::HELP_PANEL, BreloGUI::HELP_CLOSE_MENU}) {
        ASSERT_NE(screen->getChildByName(part), nullptr) << part;
        EXPECT_EQ(screen->getChildByName(part)->getLocalZOrder(), BreloGUI::DIALOG_Z);
    }

    // A second press of help, and the close button inside the first 0.5 s, do nothing.
    advance(0.3);
    // Calling the callback directly tests its own guard, whatever the open panel does with
    // touches.
    BreloGUI::helpCallback(helpButton());
    tapOn(helpClose());
    EXPECT_TRUE(BreloGUI::HELP_SHOWN);
    EXPECT_EQ(screen->getChildByName(BreloGUI::HELP_PANEL)->getScale(), 1.0f);

    // 0.3 s and 0.25 s make 0.55 s since the opening, just past the 0.5 s guard.
    advance(0.25);
    EXPECT_TRUE(BreloGUI::HELP_READY_CLOSE);
    tapOn(helpClose());
    EXPECT_FALSE(BreloGUI::HELP_SHOWN);
    advance(0.3);
    for (const char* part :
         {BreloGUI::HELP_SHADE, BreloGUI::HELP_PANEL, BreloGUI::HELP_CLOSE_MENU}) {
        EXPECT_EQ(screen->getChildByName(part), nullptr) << part;
    }
    // Closing has its own guard: the nodes are gone 0.3 s after the tap, but the flag drops only
    // between 0.3 s and 0.55 s.
    EXPECT_TRUE(BreloGUI::HELP_READY_CLOSE) << "still guarded";
    advance(0.25);
    EXPECT_FALSE(BreloGUI::HELP_READY_CLOSE);
}

TEST_F(HelpAndHome, homeStopsTheScreenAndFadesToTheMenuUnlessHelpIsUp) {
    int menus = 0;
    ScreenRegistry::add("SceneMenu", [&menus] {
        ++menus;
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::Layer::create(), 0, 1);
        return scene;
    });
    // At 30 s the action cannot run out by itself during the test, so a count of zero below means
    // that homeCallback stopped it.
    screen->runAction(engine::DelayTime::create(30));
    screen->schedule([](float) {}, 0.1, "poll");

    BreloGUI::HELP_SHOWN = true;
    BreloGUI::homeCallback(nullptr);
    EXPECT_EQ(menus, 0);
    EXPECT_TRUE(effects().empty());

    BreloGUI::HELP_SHOWN = false;
    BreloGUI::homeCallback(nullptr);
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(effects(), std::vector<std::string>{"sfx/touch.ogg"});
    EXPECT_EQ(screen->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(screen->isScheduled("poll"));
    // The menu scene is built inside homeCallback, but the transition becomes the running scene
    // with the next step.
    app().step();
    auto* fade =
        dynamic_cast<engine::TransitionFade*>(engine::Director::shared().getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_DOUBLE_EQ(fade->getDuration(), 0.35);
}

}  // namespace
