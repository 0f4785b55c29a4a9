// The monsters move as the game needs them to, posed by the engine's own skeleton code:
// "Idle" breathes and comes back to rest, "Senang" hops clear of the ground, "Sedih" droops, and
// the menu animations ("Bayangan…") stand on a shadow that the board animations never show.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonJson.h"

namespace {

// The shadow test walks only these six; the "Kecil" skeletons appear in the parameterised suite
// below and are not asked about shadows.
const char* const MONSTERS[] = {"Viri", "Kaka", "Nana", "Lala", "Ruru", "Coco"};

// Reads one skeleton from the resource folder. A failed read is recorded with ADD_FAILURE, which
// does not stop the test, and null comes back, so each caller asserts on the pointer before using
// it.
std::shared_ptr<const engine::SkeletonData> load(const std::string& name) {
    std::ifstream in(std::string(HALMA_RESOURCE_DIR) + "/spine/" + name + ".json");
    std::ostringstream text;
    text << in.rdbuf();
    auto data = std::make_shared<engine::SkeletonData>();
    std::string error;
    if (!engine::SkeletonJson::read(text.str(), 1.0f, *data, error)) {
        ADD_FAILURE() << name << ": " << error;
        return nullptr;
    }
    return data;
}

// Heights grow upwards, so top is the larger number and a hop raises bottom.
struct Box {
    float bottom, top;
};

// Vertical extent of one slot's picture in the pose of `animation` at `time` (setup pose when
// animation is empty).
Box slotBox(const std::shared_ptr<const engine::SkeletonData>& data, const std::string& animation,
            float time, const std::string& slotName) {
    // A new skeleton for each call, so no pose carries over from an earlier animation or time. The
    // data is shared and stays unchanged.
    engine::Skeleton skeleton(data);
    skeleton.setToSetupPose();
    // The animation must exist in the data, since the found pointer is dereferenced at once.
    if (!animation.empty()) skeleton.applyAnimation(*data->findAnimation(animation), time);
    skeleton.updateWorldTransform();
    float corners[8];
    EXPECT_TRUE(skeleton.attachmentCorners(data->findSlot(slotName), nullptr, corners)) << slotName;
    // The corners come as x, y pairs, so the odd indices 1, 3, 5 and 7 are the heights. Starting
    // from a real corner rather than 0 keeps a box that lies wholly above or below zero correct.
    Box box{corners[1], corners[1]};
    for (int i = 1; i < 8; i += 2) {
        box.bottom = std::min(box.bottom, corners[i]);
        box.top = std::max(box.top, corners[i]);
    }
    return box;
}

// Needs no world transform: it asks only whether the slot holds an attachment in that pose, not
// where it is.
bool shows(const std::shared_ptr<const engine::SkeletonData>& data, const std::string& animation,
           float time, const std::string& slotName) {
    engine::Skeleton skeleton(data);
    skeleton.setToSetupPose();
    skeleton.applyAnimation(*data->findAnimation(animation), time);
    return skeleton.slots()[data->findSlot(slotName)].attachment != nullptr;
}

class CharacterMotion : public ::testing::TestWithParam<std::string> {};

TEST_P(CharacterMotion, idleBreathesAndReturnsToRest) {
    auto data = load(GetParam());
    ASSERT_TRUE(data);
    const float length = data->findAnimation("Idle")->duration;
    Box rest = slotBox(data, "", 0, "body");
    Box inhale = slotBox(data, "Idle", length / 2, "body");
    Box end = slotBox(data, "Idle", length, "body");
    // The rise is bounded on both sides: 2 units would be too faint to pass, 25 too much.
    EXPECT_GT(inhale.top - rest.top, 3.0f);
    EXPECT_LT(inhale.top - rest.top, 20.0f);
    EXPECT_NEAR(inhale.bottom, rest.bottom, 1.0f) << "breathing keeps the feet on the ground";
    EXPECT_NEAR(end.top, rest.top, 0.5f) << "the loop ends where it starts";
}

TEST_P(CharacterMotion, senangHopsClearOfTheGround) {
    auto data = load(GetParam());
    ASSERT_TRUE(data);
    const auto* happy = data->findAnimation("Senang");
    Box rest = slotBox(data, "", 0, "body");
    // Tracks the lowest edge of the body, not its top, because a mere stretch raises the top while
    // the feet stay down.
    float highest = rest.bottom;
    for (float t = 0; t <= happy->duration; t += 0.02f)
        highest = std::max(highest, slotBox(data, "Senang", t, "body").bottom);
    EXPECT_GT(highest - rest.bottom, 40.0f);
    // The sampling steps of 0.02 may skip the exact end, so the landing is posed separately at the
    // full duration.
    EXPECT_NEAR(slotBox(data, "Senang", happy->duration, "body").bottom, rest.bottom, 1.0f);
}

TEST_P(CharacterMotion, sedihDroopsTheFace) {
    auto data = load(GetParam());
    ASSERT_TRUE(data);
    Box rest = slotBox(data, "", 0, "eyes");
    // Posed at the very end, so a droop that recovers before the animation finishes fails.
    Box sad = slotBox(data, "Sedih", data->findAnimation("Sedih")->duration, "eyes");
    EXPECT_LT(sad.top, rest.top - 10.0f);
}

// Twelve names for three tests make 36 runs, each reported under its own parameter.
INSTANTIATE_TEST_SUITE_P(LargeAndPawn, CharacterMotion,
                         ::testing::Values("Viri", "Kaka", "Nana", "Lala", "Ruru", "Coco",
                                           "ViriKecil", "KakaKecil", "NanaKecil", "LalaKecil",
                                           "RuruKecil", "CocoKecil"));

TEST(CharacterShadow, onlyTheMenuAnimationsStandOnAShadow) {
    for (const char* monster : MONSTERS) {
        SCOPED_TRACE(monster);
        auto data = load(monster);
        ASSERT_TRUE(data);
        for (const char* animation : {"BayanganIdle", "BayanganAuto", "BayanganKlik"})
            EXPECT_TRUE(shows(data, animation, 0.1f, "shadow")) << animation;
        for (const char* animation : {"Idle", "Senang", "Sedih"})
            EXPECT_FALSE(shows(data, animation, 0.1f, "shadow")) << animation;
    }
}

}  // namespace
