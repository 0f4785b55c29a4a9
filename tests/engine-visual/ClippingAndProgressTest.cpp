// Clipping by a stencil node, loading bars and frame animations.
#include <gtest/gtest.h>

#include "engine/ActionComposite.h"
#include "engine/ActionInterval.h"
#include "engine/Animate.h"
#include "engine/ClippingNode.h"
#include "engine/LayerColor.h"
#include "engine/ProgressTimer.h"
#include "engine/SoftwareRenderer.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "tests/engine-visual/VisualFixtures.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

// Draws small scenes with the software renderer and checks single pixels against these colours.
// Scene tests build nodes under scene_, call paint() and read the result in design units, y
// upwards; animated ones first move time on with app().advance(). The renderer's own test skips
// the scene and issues clip and draw calls directly. Black is what shows where nothing was drawn.
constexpr engine::Rgba BLACK{0, 0, 0, 255}, WHITE{255, 255, 255, 255}, RED{255, 0, 0, 255};

struct Drawn : enginetest::SceneFixture {
    visualtest::ResourceRoot root;

    // Visits the whole scene into a new renderer, so a test can change nodes and paint again with
    // nothing left from the last image. Target and design area are both 100 x 100, one pixel per
    // unit.
    engine::SoftwareRenderer paint() {
        engine::SoftwareRenderer renderer(100, 100);
        renderer.beginFrame({100, 100});
        scene_->visit(renderer, engine::Transform::identity(), 255, engine::Color3B::white());
        renderer.endFrame();
        return renderer;
    }
    void TearDown() override {
        // The frame cache is shared by the process, so frames named here would otherwise still be
        // found by the next test.
        engine::SpriteFrameCache::shared().removeSpriteFrames();
        enginetest::SceneFixture::TearDown();
    }
};

TEST_F(Drawn, ChildrenShowOnlyInsideTheStencil) {
    // The room list: a colour layer behind everything is the mask, rows live in the clip.
    engine::LayerColor* mask = engine::LayerColor::create({0, 100, 200, 255}, 40, 40);
    // Covers 30..70 both ways. As a scene child it is painted, at z -1 behind the rows; as the
    // stencil it limits them. The row reaches up to y 50, so it shows at x 30..70, y 30..50, and
    // the mask's colour stays visible above it.
    mask->setPosition(30, 30);
    scene_->addChild(mask, -1);
    engine::ClippingNode* clip = engine::ClippingNode::create(mask);
    scene_->addChild(clip);
    clip->addChild(engine::LayerColor::create({255, 255, 255, 255}, 100, 50));  // y 0..50

    engine::SoftwareRenderer r = paint();
    EXPECT_EQ(r.pixelAtDesign(50, 40), WHITE);  // row inside the mask
    EXPECT_EQ(r.pixelAtDesign(10, 40), BLACK);  // row outside the mask: clipped
    EXPECT_EQ(r.pixelAtDesign(50, 60), (engine::Rgba{0, 100, 200, 255}));  // the mask itself
}

TEST_F(Drawn, StencilAlphaThresholdDecidesWhatCounts) {
    // A half-transparent stencil counts at threshold 0.4 but not at 0.6.
    for (float threshold : {0.4f, 0.6f}) {
        // Without this, the red from the 0.4 pass would still show in the 0.6 pass.
        scene_->removeAllChildren();
        engine::ClippingNode* clip =
            engine::ClippingNode::create(engine::LayerColor::create({0, 0, 0, 128}, 100, 100));
        // The stencil's alpha is 128 / 255, about 0.502, which lies between the two thresholds.
        clip->setAlphaThreshold(threshold);
        scene_->addChild(clip);
        clip->addChild(engine::LayerColor::create({255, 0, 0, 255}, 100, 100));
        EXPECT_EQ(paint().pixelAtDesign(50, 50), threshold < 0.5f ? RED : BLACK) << threshold;
    }
    // Nested clips show only their overlap.
    scene_->removeAllChildren();
    // Outer spans x 0..60 and inner y 0..60, leaving a 60 x 60 overlap. (80, 30) is inside the
    // inner stencil only and (30, 80) inside the outer only. The stencils' black doesn't matter,
    // as their alpha decides.
    auto* outer = engine::ClippingNode::create(engine::LayerColor::create({0, 0, 0, 255}, 60, 100));
    auto* inner = engine::ClippingNode::create(engine::LayerColor::create({0, 0, 0, 255}, 100, 60));
    scene_->addChild(outer);
    outer->addChild(inner);
    inner->addChild(engine::LayerColor::create({255, 0, 0, 255}, 100, 100));
    engine::SoftwareRenderer r = paint();
    EXPECT_EQ(r.pixelAtDesign(30, 30), RED);
    EXPECT_EQ(r.pixelAtDesign(80, 30), BLACK);
    EXPECT_EQ(r.pixelAtDesign(30, 80), BLACK);
}

TEST(SoftwareRenderer, ClipRectanglesNestAndScaleWithTheTarget) {
    // A 200 x 100 image showing a 100 x 50 design area: two pixels per unit.
    engine::SoftwareRenderer r(200, 100);
    r.beginFrame({100, 50});
    r.pushClipRect({10, 10, 50, 30}, engine::Transform::identity());
    // Rectangles are x, y, width, height. The first leaves x 10..60, y 10..40; this one starts at
    // x 40, so together they leave x 40..60, y 10..40.
    r.pushClipRect({40, 0, 100, 100}, engine::Transform::identity());
    r.fillRect({0, 0, 100, 50}, engine::Transform::identity(), {255, 0, 0, 255});
    // One pop for each push; a clip left behind would swallow the fill at the origin below.
    r.popClip();
    r.popClip();
    EXPECT_EQ(r.pixelAtDesign(45, 20), RED);                  // inside both
    EXPECT_EQ(r.pixelAtDesign(30, 20), BLACK);                // outside the inner clip
    EXPECT_EQ(r.pixelAtDesign(45, 45), BLACK);                // outside the outer clip
    EXPECT_EQ(r.image().pixelAt(2 * 45, 100 - 2 * 20), RED);  // y up in design, down in pixels
    r.fillRect({0, 0, 5, 5}, engine::Transform::identity(), {0, 0, 255, 255});
    EXPECT_EQ(r.pixelAtDesign(2, 2), (engine::Rgba{0, 0, 255, 255}));  // clips popped

    // Additive quads add their weighted colour and saturate.
    const uint8_t grey[4] = {100, 100, 100, 128};
    // Drawn over the blue square just filled. Each channel adds 100 * 128 / 255, about 50: red and
    // green rise from 0 to 50, and blue stays at 255 instead of wrapping.
    engine::TexturedQuad quad;
    quad.texture = r.createTexture(1, 1, grey);
    quad.source = {0, 0, 1, 1};
    quad.destination = {0, 0, 5, 5};
    quad.additive = true;
    r.drawTexturedQuad(quad);
    EXPECT_EQ(r.pixelAtDesign(2, 2), (engine::Rgba{50, 50, 255, 255}));
}

TEST_F(Drawn, LoadingBarFillsFromTheLeftAsItsActionRuns) {
    // The pack must be written before the cache loads its plist, and the sprite is then made from
    // the cached frame.
    visualtest::writePack(root.path(), "Bar", {{"Bar.png", 0, 0, 20, 4, false, RED}});
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile("tpack/Bar.plist");
    engine::ProgressTimer* bar =
        engine::ProgressTimer::create(engine::Sprite::createWithSpriteFrameName("Bar.png"));
    bar->setType(engine::ProgressTimer::Type::BAR);
    // Midpoint x 0 pins the left edge, and the rate of 1, 0 lets only the width follow the
    // percentage while the height stays full.
    bar->setMidpoint({0, 0});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(0);
    bar->setScale(4);  // 80 x 16 around (50, 50): x 10..90
    bar->setPosition(50, 50);
    scene_->addChild(bar);
    EXPECT_EQ(bar->getContentSize(), engine::Size(20, 4));
    EXPECT_EQ(paint().pixelAtDesign(12, 50), BLACK);

    // The second step carries on from the 50 the first one reached. Halfway, the bar shows x
    // 10..50, hence the checks at 48 and 52.
    bar->runAction(engine::Sequence::create(engine::ProgressTo::create(0.1, 50),
                                            engine::ProgressTo::create(0.1, 100)));
    app().advance(0.1);
    EXPECT_NEAR(bar->getPercentage(), 50, 1e-3);
    engine::SoftwareRenderer half = paint();
    EXPECT_EQ(half.pixelAtDesign(12, 50), RED);
    EXPECT_EQ(half.pixelAtDesign(48, 50), RED);
    EXPECT_EQ(half.pixelAtDesign(52, 50), BLACK);
    // Longer than the 0.1 left, so the sequence has ended and can't overwrite the percentages set
    // by hand below.
    app().advance(0.2);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100);
    EXPECT_EQ(paint().pixelAtDesign(88, 50), RED);

    // Other midpoints and rates, and clamping.
    bar->setMidpoint({1, 0});
    // Now pinned at the right: a quarter of 20 is 5, so the shown part starts at 15. The rectangle
    // is in the bar's unscaled units.
    bar->setPercentage(25);
    EXPECT_EQ(bar->getShownRect(), engine::Rect(15, 0, 5, 4));
    bar->setMidpoint({0.5f, 0.5f});
    bar->setBarChangeRate({0, 1});
    // Only the height changes now, around the middle: half of 4 is 2, leaving 1 hidden below and
    // above.
    bar->setPercentage(50);
    EXPECT_EQ(bar->getShownRect(), engine::Rect(0, 1, 20, 2));
    bar->setPercentage(150);
    EXPECT_EQ(bar->getPercentage(), 100);
}

TEST_F(Drawn, FrameAnimationShowsEachFrameForItsDelay) {
    visualtest::writePack(
        root.path(), "Logo",
        {{"L1.png", 0, 0, 4, 4, false, RED}, {"L2.png", 4, 0, 4, 4, false, WHITE}});
    auto& cache = engine::SpriteFrameCache::shared();
    cache.addSpriteFramesWithFile("tpack/Logo.plist");
    engine::Animation* animation = engine::Animation::create();
    // L1 is listed twice to hold it for two delays, 0 to 0.2, with L2 following until 0.3. The
    // sprites made here serve only to fetch their frames.
    for (const char* name : {"L1.png", "L1.png", "L2.png"})
        animation->addSpriteFrame(
            engine::Sprite::createWithSpriteFrameName(name)->getSpriteFrame());
    animation->setDelayPerUnit(0.1f);
    EXPECT_NEAR(animation->getDuration(), 0.3, 1e-6);
    engine::Sprite* holder = engine::Sprite::create();
    EXPECT_EQ(holder->getSpriteFrame(), nullptr);
    scene_->addChild(holder);
    holder->runAction(engine::Animate::create(animation));
    // 0.15 falls in the second L1 slot; the next advance brings the total to 0.25, inside L2's.
    app().advance(0.15);
    EXPECT_EQ(holder->getSpriteFrame(), cache.getSpriteFrameByName("L1.png"));
    app().advance(0.1);
    EXPECT_EQ(holder->getSpriteFrame(), cache.getSpriteFrameByName("L2.png"));
    app().advance(0.5);  // the last frame stays
    EXPECT_EQ(holder->getSpriteFrame(), cache.getSpriteFrameByName("L2.png"));
    // The finished animation has removed itself from the node.
    EXPECT_EQ(holder->getNumberOfRunningActions(), 0u);
}

}  // namespace
