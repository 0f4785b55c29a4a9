// The CPU renderer leaves out whatever a later upright opaque picture or fill covers (the
// layers below and the base picture's copy). Only drawing that sets a pixel alone may count:
// tinted see-through, additive, turned and masked drawing must not. And a change of a picture
// damages only around its texels that are not clear. Each case draws moving
// see-through and turned pictures under a candidate cover and one over it, frame after frame,
// and every frame must equal the reference drawing painted whole.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/SoftwareRenderer.h"
#include "tests/render/ReferenceRenderer.h"
#include "tests/render/SamePicture.h"

namespace {

using engine::Color4B;
using engine::Rect;
using engine::Renderer;
using engine::Transform;

enum class Stencil { NONE, CONTENT, MASK };

struct Case {
    const char* what;
    bool fill = false;
    Color4B color{255, 255, 255, 255};
    bool additive = false;
    float degrees = 0, scaleX = 1, scaleY = 1;
    bool rotatedSource = false;
    Stencil stencil = Stencil::NONE;
    bool clipped = false;
};

// A picture opaque inside, with a see-through and a clear border (so its opaque texels are a
// box within it), or striped with see-through texels in bands between clear rows (as the lines
// of a label: a change of it damages only around its bands).
engine::Image picture(int w, int h, bool striped) {
    engine::Image image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int edge = std::min(std::min(x, y), std::min(w - 1 - x, h - 1 - y));
            uint8_t alpha = edge < 3 ? 0 : edge < 6 ? 140 : 255;
            if (striped)
                alpha = (y / 6) % 3 == 0 || (x / 4 + y / 3) % 3 == 0 ? 0 : (x % 2 ? 255 : 90);
            image.setPixel(x, y, {uint8_t(x * 3), uint8_t(y * 4 + 20), uint8_t(x * y), alpha});
        }
    }
    return image;
}

Transform placement(float x, float y, float degrees, float scaleX, float scaleY) {
    const float r = -degrees * 3.14159265f / 180.0f;
    const float c = degrees == 0 ? 1.0f : std::cos(r), s = degrees == 0 ? 0.0f : std::sin(r);
    return {c * scaleX, s * scaleX, -s * scaleY, c * scaleY, x, y};
}

void quad(Renderer& r, engine::TextureId id, const Rect& source, const Transform& at,
          Color4B color = {255, 255, 255, 255}, bool additive = false, bool rotated = false) {
    engine::TexturedQuad q;
    q.texture = id;
    q.source = source;
    q.sourceRotated = rotated;
    const float w = rotated ? source.size.height : source.size.width;
    const float h = rotated ? source.size.width : source.size.height;
    q.destination = {-w / 2, -h / 2, w, h};
    q.transform = at;
    q.color = color;
    q.additive = additive;
    r.drawTexturedQuad(q);
}

void drawFrame(Renderer& r, const std::vector<engine::TextureId>& ids, const Case& c, int f) {
    const float drift = 0.37f * static_cast<float>(f);
    r.beginFrame({300, 200});
    r.fillRect({0, 0, 300, 200}, Transform::identity(), {30, 60, 90, 255});
    // Under the candidate: see-through pictures, upright and turned, that move every frame.
    quad(r, ids[1], {0, 0, 120, 90}, placement(140 + drift, 100, 0, 1, 1));
    quad(r, ids[1], {4, 2, 100, 80}, placement(150, 95 - drift, 20 + 3.0f * f, 1.1f, 1.1f));
    if (c.clipped) r.pushClipRect({95, 50, 120, 90}, Transform::identity());
    if (c.stencil != Stencil::NONE) {
        r.beginStencilMask(0.5f);
        if (c.stencil == Stencil::CONTENT)
            quad(r, ids[1], {0, 0, 120, 90}, placement(150, 100, 0, 1, 1));
    }
    // The candidate cover, moving by fractions of a pixel.
    const Transform at = placement(150 + 0.3f * f, 100 + 0.2f * f, c.degrees, c.scaleX, c.scaleY);
    if (c.stencil == Stencil::CONTENT) r.beginStencilContent();
    if (c.fill)
        r.fillRect({-48, -40, 96, 80}, at, c.color);
    else
        quad(r, ids[0], {2, 1, 96, 80}, at, c.color, c.additive, c.rotatedSource);
    if (c.stencil == Stencil::MASK) {
        r.beginStencilContent();
        r.fillRect({0, 0, 300, 200}, Transform::identity(), {200, 40, 40, 255});
    }
    if (c.stencil != Stencil::NONE) r.endStencil();
    if (c.clipped) r.popClip();
    // Over it: more drawing, which must still show.
    quad(r, ids[1], {10, 10, 40, 30}, placement(160 - drift, 110, 0, 1, 1));
    r.endFrame();
}

class Covers : public ::testing::TestWithParam<Case> {};

TEST_P(Covers, everyFrameEqualsTheWholeReferencePainting) {
    const Case c = GetParam();
    const std::vector<engine::Image> pictures = {picture(100, 84, false), picture(124, 94, true)};
    // One pixel per design unit, and an odd scale.
    for (const auto& [w, h] : {std::pair{300, 200}, std::pair{451, 301}}) {
        engine::SoftwareRenderer fast(w, h);
        rendertest::ReferenceRenderer reference(w, h);
        std::vector<engine::TextureId> fastIds, referenceIds;
        for (const engine::Image& p : pictures) {
            fastIds.push_back(fast.createTexture(p.width(), p.height(), p.pixels().data()));
            referenceIds.push_back(
                reference.createTexture(p.width(), p.height(), p.pixels().data()));
        }
        for (int f = 0; f < 12; ++f) {
            drawFrame(fast, fastIds, c, f);
            drawFrame(reference, referenceIds, c, f);
            ASSERT_TRUE(rendertest::samePicture(fast.image(), reference.image()))
                << c.what << ", " << w << " x " << h << ", frame " << f;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Candidates, Covers,
    ::testing::Values(
        // These cover: the pixels under their opaque texels may be left out.
        Case{"an opaque picture"}, Case{"an opaque tint", false, {200, 90, 40, 255}},
        Case{"scaled", false, {255, 255, 255, 255}, false, 0, 1.37f, 1.21f},
        Case{"mirrored", false, {255, 255, 255, 255}, false, 0, -1.2f, 1.2f},
        Case{"upside down", false, {255, 255, 255, 255}, false, 0, 0.8f, -1.3f},
        Case{"a turned source", false, {255, 255, 255, 255}, false, 0, 1, 1, true},
        Case{"within a clip",
             false,
             {255, 255, 255, 255},
             false,
             0,
             1,
             1,
             false,
             Stencil::NONE,
             true},
        Case{"an opaque fill", true, {10, 200, 30, 255}},
        // These must not: what is below shows through them or around them.
        Case{"a faded tint", false, {255, 255, 255, 200}},
        Case{"additive", false, {255, 255, 255, 255}, true},
        Case{"turned", false, {255, 255, 255, 255}, false, 17},
        Case{"turned a little", false, {255, 255, 255, 255}, false, 3, 1.5f, 1.5f},
        Case{"the content of a mask",
             false,
             {255, 255, 255, 255},
             false,
             0,
             1,
             1,
             false,
             Stencil::CONTENT},
        Case{"a mask", false, {255, 255, 255, 255}, false, 0, 1, 1, false, Stencil::MASK},
        Case{"a see-through fill", true, {10, 200, 30, 254}}),
    [](const ::testing::TestParamInfo<Case>& info) {
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

}  // namespace
