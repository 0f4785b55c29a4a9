// Skeleton nodes: loading from "%s.json" + "%s.atlas", tracks over game time, the setup pose,
// hit-test boxes and drawing.
#include <gtest/gtest.h>

#include "engine/SoftwareRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "tests/engine-visual/VisualFixtures.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

// Loads the small fixture skeleton as a scene node and checks how it plays, measures and draws.
// The resource root supplies the skeleton and atlas files; a helper creates the node at a chosen
// load scale, and the test places it in the scene. Advancing the app moves the animation tracks,
// which pose the bones that the tests then read back. Bounds and painted pixels are checked in the
// setup pose, where positions can be worked out by hand.
struct Skeletons : enginetest::SceneFixture {
    visualtest::ResourceRoot root;
    engine::SkeletonAnimation* tiny(float scale = 1) {
        auto* node = engine::SkeletonAnimation::createWithJsonFile("spine/Tiny.json",
                                                                   "spine/Tiny.atlas", scale);
        // The helper returns a value, so it cannot use the ASSERT macros, which return from a void
        // function.
        EXPECT_NE(node, nullptr);
        return node;
    }
    float bodyRotation(engine::SkeletonAnimation* node) {
        // Bone 1 is the body, the child of the root.
        return node->getSkeleton().bones()[1].rotation;
    }
};

TEST_F(Skeletons, TracksPlayOverGameTime) {
    engine::SkeletonAnimation* pawn = tiny();
    scene_->addChild(pawn);
    ASSERT_TRUE(pawn->setAnimation(0, "Idle", true));
    app().advance(0.5);
    // Halfway through the 1 s loop the body has turned 45 degrees; the tolerance leaves room for
    // frame-sized steps.
    EXPECT_NEAR(bodyRotation(pawn), 45, 1.0);
    // Track 1 is empty and the delay is 0, so the animation starts at once and plays over track 0.
    ASSERT_TRUE(pawn->addAnimation(1, "Senang", false, 0));
    app().advance(0.25);
    // 0.25 s is half of the 0.5 s one-shot, where the scale is 1.5.
    EXPECT_NEAR(pawn->getSkeleton().bones()[1].scaleX, 1.5, 0.05);
    app().advance(0.5);  // the one-shot is over; Idle alone again
    EXPECT_EQ(pawn->getState().getCurrent(1), nullptr);
    EXPECT_FLOAT_EQ(pawn->getSkeleton().bones()[1].scaleX, 1);

    // Paused nodes hold their pose.
    pawn->pause();
    const float held = bodyRotation(pawn);
    app().advance(0.3);
    EXPECT_FLOAT_EQ(bodyRotation(pawn), held);
    pawn->resume();

    // The game's reset: clear tracks, setup pose, then a new loop.
    pawn->clearTracks();
    pawn->setToSetupPose();
    EXPECT_FLOAT_EQ(bodyRotation(pawn), 0);
    // With no track left, passing time must not move the bones out of the setup pose.
    app().advance(0.2);
    EXPECT_FLOAT_EQ(bodyRotation(pawn), 0);
    EXPECT_FALSE(pawn->setAnimation(0, "Missing", true));
}

TEST_F(Skeletons, BoundingBoxFollowsTheNodeAndTheLoadScale) {
    engine::SkeletonAnimation* big = tiny();
    big->setPosition(500, 300);
    scene_->addChild(big);
    // Setup pose: x -50..60, y 0..80 around the node's position.
    const engine::Rect box = big->getBoundingBox();
    EXPECT_NEAR(box.origin.x, 450, 1e-3);
    EXPECT_NEAR(box.origin.y, 300, 1e-3);
    EXPECT_NEAR(box.size.width, 110, 1e-3);
    EXPECT_TRUE(box.containsPoint({500, 340}));
    // The top edge is at 300 + 80 = 380, so y 390 is outside.
    EXPECT_FALSE(box.containsPoint({500, 390}));

    engine::SkeletonAnimation* small = tiny(0.2f);
    small->setScale(1.75f);
    small->setPosition(100, 100);
    scene_->addChild(small);
    // Load scale and node scale multiply: 110 * 0.2 * 1.75 = 38.5 wide, and 80 becomes 28 high.
    EXPECT_NEAR(small->getBoundingBox().size.width, 110 * 0.2 * 1.75, 1e-3);
    EXPECT_NEAR(small->getBoundingBox().size.height, 80 * 0.2 * 1.75, 1e-3);
}

TEST_F(Skeletons, DrawsItsAttachmentsFromTheAtlasPage) {
    engine::SkeletonAnimation* node = tiny();
    // From here the body covers x 10..110 and y 10..90, so y 30 hits it and y 95 lies just above.
    node->setPosition(60, 10);
    scene_->addChild(node);
    engine::SoftwareRenderer renderer(200, 120);
    renderer.beginFrame({200, 120});
    scene_->visit(renderer, engine::Transform::identity(), 255, engine::Color3B::white());
    EXPECT_EQ(renderer.pixelAtDesign(60, 30), (engine::Rgba{255, 255, 255, 255}));  // body
    EXPECT_EQ(renderer.pixelAtDesign(60, 95), (engine::Rgba{0, 0, 0, 255}));        // above it
    // The arm: red at half alpha (its slot colour) over the white body.
    const engine::Rgba arm = renderer.pixelAtDesign(105, 75);
    EXPECT_EQ(arm.r, 255);
    // Red at alpha 128 lets through 255 - 128 = 127 of the white's green.
    EXPECT_NEAR(arm.g, 127, 2);
}

TEST_F(Skeletons, MissingFilesGiveNoNode) {
    enginetest::LogCapture log;
    EXPECT_EQ(engine::SkeletonAnimation::createWithJsonFile("spine/Nope.json", "spine/Tiny.atlas"),
              nullptr);
    EXPECT_TRUE(log.contains("spine/Nope.json"));
    EXPECT_EQ(engine::SkeletonAnimation::createWithJsonFile("spine/Tiny.json", "spine/Nope.atlas"),
              nullptr);
    EXPECT_TRUE(log.contains("spine/Nope.atlas"));
}

}  // namespace
