// The CPU renderer holds a texture's own pixels, not a copy: new pixels or a texture gone in the
// middle of a frame must still leave the frame painted from the pixels its quads were drawn with.
#include <gtest/gtest.h>

#include "engine/SoftwareRenderer.h"
#include "engine/Texture.h"

namespace {

engine::Image plain(engine::Rgba colour) {
    return engine::Image(4, 4, colour);
}

// A quad over the whole 8 x 8 target, drawn from `id`.
void drawAll(engine::SoftwareRenderer& renderer, engine::TextureId id) {
    engine::TexturedQuad quad;
    quad.texture = id;
    quad.source = {0, 0, 4, 4};
    quad.destination = {0, 0, 8, 8};
    quad.transform = engine::Transform::identity();
    quad.color = {255, 255, 255, 255};
    renderer.drawTexturedQuad(quad);
}

constexpr engine::Rgba RED{200, 0, 0, 255};
constexpr engine::Rgba BLUE{0, 0, 200, 255};

TEST(SharedTexture, aFrameKeepsThePixelsItsQuadsWereDrawnWithWhateverHappensToTheTexture) {
    engine::SoftwareRenderer renderer(8, 8);
    auto texture = engine::Texture::create(plain(RED));

    // New pixels after the quad was drawn: the frame shows the old ones.
    renderer.beginFrame({8, 8});
    drawAll(renderer, texture->idFor(renderer));
    texture->replaceImage(plain(BLUE));
    renderer.endFrame();
    EXPECT_EQ(renderer.image().pixelAt(3, 3), RED);

    // The next frame asks again and shows the new ones; the old id is gone after it.
    renderer.beginFrame({8, 8});
    drawAll(renderer, texture->idFor(renderer));
    renderer.endFrame();
    EXPECT_EQ(renderer.image().pixelAt(3, 3), BLUE);
    EXPECT_EQ(renderer.getTextureCount(), 1u);

    // The texture itself gone while its quad waits to be painted.
    renderer.beginFrame({8, 8});
    drawAll(renderer, engine::Texture::create(plain(RED))->idFor(renderer));
    renderer.endFrame();
    EXPECT_EQ(renderer.image().pixelAt(3, 3), RED);
    EXPECT_EQ(renderer.getTextureCount(), 1u);  // the blue one; the red one went with the frame
}

}  // namespace
