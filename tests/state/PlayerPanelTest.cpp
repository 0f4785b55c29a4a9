// Refreshing the name in the user panel, on screens with and without one.
#include <gtest/gtest.h>

#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Settings.h"
#include "engine/SpriteFrameCache.h"
#include "frame/BreloRes.h"
#include "state/CustomVar.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/engine/ServiceTestSupport.h"

namespace {

// Builds and refreshes the user panel on bare nodes that stand for screens. The panel is found by
// name as a child of the screen, and the label by name inside that panel; the tests cover each
// step of this lookup failing as well as succeeding. Resources, settings and sprite frames are
// shared by the whole process, so the fixture sets them up for each test and puts them back
// afterwards.
class PlayerPanelTest : public enginetest::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Read before it is replaced, so that TearDown can restore it for tests that use another
        // root.
        previousRoot = engine::FileUtils::resourceRoot();
        engine::FileUtils::setResourceRoot(HALMA_RESOURCE_DIR);
        engine::Settings::shared().open(profile.path());
        layer = addNode();
    }
    void TearDown() override {
        // Frames left in the shared cache would give the test without pictures its panel after
        // all.
        engine::SpriteFrameCache::shared().removeSpriteFrames();
        // Done while the profile directory still exists; as a member it is removed only after
        // TearDown.
        engine::Settings::shared().reset();
        engine::FileUtils::setResourceRoot(previousRoot);
        SceneFixture::TearDown();
    }
    static engine::Label* panelLabel(engine::Node* screen) {
        engine::Node* panel = screen->getChildByName("PanelUser");
        if (panel == nullptr) return nullptr;
        // Null when the child is missing and also when it is some other kind of node, as
        // dynamic_cast gives null in both cases.
        return dynamic_cast<engine::Label*>(panel->getChildByName("LblUser"));
    }
    engine::Label* nameLabel(const std::string& text) {
        // The font path is relative to the resource root, so this works only after SetUp has set
        // it.
        engine::Label* label =
            engine::Label::createWithTTF(text, "fonts/SNAPHAND-V1-FREE.ttf", 23, {130, 39});
        EXPECT_NE(label, nullptr);
        label->setName("LblUser");
        return label;
    }

    enginetest::TempDir profile;
    std::filesystem::path previousRoot;
    engine::Node* layer = nullptr;
};

TEST_F(PlayerPanelTest, setsTheLabelOfTheScreensPanel) {
    engine::Node* panel = engine::Node::create();
    panel->setName("PanelUser");
    layer->addChild(panel);
    engine::Label* label = nameLabel("your_name");
    panel->addChild(label);

    CustomVar::setPanelPlayerName(layer, "Budi7");
    EXPECT_EQ(label->getString(), "Budi7");
}

TEST_F(PlayerPanelTest, doesNothingOnAScreenWithoutAPanel) {
    // A missing screen is accepted too, so callers need no check of their own.
    CustomVar::setPanelPlayerName(nullptr, "Budi7");
    CustomVar::setPanelPlayerName(layer, "Budi7");  // an empty screen
    EXPECT_TRUE(layer->getChildren().empty());

    // A label of that name elsewhere on the screen is not the panel's.
    engine::Label* stray = nameLabel("score");
    layer->addChild(stray);
    engine::Node* emptyPanel = engine::Node::create();
    emptyPanel->setName("PanelUser");
    layer->addChild(emptyPanel);
    CustomVar::setPanelPlayerName(layer, "Budi7");
    EXPECT_EQ(stray->getString(), "score");
    EXPECT_TRUE(emptyPanel->getChildren().empty());

    // A panel child named like the label but not a label is left alone too.
    engine::Node* notALabel = engine::Node::create();
    notALabel->setName("LblUser");
    emptyPanel->addChild(notALabel);
    CustomVar::setPanelPlayerName(layer, "Budi7");
    // Still just the plain node: the refresh does not add a label where it finds none.
    EXPECT_EQ(emptyPanel->getChildren().size(), 1u);
}

TEST_F(PlayerPanelTest, thePanelSlidesInWithTheSavedNameOrTheDefault) {
    BreloRes::loadTexturePack("HalmaNuvi-0");
    CustomVar::addPanelPlayerName(layer);
    engine::Node* panel = layer->getChildByName("PanelUser");
    ASSERT_NE(panel, nullptr);
    // Fatal, because the lines below dereference the label.
    ASSERT_NE(panelLabel(layer), nullptr);
    EXPECT_EQ(panelLabel(layer)->getString(), "your_name");
    EXPECT_EQ(CustomVar::playerName, "your_name");
    // Showing the default name must not count as having saved one.
    EXPECT_FALSE(CustomVar::hasSavedOfflineName());
    EXPECT_EQ(panel->getPosition(), engine::Vec2(-106, 739));
    // Name to the right of the panel's centre, the icon's container to its left.
    const engine::Size size = panel->getContentSize();
    EXPECT_EQ(panelLabel(layer)->getPosition(), engine::Vec2(size.width / 2 + 27, size.height / 2));
    ASSERT_EQ(panel->getChildrenCount(), 2u);
    // Relies on the label being the first child and the icon's container the second.
    EXPECT_EQ(panel->getChildren()[1]->getPosition(),
              engine::Vec2(size.width / 2 - 65, size.height / 2));
    // At 60 frames a second the wait and the slide take 60 frames, and the other ten are margin.
    // The panel travels 200 units, from x = -106 to 94, with y unchanged.
    frames(70);  // half a second's wait, half a second's slide
    EXPECT_NEAR(panel->getPosition().x, 94, 0.01);
    EXPECT_EQ(panel->getPosition().y, 739);

    // A name saved now shows at once through the refresh, and in every panel built later.
    CustomVar::saveOfflineName("Budi7");
    EXPECT_TRUE(CustomVar::hasSavedOfflineName());
    CustomVar::setPanelPlayerName(layer, CustomVar::getSavedOfflineName());
    EXPECT_EQ(panelLabel(layer)->getString(), "Budi7");
    engine::Node* nextScreen = addNode();
    CustomVar::addPanelPlayerName(nextScreen);
    ASSERT_NE(panelLabel(nextScreen), nullptr);
    EXPECT_EQ(panelLabel(nextScreen)->getString(), "Budi7");
    EXPECT_EQ(CustomVar::playerName, "Budi7");
}

// When the panel's pictures are not loaded, nothing is added to the screen, yet playerName is
// still set, so code that reads it does not depend on the panel.
TEST_F(PlayerPanelTest, withoutThePicturesThereIsNoPanelAndNoCrash) {
    enginetest::LogCapture log;
    CustomVar::addPanelPlayerName(layer);  // no pack loaded
    EXPECT_TRUE(layer->getChildren().empty());
    EXPECT_EQ(CustomVar::playerName, "your_name");
    // Has no check of its own: refreshing after the failed build simply has to return.
    CustomVar::setPanelPlayerName(layer, "Budi7");
}

}  // namespace
