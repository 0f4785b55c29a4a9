// Clipping masks on an accelerated renderer (render targets): the stencil's own shape clips,
// not just its bounds. SDL's offscreen video driver gives an OpenGL renderer on Mesa without a
// display; where no such renderer can be made the test is skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/sdl/SdlDisplay.h"
#include "engine/sdl/SdlRenderer.h"

namespace {

using engine::Transform;

class SdlMaskTest : public ::testing::Test {
  protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        // Mesa's OpenGL driver keeps allocations to the end of the process, which the leak
        // checker of sanitizer builds reports as ours, and its drawing threads share memory in
        // ways ThreadSanitizer cannot see in a library built without it.
        GTEST_SKIP() << "the OpenGL driver is not checked under the sanitizers";
#endif
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::DisplayConfig config;
        config.width = 200;
        config.height = 100;
        // The accelerated renderer is the one under test, however slow this machine draws with it.
        config.drawing = engine::DisplayConfig::Drawing::GPU;
        display = engine::SdlDisplay::open(config);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (!display) GTEST_SKIP() << "no offscreen window: " << SDL_GetError();
        renderer = std::make_unique<engine::SdlRenderer>(display->renderer());
        if (!renderer->usesMaskTargets()) GTEST_SKIP() << "this renderer has no mask targets";
    }
    void TearDown() override {
        renderer.reset();
        display.reset();
    }

    std::vector<uint8_t> pixelAt(int x, int y) {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(renderer->readPixels(rgba, w, h));
        const uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
        return {p[0], p[1], p[2]};
    }

    std::unique_ptr<engine::SdlDisplay> display;
    std::unique_ptr<engine::SdlRenderer> renderer;
};

TEST_F(SdlMaskTest, theStencilsTransparentPixelsHideTheContent) {
    // A stencil picture: its left half opaque, its right half transparent.
    std::vector<uint8_t> stencil;
    for (int x = 0; x < 8; ++x)
        stencil.insert(stencil.end(), {255, 255, 255, uint8_t(x < 4 ? 255 : 0)});
    engine::TexturedQuad shape;
    shape.texture = renderer->createTexture(8, 1, stencil.data());
    shape.source = {0, 0, 8, 1};
    shape.destination = {0, 0, 200, 100};  // design units = pixels here

    renderer->setClearColor({0, 0, 0, 255});
    renderer->beginFrame({200, 100});
    renderer->fillRect({0, 0, 200, 100}, Transform::identity(), {0, 0, 255, 255});
    renderer->beginStencilMask(0.5f);
    renderer->drawTexturedQuad(shape);
    renderer->beginStencilContent();
    renderer->fillRect({0, 0, 200, 100}, Transform::identity(), {0, 255, 0, 255});
    renderer->endStencil();
    renderer->endFrame();

    EXPECT_EQ(pixelAt(30, 50), (std::vector<uint8_t>{0, 255, 0}));   // under the opaque half
    EXPECT_EQ(pixelAt(170, 50), (std::vector<uint8_t>{0, 0, 255}));  // under the clear half
}

TEST_F(SdlMaskTest, masksNestAndTheFallbackCanBeForced) {
    renderer->beginFrame({200, 100});
    renderer->beginStencilMask(0.5f);
    renderer->fillRect({0, 0, 100, 100}, Transform::identity(), {255, 255, 255, 255});
    renderer->beginStencilContent();
    renderer->beginStencilMask(0.5f);
    renderer->fillRect({50, 0, 150, 50}, Transform::identity(), {255, 255, 255, 255});
    renderer->beginStencilContent();
    renderer->fillRect({0, 0, 200, 100}, Transform::identity(), {255, 0, 0, 255});
    renderer->endStencil();
    renderer->endStencil();
    renderer->endFrame();
    EXPECT_EQ(pixelAt(75, 75), (std::vector<uint8_t>{255, 0, 0}));  // inside both masks
    EXPECT_EQ(pixelAt(25, 75), (std::vector<uint8_t>{0, 0, 0}));    // outside the inner one
    EXPECT_EQ(pixelAt(150, 75), (std::vector<uint8_t>{0, 0, 0}));   // outside the outer one

    renderer->disableMaskTargets();
    EXPECT_FALSE(renderer->usesMaskTargets());
}

}  // namespace
