// TrueType labels as nodes: metrics at once, headless, and the painted text.
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/SoftwareRenderer.h"
#include "tests/engine-visual/VisualFixtures.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

// Checks a text label at two stages: the size it reports as soon as it is made or changed, and the
// pixels it leaves once the scene has been visited. The measuring tests need no renderer. The
// painting tests add the label to the fixture's scene, begin a frame on a software renderer, visit
// the scene, and only then read the renderer's pixels or the label's own rendered image.
struct Labels : enginetest::SceneFixture {
    visualtest::ResourceRoot root;
};

TEST_F(Labels, ContentSizeFollowsTheTextAndTheFont) {
    engine::Label* label = engine::Label::createWithTTF("Music", "fonts/test.ttf", 40);
    ASSERT_NE(label, nullptr);
    auto font = engine::Font::load(root.path() / "fonts" / "test.ttf", 40);
    const engine::Size one = label->getContentSize();
    // The font is loaded separately at the same size, so the expected height comes from the font
    // itself: a single line of text is exactly one line high.
    EXPECT_FLOAT_EQ(one.height, font->lineHeight());
    EXPECT_GT(one.width, 80);
    EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));

    label->setString("Sound Effect");
    EXPECT_GT(label->getContentSize().width, one.width);
    label->setString("007");
    // Measured before the outline is switched on, with the same string, so that the outline alone
    // can account for the difference below.
    const float digits = label->getContentSize().width;
    label->enableOutline({61, 27, 5, 255}, 3);
    // An outline of 3 widens the label by 3 on each side, hence 6 in both directions.
    EXPECT_FLOAT_EQ(label->getContentSize().width, digits + 6);
    EXPECT_FLOAT_EQ(label->getContentSize().height, one.height + 6);

    engine::Label* boxed = engine::Label::createWithTTF("room", "fonts/test.ttf", 20, {200, 40},
                                                        engine::TextHAlignment::CENTER,
                                                        engine::TextVAlignment::CENTER);
    EXPECT_EQ(boxed->getContentSize(), engine::Size(200, 40));
}

TEST_F(Labels, MissingFontGivesNoLabel) {
    enginetest::LogCapture log;
    EXPECT_EQ(engine::Label::createWithTTF("x", "fonts/none.ttf", 20), nullptr);
    // An absolute path to a file that is no font must give null as well; the log is checked for
    // the first name only.
    EXPECT_EQ(engine::Label::createWithTTF("x", "/etc/passwd", 20), nullptr);
    EXPECT_TRUE(log.contains("fonts/none.ttf"));
}

TEST_F(Labels, DrawsItsTextInItsColourWhereItStands) {
    engine::Label* label = engine::Label::createWithTTF("IIII", "fonts/test.ttf", 40);
    label->setTextColor({255, 204, 0, 255});
    label->setPosition(100, 50);
    scene_->addChild(label);
    engine::SoftwareRenderer renderer(200, 100);
    // The frame is as large as the image, 200 by 100, so the label's units can be compared
    // directly with pixel columns.
    renderer.beginFrame({200, 100});
    scene_->visit(renderer, engine::Transform::identity(), 255, engine::Color3B::white());
    // The bounds start crossed, left at the width and right at zero, so the first matching pixel
    // sets both.
    int yellow = 0, left = 200, right = 0;
    for (int x = 0; x < 200; ++x) {
        for (int y = 0; y < 100; ++y) {
            if (renderer.image().pixelAt(x, y) == engine::Rgba{255, 204, 0, 255}) {
                ++yellow;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    EXPECT_GT(yellow, 100);
    // The ink lies within the label's box, centred on its position.
    const float halfWidth = label->getContentSize().width / 2;
    EXPECT_GE(left, 100 - halfWidth - 1);
    EXPECT_LE(right, 100 + halfWidth + 1);
    // The midpoint of the ink may stray by 4 pixels: columns 60 to 139, for example, give 99.5.
    EXPECT_NEAR((left + right) / 2.0, 100, 4);
}

TEST_F(Labels, ALabelLargerThanTheScreenPaintsOnlyWhatIsOnIt) {
    // A name or a notice of thousands of characters: hundreds of screens wide.
    engine::Label* label =
        engine::Label::createWithTTF(std::string(4096, 'I'), "fonts/test.ttf", 200);
    ASSERT_NE(label, nullptr);
    // Without text far wider than the painted image may be, the size limits below would prove
    // nothing.
    ASSERT_GT(label->getContentSize().width, 20 * engine::Label::PAINT_MAX_SIDE);
    label->setTextColor({255, 204, 0, 255});
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    label->setPosition(visible.width / 2, visible.height / 2);
    scene_->addChild(label);
    engine::SoftwareRenderer renderer(static_cast<int>(visible.width),
                                      static_cast<int>(visible.height));
    renderer.beginFrame(visible);
    scene_->visit(renderer, engine::Transform::identity(), 255, engine::Color3B::white());
    renderer.endFrame();
    const engine::Image& painted = label->getRenderedImage();
    EXPECT_LE(painted.width(), engine::Label::PAINT_MAX_SIDE);
    EXPECT_LE(painted.height(), engine::Label::PAINT_MAX_SIDE);
    int yellow = 0;
    // One row through the label's middle is enough; each match adds 1.
    for (int x = 0; x < renderer.image().width(); ++x)
        yellow += renderer.image().pixelAt(x, static_cast<int>(visible.height / 2)) ==
                  engine::Rgba{255, 204, 0, 255};
    EXPECT_GT(yellow, visible.width / 10) << "the letters across the screen";
}

TEST_F(Labels, TextOverflowingAFixedBoxPaintsNoMoreThanTheScreen) {
    // A name panel's box, 130 x 39, given a name of twenty thousand letters: thousands of lines
    // below the box.
    engine::Label* label =
        engine::Label::createWithTTF(std::string(20000, 'm'), "fonts/test.ttf", 23, {130, 39});
    ASSERT_NE(label, nullptr);
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    // With the centred anchor, the 39-high box spans 20.5 to 59.5 units from the screen's edge, so
    // it lies wholly on screen.
    label->setPosition(visible.width / 2, visible.height - 40);
    scene_->addChild(label);
    engine::SoftwareRenderer renderer(static_cast<int>(visible.width),
                                      static_cast<int>(visible.height));
    renderer.beginFrame(visible);
    scene_->visit(renderer, engine::Transform::identity(), 255, engine::Color3B::white());
    renderer.endFrame();
    const engine::Image& painted = label->getRenderedImage();
    EXPECT_LE(painted.height(), visible.height + 2 * 64);
    // An image clipped to the box would stop at 39 and fail here.
    EXPECT_GT(painted.height(), 39) << "the overflowing lines on the screen are painted";
}

}  // namespace
