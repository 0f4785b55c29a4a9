#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/sdl/SdlDisplay.h"
#include "engine/sdl/SdlRenderer.h"

namespace {

using engine::Color4B;
using engine::Rect;
using engine::Transform;

struct Pixel {
    int r, g, b, a;
};

// A 200 x 100 pixel offscreen output showing a 400 x 200 design area: one pixel is two units.
class SdlRendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::DisplayConfig config;
        config.width = 200;
        config.height = 100;
        config.headless = true;
        display = engine::SdlDisplay::open(config);
        ASSERT_TRUE(display);
        renderer = std::make_unique<engine::SdlRenderer>(display->renderer());
        renderer->setClearColor({0, 0, 0, 255});
        renderer->beginFrame({400, 200});
    }

    // The output pixel at (x, y), origin top-left.
    Pixel at(int x, int y) {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(renderer->readPixels(rgba, w, h));
        const uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    static bool near(const Pixel& p, int r, int g, int b) {
        return std::abs(p.r - r) <= 3 && std::abs(p.g - g) <= 3 && std::abs(p.b - b) <= 3;
    }

    std::unique_ptr<engine::SdlDisplay> display;
    std::unique_ptr<engine::SdlRenderer> renderer;
};

TEST_F(SdlRendererTest, designSpaceHasItsOriginAtTheBottomLeft) {
    renderer->fillRect({0, 0, 200, 100}, Transform::identity(), {255, 0, 0, 255});
    // Moved right by 300 units and turned by the node transform's own matrix.
    renderer->fillRect({0, 0, 100, 200}, Transform::translation(300, 0), {0, 0, 255, 255});
    renderer->endFrame();
    EXPECT_TRUE(near(at(10, 90), 255, 0, 0));  // lower left
    EXPECT_TRUE(near(at(10, 10), 0, 0, 0));    // upper left stays clear
    EXPECT_TRUE(near(at(120, 90), 0, 0, 0));
    EXPECT_TRUE(near(at(175, 10), 0, 0, 255));
    EXPECT_TRUE(near(at(145, 10), 0, 0, 0));
}

TEST_F(SdlRendererTest, picturesKeepTheirOrientationAlsoFromRotatedFrames) {
    // A 2 x 2 picture: red, green on top; blue, white below.
    const uint8_t quadrants[] = {255, 0, 0,   255, 0,   255, 0,   255,
                                 0,   0, 255, 255, 255, 255, 255, 255};
    engine::TexturedQuad quad;
    quad.texture = renderer->createTexture(2, 2, quadrants);
    ASSERT_NE(quad.texture, engine::NO_TEXTURE);
    EXPECT_EQ(renderer->getTextureSize(quad.texture), engine::Size(2, 2));
    quad.source = {0, 0, 2, 2};
    quad.destination = {0, 0, 200, 200};  // the left half of the output
    renderer->drawTexturedQuad(quad);

    // An 8 x 4 picture (red left, green right) stored turned clockwise in a 4 x 8 page: red on
    // top, green below. Drawn unturned into the right half.
    std::vector<uint8_t> turned;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 4; ++x)
            turned.insert(turned.end(),
                          {uint8_t(y < 4 ? 255 : 0), uint8_t(y < 4 ? 0 : 255), 0, 255});
    }
    engine::TexturedQuad frame;
    frame.texture = renderer->createTexture(4, 8, turned.data());
    frame.source = {0, 0, 4, 8};  // the stored, turned rectangle
    frame.sourceRotated = true;
    frame.destination = {200, 0, 200, 200};
    renderer->drawTexturedQuad(frame);
    renderer->endFrame();

    EXPECT_TRUE(near(at(10, 10), 255, 0, 0));
    EXPECT_TRUE(near(at(90, 10), 0, 255, 0));
    EXPECT_TRUE(near(at(10, 90), 0, 0, 255));
    EXPECT_TRUE(near(at(90, 90), 255, 255, 255));
    EXPECT_TRUE(near(at(110, 50), 255, 0, 0));
    EXPECT_TRUE(near(at(190, 50), 0, 255, 0));
}

TEST_F(SdlRendererTest, aMirroredNodeShowsItsPictureMirrored) {
    // Red on the left, green on the right; a scale of -1 about x = 200 swaps them.
    std::vector<uint8_t> pixels;
    for (int x = 0; x < 8; ++x)
        pixels.insert(pixels.end(), {uint8_t(x < 4 ? 255 : 0), uint8_t(x < 4 ? 0 : 255), 0, 255});
    engine::TexturedQuad quad;
    quad.texture = renderer->createTexture(8, 1, pixels.data());
    quad.source = {0, 0, 8, 1};
    quad.destination = {0, 0, 400, 200};
    quad.transform = Transform{-1, 0, 0, 1, 400, 0};
    renderer->drawTexturedQuad(quad);
    renderer->endFrame();
    EXPECT_TRUE(near(at(10, 50), 0, 255, 0));
    EXPECT_TRUE(near(at(190, 50), 255, 0, 0));
}

TEST_F(SdlRendererTest, tintAndOpacityMultiplyThePicture) {
    const uint8_t white[] = {255, 255, 255, 255};
    engine::TexturedQuad quad;
    quad.texture = renderer->createTexture(1, 1, white);
    quad.source = {0, 0, 1, 1};
    quad.destination = {0, 0, 400, 200};
    quad.color = Color4B(255, 0, 0, 128);
    renderer->drawTexturedQuad(quad);
    renderer->endFrame();
    EXPECT_TRUE(near(at(100, 50), 128, 0, 0));
}

TEST_F(SdlRendererTest, additivePicturesBrightenWhatIsBelow) {
    renderer->fillRect({0, 0, 400, 200}, Transform::identity(), {100, 100, 100, 255});
    const uint8_t white[] = {255, 255, 255, 255};
    engine::TexturedQuad glow;
    glow.texture = renderer->createTexture(1, 1, white);
    glow.source = {0, 0, 1, 1};
    glow.destination = {0, 0, 200, 200};
    glow.color = Color4B(200, 0, 0, 128);
    glow.additive = true;
    renderer->drawTexturedQuad(glow);
    glow.additive = false;  // the same picture blends normally again
    glow.destination = {200, 0, 200, 200};
    renderer->drawTexturedQuad(glow);
    renderer->endFrame();
    EXPECT_TRUE(near(at(50, 50), 200, 100, 100));  // 100 + 200 * 128 / 255
    EXPECT_TRUE(near(at(150, 50), 150, 50, 50));   // halfway from grey to red
}

TEST_F(SdlRendererTest, clipRectanglesNestAndComeOff) {
    renderer->pushClipRect({0, 0, 200, 200}, Transform::identity());    // left half
    renderer->pushClipRect({100, 0, 300, 100}, Transform::identity());  // and the lower half
    renderer->fillRect({0, 0, 400, 200}, Transform::identity(), {255, 0, 0, 255});
    renderer->popClip();
    renderer->popClip();
    renderer->fillRect({0, 0, 40, 40}, Transform::identity(), {0, 255, 0, 255});
    renderer->endFrame();
    EXPECT_TRUE(near(at(75, 75), 255, 0, 0));  // inside both
    EXPECT_TRUE(near(at(25, 75), 0, 0, 0));    // left of the inner one
    EXPECT_TRUE(near(at(75, 25), 0, 0, 0));    // above it
    EXPECT_TRUE(near(at(150, 75), 0, 0, 0));   // right of the outer one
    EXPECT_TRUE(near(at(5, 95), 0, 255, 0));   // unclipped again after the pops
}

TEST_F(SdlRendererTest, theSoftwareRendererClipsMasksToTheStencilsBounds) {
    EXPECT_FALSE(renderer->usesMaskTargets());
    // The stencil, in two pieces: its bounds are design (100, 50) .. (300, 150).
    renderer->beginStencilMask(0.5f);
    renderer->fillRect({100, 50, 100, 50}, Transform::identity(), {255, 0, 0, 255});
    renderer->fillRect({200, 100, 100, 50}, Transform::identity(), {255, 0, 0, 255});
    renderer->beginStencilContent();
    renderer->fillRect({0, 0, 400, 200}, Transform::identity(), {0, 255, 0, 255});
    renderer->endStencil();
    // A stencil that draws nothing lets nothing through.
    renderer->beginStencilMask(0.5f);
    renderer->beginStencilContent();
    renderer->fillRect({0, 0, 400, 200}, Transform::identity(), {0, 0, 255, 255});
    renderer->endStencil();
    renderer->endFrame();

    EXPECT_TRUE(near(at(60, 55), 0, 255, 0));   // inside the bounds
    EXPECT_TRUE(near(at(140, 30), 0, 255, 0));  // inside the bounds, outside both pieces
    EXPECT_TRUE(near(at(40, 50), 0, 0, 0));     // left of the stencil
    EXPECT_TRUE(near(at(100, 90), 0, 0, 0));    // below it
    EXPECT_TRUE(near(at(160, 50), 0, 0, 0));    // right of it
    EXPECT_EQ(renderer->drawCallCount(), 1);    // the stencil itself is never drawn
}

TEST_F(SdlRendererTest, unknownTexturesAndMissingFilesDrawNothing) {
    EXPECT_EQ(renderer->loadTexture("/nonexistent/picture.png"), engine::NO_TEXTURE);
    engine::TexturedQuad quad;
    quad.texture = 12345;
    quad.destination = {0, 0, 400, 200};
    renderer->drawTexturedQuad(quad);
    renderer->endFrame();
    EXPECT_EQ(renderer->drawCallCount(), 0);
    EXPECT_EQ(renderer->getTextureSize(12345), engine::Size());
}

}  // namespace
