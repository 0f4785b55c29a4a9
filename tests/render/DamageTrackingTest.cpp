// The CPU renderer repaints only what changed between frames and takes fast paths for upright
// pictures; neither may change a pixel. Seeded random drawing (turned, mirrored, scaled, tinted,
// see-through and additive quads, rotated pack sources, fills, nested clips and stencil masks)
// changes a little every frame, and every frame must equal the reference drawing painted whole.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/SoftwareRenderer.h"
#include "tests/render/ReferenceRenderer.h"
#include "tests/render/RunWidths.h"
#include "tests/render/SamePicture.h"

namespace {

using engine::Color4B;
using engine::Rect;
using engine::Renderer;
using engine::Transform;

// One step of a drawing, as a flat record. Kind decides which fields count: a QUAD reads nearly
// all of them, a FILL only its destination, placement and color, a CLIP only its destination, a
// MASK only its threshold, and UNCLIP, CONTENT and END read none. Values in the other fields have
// no effect.
struct Op {
    enum class Kind { QUAD, FILL, CLIP, UNCLIP, MASK, CONTENT, END } kind = Kind::QUAD;
    int texture = 0;
    Rect source;
    bool rotated = false;
    Rect destination;
    float x = 0, y = 0, degrees = 0, scaleX = 1, scaleY = 1;
    Color4B color;
    bool additive = false;
    float threshold = 0;
    bool hidden = false;  // QUAD/FILL: not drawn this frame; CLIP/UNCLIP: the pair is left out
};

// Scales first, then turns, then moves to (x, y). The angle is negated, so positive degrees turn
// clockwise in a design area whose y goes up. Zero degrees takes exactly 1 and 0 for cosine and
// sine, which keeps the picture truly upright.
Transform placement(const Op& op) {
    const float r = -op.degrees * 3.14159265f / 180.0f;
    const float c = op.degrees == 0 ? 1.0f : std::cos(r), s = op.degrees == 0 ? 0.0f : std::sin(r);
    return {c * op.scaleX, s * op.scaleX, -s * op.scaleY, c * op.scaleY, op.x, op.y};
}

// A seeded list of drawing steps that changes a little on request and can be played into any
// renderer. Renderers under comparison share one Drawing and differ only in their texture ids, so
// they get the same steps. The clip and mask steps must stay paired and in order: change()
// therefore moves and removes only QUAD and FILL steps, while new ones may go in anywhere.
class Drawing {
  public:
    // The textures come first because randomDrawing() reads their sizes to choose a source. The
    // finished list has 58 steps: 50 drawings and 8 structural ones.
    explicit Drawing(uint32_t seed) : random_(seed) {
        // Three sizes: 48 x 40, 64 x 48 and 80 x 56.
        for (int t = 0; t < 3; ++t) textures_.push_back(picture(48 + 16 * t, 40 + 8 * t));
        for (int i = 0; i < 50; ++i) ops_.push_back(randomDrawing());
        // A clip around a run of pictures; a mask with a nested mask inside it.
        const std::pair<std::size_t, Op> structure[] = {
            {5, structural(Op::Kind::CLIP)},        {16, structural(Op::Kind::UNCLIP)},
            {20, structural(Op::Kind::MASK, 0.3f)}, {22, structural(Op::Kind::CONTENT)},
            {26, structural(Op::Kind::MASK)},       {28, structural(Op::Kind::CONTENT)},
            {31, structural(Op::Kind::END)},        {35, structural(Op::Kind::END)},
        };
        // The positions are those in the finished list. They hold because the inserts go in
        // ascending order, so a later one never shifts an earlier one. The outer mask at 20 has
        // its shape at 21 and its content from 23 on; the nested mask at 26 has its shape at 27
        // and its content at 29 and 30; 32 to 34 are outer content again.
        for (const auto& [at, op] : structure)
            ops_.insert(ops_.begin() + static_cast<std::ptrdiff_t>(at), op);
        // The clip gets its rectangle here, as structural() sets only kind and threshold.
        for (Op& op : ops_) {
            if (op.kind == Op::Kind::CLIP) op.destination = {60, 40, 220, 170};
        }
        // The masks' shapes and their content on top of each other, so that masking shows.
        for (std::size_t i = 20; i <= 35; ++i) {
            // Centres land within 30 units of (200, 150). The structural steps in this range are
            // moved too, which does nothing, since draw() does not read their position.
            ops_[i].x = 200 + std::round(uniform(-30, 30));
            ops_[i].y = 150 + std::round(uniform(-30, 30));
        }
    }

    // The same textures in a renderer, as a texture's owner uploads them.
    std::vector<engine::TextureId> upload(Renderer& renderer) const {
        // Ids are in texture order, so that Op::texture indexes them directly.
        std::vector<engine::TextureId> ids;
        for (const engine::Image& t : textures_)
            ids.push_back(renderer.createTexture(t.width(), t.height(), t.pixels().data()));
        return ids;
    }

    // Plays the list as one whole frame and changes nothing in it, so a second call, to this or
    // another renderer, gives the same drawing.
    void draw(Renderer& renderer, const std::vector<engine::TextureId>& ids,
              const engine::Size& visible) const {
        renderer.beginFrame(visible);
        bool skipping = false;
        for (const Op& op : ops_) {
            // A hidden clip takes everything up to its UNCLIP with it, the pictures between
            // included, so push and pop stay balanced. The masks lie after the UNCLIP, so no half
            // of a mask is ever skipped.
            if (skipping) {
                if (op.kind == Op::Kind::UNCLIP) skipping = false;
                continue;
            }
            switch (op.kind) {
                case Op::Kind::QUAD: {
                    if (op.hidden) break;
                    engine::TexturedQuad quad;
                    // The step holds an index, not an id, so a texture uploaded again under a new
                    // id needs no change in the list.
                    quad.texture = ids[op.texture];
                    quad.source = op.source;
                    quad.sourceRotated = op.rotated;
                    quad.destination = op.destination;
                    quad.transform = placement(op);
                    quad.color = op.color;
                    quad.additive = op.additive;
                    renderer.drawTexturedQuad(quad);
                    break;
                }
                case Op::Kind::FILL:
                    if (!op.hidden) renderer.fillRect(op.destination, placement(op), op.color);
                    break;
                case Op::Kind::CLIP:
                    if (op.hidden) {
                        skipping = true;
                        break;
                    }
                    // Clips are given straight in design units; only quads and fills go through
                    // placement().
                    renderer.pushClipRect(op.destination, Transform::identity());
                    break;
                case Op::Kind::UNCLIP:
                    renderer.popClip();
                    break;
                case Op::Kind::MASK:
                    renderer.beginStencilMask(op.threshold);
                    break;
                case Op::Kind::CONTENT:
                    renderer.beginStencilContent();
                    break;
                case Op::Kind::END:
                    renderer.endStencil();
                    break;
            }
        }
        renderer.endFrame();
    }

    // A small change, as between two frames of a game: a picture moves, turns, fades, hides,
    // changes places with another, comes or goes; a clip moves; a mask's threshold changes.
    void change() {
        // The range is never empty: the eight structural steps are never erased.
        std::uniform_int_distribution<std::size_t> any(0, ops_.size() - 1);
        const int what = std::uniform_int_distribution<int>(0, 9)(random_);
        std::size_t i = any(random_);
        // Cases 0 to 6 are about a single drawing, so another step is picked while this one is
        // structural. After 20 tries it may still be structural, which is why the cases that swap
        // or erase check again; in the others it does no harm, at most hiding or showing the clip.
        for (int tries = 0; tries < 20 && what < 7 && !drawing(ops_[i]); ++tries) i = any(random_);
        Op& op = ops_[i];
        switch (what) {
            case 0:
            case 1:
                // Moves are by fractions of a unit, so pictures that started on whole units come
                // to lie between pixels.
                op.x += uniform(-6, 6);
                op.y += uniform(-6, 6);
                break;
            case 2:
                op.degrees += uniform(-20, 20);
                break;
            case 3:
                // Only the alpha changes, so an opaque picture may become see-through from one
                // frame to the next.
                op.color.a = static_cast<uint8_t>(uniform(0, 255));
                break;
            case 4:
                op.hidden = !op.hidden;
                break;
            case 5: {
                std::size_t j = any(random_);
                // The two trade places in the painting order, each keeping its own position and
                // look. If the second pick is structural, or the same step, the frame stays as it
                // was.
                if (drawing(op) && drawing(ops_[j])) std::swap(op, ops_[j]);
                break;
            }
            case 6:
                // Erasing a structural step would leave a push or a mask without its end. The
                // reference op is dead after this, as it is after the insert below.
                if (drawing(op)) ops_.erase(ops_.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            case 7:
                // As likely as the erasing above, so the list keeps roughly its length over many
                // frames.
                ops_.insert(ops_.begin() + static_cast<std::ptrdiff_t>(i), randomDrawing());
                break;
            case 8:
                // Works on the clip wherever it now is, since inserts and erasures shift it; the
                // step picked above plays no part.
                for (Op& o : ops_) {
                    if (o.kind == Op::Kind::CLIP) {
                        o.destination.origin.x += uniform(-10, 10);
                        if (uniform(0, 1) < 0.2f) o.hidden = !o.hidden;
                    }
                }
                break;
            case 9:
                for (Op& o : ops_) {
                    // Each of the two masks gets a threshold of its own.
                    if (o.kind == Op::Kind::MASK) o.threshold = uniform(0, 1);
                }
                break;
        }
    }

    // New pixels for a texture under a new id, as a label does when its text changes.
    void replaceTexture(Renderer& renderer, std::vector<engine::TextureId>& ids, int index) {
        // Works on one renderer and its own id list, so it has to be called once for each
        // renderer, after a single repaintTexture().
        renderer.releaseTexture(ids[index]);
        const engine::Image& t = textures_[index];
        ids[index] = renderer.createTexture(t.width(), t.height(), t.pixels().data());
    }
    void repaintTexture(int index) {
        // The size stays the same, so the source rectangles already in the list still lie within
        // the texture. This also draws from the shared generator: calling it once per renderer
        // would give them different pixels.
        textures_[index] = picture(textures_[index].width(), textures_[index].height());
    }

  private:
    static bool drawing(const Op& op) {
        return op.kind == Op::Kind::QUAD || op.kind == Op::Kind::FILL;
    }
    float uniform(float lo, float hi) {
        // The standard leaves the algorithm of the distributions open, so a seed repeats the same
        // drawing only with the same standard library.
        return std::uniform_real_distribution<float>(lo, hi)(random_);
    }

    // Opaque, clear and see-through texels, in blocks and stripes.
    engine::Image picture(int w, int h) {
        engine::Image image(w, h);
        // Kind 0 is opaque all over. The other two share one alpha pattern and differ only in
        // their red values.
        const int kind = std::uniform_int_distribution<int>(0, 2)(random_);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Blocks of 5 x 7 texels are clear where the sum of their indices divides by 3;
                // elsewhere 255 and 120 alternate like a chessboard. For example (0, 0) is clear,
                // (5, 0) is opaque and (6, 0) has alpha 120.
                const uint8_t alpha = kind == 0 ? 255
                                                : ((x / 5 + y / 7) % 3 == 0 ? 0
                                                   : (x + y) % 2            ? 255
                                                                            : 120);
                image.setPixel(x, y,
                               {uint8_t(x * 5 + 17 * kind), uint8_t(y * 6), uint8_t(x * y), alpha});
            }
        }
        return image;
    }

    // Every field is drawn for fills too, although they use neither texture nor source.
    Op randomDrawing() {
        Op op;
        const float pick = uniform(0, 1);
        op.kind = pick < 0.12f ? Op::Kind::FILL : Op::Kind::QUAD;
        op.texture = std::uniform_int_distribution<int>(0, 2)(random_);
        const engine::Image& t = textures_[op.texture];
        op.rotated = uniform(0, 1) < 0.3f;
        // A part of the texture, at whole or half texels (packs have whole ones).
        const float sx = std::floor(uniform(0, t.width() / 3.0f)),
                    sy = std::floor(uniform(0, t.height() / 3.0f));
        // Starts in the first third and is at least 8 texels each way, yet never passes the
        // texture's edge: on the 48 wide texture a start at 15 leaves a width of 8 to 33.
        op.source = {sx, sy, std::floor(uniform(8, t.width() - sx)),
                     std::floor(uniform(8, t.height() - sy))};
        // A rotated source lies on its side in the texture, so its width and height change places
        // on screen.
        const float w = op.rotated ? op.source.size.height : op.source.size.width;
        const float h = op.rotated ? op.source.size.width : op.source.size.height;
        op.destination = {-w / 2, -h / 2, w, h};
        op.x = std::round(uniform(0, 400));
        op.y = std::round(uniform(0, 300));
        // The box is centred on its position, so an odd width of 31 starts at -15.5: a whole x
        // then puts the upright edges halfway between units, and the added half puts them back on
        // whole ones. Even widths go the other way round, so both alignments occur.
        if (uniform(0, 1) < 0.5f) op.x += 0.5f;
        const float style = uniform(0, 1);
        if (style < 0.35f) {
            op.degrees = uniform(0, 360);  // turned
        } else if (style < 0.55f) {
            op.scaleX = uniform(0.4f, 2.2f);  // scaled, maybe mirrored
            // Mirrored in one direction only; the size stays the same in both. The remaining 45
            // percent of styles are neither turned nor scaled.
            op.scaleY = uniform(0, 1) < 0.2f ? -op.scaleX : op.scaleX;
        }
        op.color = uniform(0, 1) < 0.5f
                       ? Color4B(255, 255, 255, 255)
                       : Color4B(uint8_t(uniform(0, 255)), uint8_t(uniform(0, 255)),
                                 uint8_t(uniform(0, 255)), uint8_t(uniform(0, 255)));
        op.additive = op.kind == Op::Kind::QUAD && uniform(0, 1) < 0.1f;
        return op;
    }

    static Op structural(Op::Kind kind, float threshold = 0) {
        Op op;
        op.kind = kind;
        op.threshold = threshold;
        return op;
    }

    // The one source of chance for pictures, steps and changes. An extra draw anywhere alters
    // everything that follows for that seed.
    std::mt19937 random_;
    std::vector<engine::Image> textures_;
    // In painting order: later steps lie on top.
    std::vector<Op> ops_;
};

struct Screen {
    int width, height;       // target pixels
    float designW, designH;  // the design area shown
    const char* what;
};

// On each screen with each width of the painting runs this CPU has, so that the narrow ones
// stay checked where the wide ones paint.
class DamageTracking
    : public ::testing::TestWithParam<std::tuple<Screen, engine::raster::RunWidth>> {};

TEST_P(DamageTracking, everyFrameEqualsTheWholeReferencePainting) {
    const auto [screen, width] = GetParam();
    // Relies on the run widths being ordered from narrow to wide.
    if (width > engine::raster::widestRunWidth()) GTEST_SKIP() << "not on this CPU";
    // Made before the renderers and alive to the end of the test, so it spans all seeds and
    // frames.
    const rendertest::RunWidthChoice choice(width);
    for (uint32_t seed : {1u, 2u, 3u}) {
        Drawing drawing(seed);
        engine::SoftwareRenderer fast(screen.width, screen.height);
        rendertest::ReferenceRenderer reference(screen.width, screen.height);
        std::vector<engine::TextureId> fastIds = drawing.upload(fast);
        std::vector<engine::TextureId> referenceIds = drawing.upload(reference);
        const engine::Size visible(screen.designW, screen.designH);
        long long damaged = 0;
        for (int frame = 0; frame < 80; ++frame) {
            if (frame > 0) drawing.change();
            // Frames 24, 49 and 74, which replace textures 0, 1 and 2 in turn, each once in a run.
            if (frame % 25 == 24) {
                drawing.repaintTexture(frame % 3);
                drawing.replaceTexture(fast, fastIds, frame % 3);
                drawing.replaceTexture(reference, referenceIds, frame % 3);
            }
            drawing.draw(fast, fastIds, visible);
            drawing.draw(reference, referenceIds, visible);
            // Stops at the first differing frame, since the frames after it build on the same
            // picture.
            ASSERT_TRUE(rendertest::samePicture(fast.image(), reference.image()))
                << screen.what << ", seed " << seed << ", frame " << frame;
            // Equal pictures alone would also pass if every frame were painted whole, so the
            // repainted area is added up as well. At 800 x 600 the sum must stay below 19,200,000
            // pixels, the area of 40 whole frames out of 80.
            for (const engine::PixelBox& box : fast.frameDamage()) damaged += box.area();
        }
        // Small changes repaint a small part: the tracking does its job.
        EXPECT_LT(damaged, 80LL * screen.width * screen.height / 2) << screen.what;
    }
}

// Nine combinations, each running three seeds of 80 frames.
INSTANTIATE_TEST_SUITE_P(
    Screens, DamageTracking,
    ::testing::Combine(::testing::Values(Screen{400, 300, 400, 300, "one pixel per design unit"},
                                         Screen{301, 226, 400, 300, "a smaller target, odd scale"},
                                         Screen{800, 600, 400, 300, "twice the design size"}),
                       ::testing::Values(engine::raster::RunWidth::NARROW,
                                         engine::raster::RunWidth::AVX2,
                                         engine::raster::RunWidth::AVX512)));

// Covers the two extremes: the same list drawn twice damages nothing, while a first frame, a new
// target size or a new design area damages the whole target.
TEST(DamageTrackingEdges, unchangedFramesRepaintNothingAndResizesRepaintAll) {
    Drawing drawing(9);
    engine::SoftwareRenderer fast(400, 300);
    std::vector<engine::TextureId> ids = drawing.upload(fast);
    drawing.draw(fast, ids, {400, 300});
    ASSERT_EQ(fast.frameDamage().size(), 1u);
    EXPECT_EQ(fast.frameDamage()[0], (engine::PixelBox{0, 0, 400, 300}));
    drawing.draw(fast, ids, {400, 300});
    EXPECT_TRUE(fast.frameDamage().empty());

    // The textures are not uploaded again: the old ids have to stay valid across the resize.
    fast.resize(200, 150);
    rendertest::ReferenceRenderer reference(200, 150);
    std::vector<engine::TextureId> referenceIds = drawing.upload(reference);
    drawing.draw(fast, ids, {400, 300});
    drawing.draw(reference, referenceIds, {400, 300});
    EXPECT_EQ(fast.frameDamage()[0], (engine::PixelBox{0, 0, 200, 150}));
    EXPECT_TRUE(rendertest::samePicture(fast.image(), reference.image()));

    // Another design area on the same target: all of it again.
    drawing.draw(fast, ids, {300, 225});
    // The scale goes from 1/2 to 2/3 with the steps unchanged, so comparing the steps alone would
    // miss this change.
    drawing.draw(reference, referenceIds, {300, 225});
    EXPECT_EQ(fast.frameDamage()[0], (engine::PixelBox{0, 0, 200, 150}));
    EXPECT_TRUE(rendertest::samePicture(fast.image(), reference.image()));
}

TEST(DamageTrackingEdges, aTextureReleasedDuringAFrameStillPaintsThatFrame) {
    engine::SoftwareRenderer fast(50, 50);
    // All bytes are 255, so the texture is opaque white whatever its name says, and white is what
    // the check below expects.
    const std::vector<uint8_t> red(16 * 16 * 4, 255);
    const engine::TextureId id = fast.createTexture(16, 16, red.data());
    fast.beginFrame({50, 50});
    engine::TexturedQuad quad;
    quad.texture = id;
    quad.source = {0, 0, 16, 16};
    quad.destination = {10, 10, 16, 16};
    fast.drawTexturedQuad(quad);
    // The quad is already drawn but the frame has not ended, so the renderer must keep the pixels
    // until then, even though the texture no longer counts as existing.
    fast.releaseTexture(id);  // its owner went away after drawing it
    fast.endFrame();
    EXPECT_EQ(fast.pixelAtDesign(15, 15), (engine::Rgba{255, 255, 255, 255}));
    EXPECT_EQ(fast.getTextureCount(), 0u);
    // The next frame no longer has it.
    fast.beginFrame({50, 50});
    fast.endFrame();
    // An empty frame is opaque black, so the place the picture left must be repainted although
    // nothing is drawn there now.
    EXPECT_EQ(fast.pixelAtDesign(15, 15), (engine::Rgba{0, 0, 0, 255}));
}

TEST(DamageTrackingEdges, aLookBeforeTheFrameEndsShowsItAndDrawingGoesOn) {
    engine::SoftwareRenderer fast(20, 20);
    fast.beginFrame({20, 20});
    fast.pushClipRect({0, 0, 10, 20}, Transform::identity());
    fast.fillRect({0, 0, 20, 20}, Transform::identity(), {10, 20, 30, 255});
    // Reading the image in mid-frame must show what has been drawn so far without closing the
    // frame or its clip.
    EXPECT_EQ(fast.image().pixelAt(5, 5), (engine::Rgba{10, 20, 30, 255}));
    EXPECT_EQ(fast.image().pixelAt(15, 5), (engine::Rgba{0, 0, 0, 255}));  // clipped
    // More drawing after the look: still inside the open clip, on top of what was there.
    fast.fillRect({0, 0, 20, 10}, Transform::identity(), {200, 0, 0, 255});
    fast.popClip();
    fast.fillRect({15, 15, 5, 5}, Transform::identity(), {0, 200, 0, 255});
    fast.endFrame();
    // Design y goes up and image rows go down: the second fill, at design y 0 to 10, takes rows 10
    // to 19, and the last, at 15 to 20, takes rows 0 to 4. So (5, 15) shows the second fill, (15,
    // 15) was cut off by the clip, (5, 5) keeps the first fill, and (17, 2) was drawn after the
    // clip was popped.
    EXPECT_EQ(fast.image().pixelAt(5, 15), (engine::Rgba{200, 0, 0, 255}));
    EXPECT_EQ(fast.image().pixelAt(15, 15), (engine::Rgba{0, 0, 0, 255}));
    EXPECT_EQ(fast.image().pixelAt(5, 5), (engine::Rgba{10, 20, 30, 255}));
    EXPECT_EQ(fast.image().pixelAt(17, 2), (engine::Rgba{0, 200, 0, 255}));
}

}  // namespace

namespace {

TEST(SoftwareRendererLetterbox, aDesignAreaOfAnotherShapeShowsWholeBetweenBlackBars) {
    // 300 x 100 pixels showing 100 x 100 design units: 100 pixels of bar on each side.
    engine::SoftwareRenderer r(300, 100);
    // The second frame repeats the first, so the bars must also survive a frame in which nothing
    // changed.
    for (int frame = 0; frame < 2; ++frame) {
        r.beginFrame({100, 100});
        // Reaches well past the design area: unclipped it would cover pixels 50 to 300 across and
        // paint over both bars at the points checked below.
        r.fillRect({-50, -50, 300, 300}, Transform::identity(), {0, 0, 200, 255});
        r.fillRect({0, 0, 10, 10}, Transform::identity(), {200, 0, 0, 255});
        r.endFrame();
        EXPECT_EQ(r.image().pixelAt(50, 50), (engine::Rgba{0, 0, 0, 255}));   // left bar
        EXPECT_EQ(r.image().pixelAt(250, 50), (engine::Rgba{0, 0, 0, 255}));  // right bar
        EXPECT_EQ(r.image().pixelAt(150, 50), (engine::Rgba{0, 0, 200, 255}));
        // Column 100 + 5 past the left bar, row 100 - 5 counted from the top.
        EXPECT_EQ(r.image().pixelAt(105, 95), (engine::Rgba{200, 0, 0, 255}));  // design (5, 5)
        EXPECT_EQ(r.pixelAtDesign(5, 5), (engine::Rgba{200, 0, 0, 255}));
    }
}

}  // namespace
