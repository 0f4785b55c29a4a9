// Refreshing the name in the user panel, on screens with and without one.
#include <gtest/gtest.h>

#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "state/CustomVar.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

class PlayerPanelTest : public enginetest::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        previousRoot = engine::FileUtils::resourceRoot();
        engine::FileUtils::setResourceRoot(HALMA_RESOURCE_DIR);
        layer = addNode();
    }
    void TearDown() override {
        engine::FileUtils::setResourceRoot(previousRoot);
        SceneFixture::TearDown();
    }
    engine::Label* nameLabel(const std::string& text) {
        engine::Label* label =
            engine::Label::createWithTTF(text, "fonts/SNAPHAND-V1-FREE.ttf", 23, {130, 39});
        EXPECT_NE(label, nullptr);
        label->setName("LblUser");
        return label;
    }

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
    EXPECT_EQ(emptyPanel->getChildren().size(), 1u);
}

}  // namespace
