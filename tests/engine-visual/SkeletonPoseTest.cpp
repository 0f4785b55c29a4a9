// Skeleton files, poses and animation tracks on the small hand-written fixture skeleton:
// root -> body (y 40) -> arm (x 50, turned 90 degrees), a 100x80 body and a 40x20 arm.
#include <gtest/gtest.h>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAtlas.h"
#include "engine/skeleton/SkeletonJson.h"
#include "tests/engine-visual/VisualFixtures.h"

namespace {

std::shared_ptr<engine::SkeletonData> tinyData(float scale = 1) {
    auto data = std::make_shared<engine::SkeletonData>();
    std::string error;
    EXPECT_TRUE(engine::SkeletonJson::read(visualtest::readFixture("skeleton/Tiny.json"), scale,
                                           *data, error))
        << error;
    return data;
}

struct Fixture : ::testing::Test {
    std::shared_ptr<engine::SkeletonData> data = tinyData();
    engine::Skeleton skeleton{data};
    engine::AnimationState state{data};
    int body = data->findBone("body");
    int arm = data->findBone("arm");

    void step(float dt) {
        state.update(dt);
        state.apply(skeleton);
    }
    const engine::Skeleton::Bone& bone(int i) { return skeleton.bones()[i]; }
};

TEST_F(Fixture, ReadsTheFileAndBuildsTheSetupPose) {
    ASSERT_EQ(data->bones.size(), 3u);
    EXPECT_EQ(data->bones[arm].parent, body);
    ASSERT_EQ(data->slots.size(), 2u);
    EXPECT_FLOAT_EQ(data->slots[1].color.r, 1);
    EXPECT_NEAR(data->slots[1].color.a, 128 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(data->findAnimation("Idle")->duration, 1);
    EXPECT_FLOAT_EQ(data->findAnimation("Senang")->duration, 0.5f);
    EXPECT_EQ(data->findAttachment(1, "armUp")->path, "arm");

    EXPECT_FLOAT_EQ(bone(body).worldY, 40);
    EXPECT_FLOAT_EQ(bone(arm).worldX, 50);
    // The arm is turned a quarter: its attachment, 20 along the bone, ends up above it.
    float corners[8];
    ASSERT_TRUE(skeleton.attachmentCorners(1, nullptr, corners));
    const float centreX = (corners[0] + corners[4]) / 2, centreY = (corners[1] + corners[5]) / 2;
    EXPECT_NEAR(centreX, 50, 1e-4);
    EXPECT_NEAR(centreY, 60, 1e-4);
    // The body's box spans x -50..50, y 0..80; the arm reaches to x 60, y 80.
    engine::SkeletonBounds box = skeleton.bounds();
    EXPECT_NEAR(box.x, -50, 1e-4);
    EXPECT_NEAR(box.y, 0, 1e-4);
    EXPECT_NEAR(box.width, 110, 1e-4);
    EXPECT_NEAR(box.height, 80, 1e-4);
}

TEST(SkeletonJson, ScaleAppliesToLengthsNotAngles) {
    auto half = tinyData(0.5f);
    EXPECT_FLOAT_EQ(half->bones[1].y, 20);
    EXPECT_FLOAT_EQ(half->bones[2].rotation, 90);
    EXPECT_FLOAT_EQ(half->findAttachment(0, "body")->width, 50);
    EXPECT_FLOAT_EQ(half->findAnimation("Idle")->boneTimelines[1].keys[1].y, 5);
    EXPECT_FLOAT_EQ(half->width, 50);
}

TEST(SkeletonJson, RefusesBrokenFiles) {
    const char* cases[] = {
        "{",
        "[]",
        R"({"bones": []})",
        R"({"bones": [{"name": "a", "parent": "nobody"}]})",
        R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "b"}]})",
        R"({"bones": [{"name": "a"}], "skins": {"default": {"ghost": {}}}})",
    };
    for (const char* json : cases) {
        engine::SkeletonData data;
        std::string error;
        EXPECT_FALSE(engine::SkeletonJson::read(json, 1, data, error)) << json;
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(Fixture, TimelinesInterpolateLinearlyOrStepAndLoop) {
    ASSERT_TRUE(state.setAnimation(0, "Idle", true));
    step(0.5f);
    EXPECT_NEAR(bone(body).rotation, 45, 1e-4);
    EXPECT_NEAR(bone(body).y, 45, 1e-4);
    step(0.75f);  // 1.25 s: looped into the second pass
    EXPECT_NEAR(bone(body).rotation, 22.5, 1e-3);

    ASSERT_TRUE(state.setAnimation(0, "Step", false));
    step(0.99f);
    EXPECT_FLOAT_EQ(bone(body).rotation, 0);
    step(0.5f);  // past the end: a one-shot on track 0 holds its last key
    EXPECT_FLOAT_EQ(bone(body).rotation, 90);
    EXPECT_NE(state.getCurrent(0), nullptr);
}

TEST_F(Fixture, TrackOnePlaysOverTrackZeroThenLeaves) {
    state.setAnimation(0, "Idle", true);
    state.addAnimation(1, "Senang", false, 0);
    step(0.25f);
    EXPECT_NEAR(bone(body).rotation, 22.5, 1e-4);  // track 0 still drives the rotation
    EXPECT_NEAR(bone(body).scaleX, 1.5, 1e-4);     // track 1 drives the scale
    EXPECT_NEAR(bone(arm).rotation, 90 - 45, 1e-4);
    EXPECT_EQ(skeleton.slots()[1].attachment->name, "armUp");
    EXPECT_NEAR(skeleton.slots()[1].color.a, 0.5, 1e-4);
    step(0.3f);  // Senang is over: track 1 empties and the setup values come back
    EXPECT_EQ(state.getCurrent(1), nullptr);
    EXPECT_FLOAT_EQ(bone(body).scaleX, 1);
    EXPECT_FLOAT_EQ(bone(arm).rotation, 90);
    EXPECT_EQ(skeleton.slots()[1].attachment->name, "arm");
    EXPECT_NEAR(bone(body).rotation, 49.5, 1e-3);
}

TEST_F(Fixture, QueuedEntriesWaitForTheirDelay) {
    // On an empty track the delay comes first.
    state.addAnimation(1, "Senang", false, 0.5f);
    step(0.4f);
    EXPECT_FLOAT_EQ(bone(body).scaleX, 1);
    step(0.35f);  // 0.25 s into Senang
    EXPECT_NEAR(bone(body).scaleX, 1.5, 1e-4);

    // Behind a looping entry, delay 0 waits for the end of the running loop.
    state.setAnimation(0, "Idle", true);
    step(0.4f);
    state.addAnimation(0, "Step", false, 0);
    EXPECT_EQ(state.queuedCount(0), 1u);
    step(0.5f);
    EXPECT_EQ(state.getCurrent(0)->animation->name, "Idle");
    step(0.2f);  // 1.1 s: Step started 0.1 s ago, time carried over
    EXPECT_EQ(state.getCurrent(0)->animation->name, "Step");
    EXPECT_NEAR(state.getCurrent(0)->time, 0.1, 1e-4);

    // A positive delay counts from the start of the previous entry.
    state.setAnimation(0, "Idle", true);
    state.addAnimation(0, "Step", false, 0.3f);
    step(0.29f);
    EXPECT_EQ(state.getCurrent(0)->animation->name, "Idle");
    step(0.02f);
    EXPECT_EQ(state.getCurrent(0)->animation->name, "Step");
}

TEST_F(Fixture, ClearingTracksAndUnknownNames) {
    enginetest::LogCapture log;
    EXPECT_FALSE(state.setAnimation(0, "Nope", true));
    EXPECT_TRUE(log.contains("Nope"));
    EXPECT_FALSE(state.setAnimation(99, "Idle", true));
    state.setAnimation(0, "Idle", true);
    state.setAnimation(1, "Senang", true);
    step(0.4f);
    std::vector<std::string> completed;
    state.setCompleteListener([&](int track, const std::string& name) {
        completed.push_back(std::to_string(track) + name);
    });
    step(0.2f);  // Senang finishes a pass
    EXPECT_EQ(completed, std::vector<std::string>{"1Senang"});
    state.clearTracks();
    step(0.1f);
    EXPECT_EQ(state.getCurrent(0), nullptr);
    EXPECT_FLOAT_EQ(bone(body).rotation, 0);
    EXPECT_FLOAT_EQ(bone(body).y, 40);
}

TEST(SkeletonAtlas, ReadsPagesAndRegions) {
    engine::SkeletonAtlas atlas;
    std::string error;
    ASSERT_TRUE(
        engine::SkeletonAtlas::parse(visualtest::readFixture("skeleton/Tiny.atlas"), atlas, error))
        << error;
    ASSERT_EQ(atlas.pages.size(), 1u);
    EXPECT_EQ(atlas.pages[0].name, "Tiny.png");
    EXPECT_EQ(atlas.pages[0].width, 64);
    const engine::AtlasRegion* arm = atlas.findRegion("arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_TRUE(arm->rotated);
    EXPECT_EQ(arm->x, 20);
    EXPECT_EQ(arm->width, 8);
    EXPECT_EQ(arm->height, 4);
    EXPECT_EQ(atlas.findRegion("leg"), nullptr);

    enginetest::LogCapture log;
    ASSERT_TRUE(engine::SkeletonAtlas::parse(
        "\nP.png\nsize: 16,16\nbig\n  xy: 8, 8\n  size: 10, 10\nok\n  xy: 0, 0\n  size: 4, 4\n",
        atlas, error));
    EXPECT_EQ(atlas.regions.size(), 1u);
    EXPECT_TRUE(log.contains("big"));
    EXPECT_FALSE(engine::SkeletonAtlas::parse("", atlas, error));
}

}  // namespace
