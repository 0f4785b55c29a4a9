// The game's own screens drawn by the CPU renderer frame after frame (repainting only what
// changed) against the reference drawing painted whole: the splash with its bar, the menu and
// its dialogs sliding in and out, and six computer seats playing with their characters, hops and
// turn changes. Every checked frame must be the same to the pixel.
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/SoftwareRenderer.h"
#include "screens/SceneSplash.h"
#include "tests/render/ReferenceRenderer.h"
#include "tests/render/SamePicture.h"
#include "tests/screens-play/PlayFixture.h"

namespace {

class GameFrames : public playtest::PlayFixture {
  protected:
    static void draw(engine::Renderer& renderer) {
        engine::Director& director = engine::Director::shared();
        renderer.beginFrame(director.getVisibleSize());
        if (engine::Scene* scene = director.getRunningScene())
            scene->visit(renderer, engine::Transform::identity(), 255, engine::Color3B::white());
        renderer.endFrame();
    }

    // Frames for `seconds`: the fast renderer draws every one, and every `every`-th is checked
    // against the reference.
    void playAndCompare(double seconds, int every, const char* what) {
        const int frames = static_cast<int>(seconds * 60);
        for (int i = 0; i < frames; ++i) {
            app().step();
            draw(fast_);
            ++frame_;
            if (frame_ % every != 0) continue;
            draw(reference_);
            ASSERT_TRUE(rendertest::samePicture(fast_.image(), reference_.image()))
                << what << ", frame " << frame_;
            ++checked_;
        }
    }

    engine::SoftwareRenderer fast_{1366, 768};
    rendertest::ReferenceRenderer reference_{1366, 768};
    int frame_ = 0;
    int checked_ = 0;
};

TEST_F(GameFrames, theSplashTheMenuAndItsDialogs) {
    engine::Director::shared().runWithScene(SceneSplash::scene());
    playAndCompare(6.5, 3, "splash to menu");
    ASSERT_TRUE(advanceUntil([] { return screen() != nullptr; }, 3));
    playAndCompare(1.5, 3, "menu");
    app().tap(525, 64);  // settings
    playAndCompare(1.4, 2, "settings opening");
    app().key(engine::KEY_BACK);
    playAndCompare(0.8, 2, "settings closing");
    app().tap(630, 64);  // information
    playAndCompare(1.4, 2, "information");
    app().key(engine::KEY_BACK);
    playAndCompare(0.8, 2, "information closing");
    app().tap(683, 288);  // play
    playAndCompare(1.6, 2, "play modes");
    EXPECT_GT(checked_, 100);
}

TEST_F(GameFrames, sixComputerSeatsPlaying) {
    constexpr int32_t C = CustomVar::TYPE_COMP;
    ASSERT_NE(startGame({C, C, C, C, C, C}), nullptr);
    playAndCompare(12, 3, "six computers");
    EXPECT_GT(checked_, 200);
}

}  // namespace
