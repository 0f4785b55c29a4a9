/*
 * Rasterises textured quads and plain rectangles into an RGBA image on the CPU, taking one colour
 * sample at each covered pixel centre. Both kinds of drawing turn three corners into pixel
 * positions with toPixels and hand them to paint, which writes to the frame or, while a stencil
 * shape is being drawn, to the innermost mask. Clips and masks are stacks that beginFrame empties,
 * so neither outlives its frame. A stencil needs its calls in the order mask, content, end, and
 * masks_ and thresholds_ grow and shrink together.
 */
#include "tests/render/ReferenceRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace rendertest {

using engine::log;
using engine::NO_TEXTURE;

ReferenceRenderer::ReferenceRenderer(int width, int height) : target_(width, height) {}

// Masks take their size from the target when they are opened, so change the size between frames;
// the next beginFrame drops the old masks.
void ReferenceRenderer::resize(int width, int height) {
    target_ = Image(width, height);
}

TextureId ReferenceRenderer::loadTexture(const std::string& path) {
    Image image;
    if (!Image::loadPng(path, image)) return NO_TEXTURE;
    // Ids count up from 1 and a released one is not handed out again, so a stale id finds no
    // texture instead of a different picture.
    const TextureId id = nextTexture_++;
    textures_[id] = std::move(image);
    return id;
}

TextureId ReferenceRenderer::createTexture(int width, int height, const uint8_t* rgbaPixels) {
    if (width <= 0 || height <= 0 || !rgbaPixels) return NO_TEXTURE;
    Image image(width, height);
    // The input must hold width * height * 4 bytes with no padding between rows. Widening the
    // width first keeps the product from overflowing int.
    std::copy(rgbaPixels, rgbaPixels + static_cast<std::size_t>(width) * height * 4,
              image.pixels().begin());
    const TextureId id = nextTexture_++;
    textures_[id] = std::move(image);
    return id;
}

void ReferenceRenderer::releaseTexture(TextureId texture) {
    textures_.erase(texture);
}

Size ReferenceRenderer::getTextureSize(TextureId texture) const {
    auto it = textures_.find(texture);
    if (it == textures_.end()) return {};
    return {static_cast<float>(it->second.width()), static_cast<float>(it->second.height())};
}

void ReferenceRenderer::beginFrame(const Size& visibleSize) {
    visible_ = visibleSize;
    // toPixels divides by both sides, so an empty or negative size becomes 1.
    if (visible_.width <= 0) visible_.width = 1;
    if (visible_.height <= 0) visible_.height = 1;
    target_.fill({0, 0, 0, 255});
    clips_.clear();
    masks_.clear();
    thresholds_.clear();
    phase_ = Phase::DRAW;
}

// Design y grows upwards and pixel rows grow downwards, hence the subtraction. With a visible size
// and target of 1366 x 768, (683, 288) becomes (683, 480).
Vec2 ReferenceRenderer::toPixels(const Vec2& p) const {
    return {p.x * static_cast<float>(target_.width()) / visible_.width,
            static_cast<float>(target_.height()) -
                p.y * static_cast<float>(target_.height()) / visible_.height};
}

// Intersects the target with every open clip. Boxes {0, 0, 100, 100} and {60, 0, 200, 50} leave
// {60, 0, 100, 50}; clips that do not meet leave an end at or before its start, and the loops in
// paint then do nothing.
ReferenceRenderer::PixelBox ReferenceRenderer::currentClip() const {
    PixelBox box{0, 0, target_.width(), target_.height()};
    for (const PixelBox& c : clips_) {
        box.x0 = std::max(box.x0, c.x0);
        box.y0 = std::max(box.y0, c.y0);
        box.x1 = std::min(box.x1, c.x1);
        box.y1 = std::min(box.y1, c.y1);
    }
    return box;
}

namespace {

// Source-over of one non-premultiplied pixel onto the frame.
[[gnu::always_inline]] inline void blendInto(uint8_t* d, Rgba src) {
    if (src.a == 0) return;
    if (src.a == 255) {
        d[0] = src.r;
        d[1] = src.g;
        d[2] = src.b;
        d[3] = 255;
        return;
    }
    if (d[3] == 255) {
        // The usual case: an opaque frame. Integer arithmetic, rounded.
        const unsigned a = src.a, na = 255 - a;
        const auto mix = [&](unsigned s, unsigned dst) {
            // The added 128 and the two shifts divide by 255 with rounding. For s = 200, a = 128
            // and dst = 100, v is 38428 and the result 150, where the exact quotient is 150.2.
            const unsigned v = s * a + dst * na + 128;
            return static_cast<uint8_t>((v + (v >> 8)) >> 8);
        };
        d[0] = mix(src.r, d[0]);
        d[1] = mix(src.g, d[1]);
        d[2] = mix(src.b, d[2]);
        return;
    }
    const float a = src.a / 255.0f;
    const float da = d[3] / 255.0f;
    // The source alpha is at least 1 here, so outA is above zero and the division by it is
    // defined.
    const float outA = a + da * (1 - a);
    const auto mix = [&](uint8_t s, uint8_t dst) {
        return static_cast<uint8_t>(std::lround((s * a + dst * da * (1 - a)) / outA));
    };
    d[0] = mix(src.r, d[0]);
    d[1] = mix(src.g, d[1]);
    d[2] = mix(src.b, d[2]);
    d[3] = static_cast<uint8_t>(std::lround(outA * 255));
}

}  // namespace

namespace {

// The x range [from, to) of a row where lo <= start + step * (x - x0) < hi, within [x0, x1).
void narrow(float start, float step, float lo, float hi, int x0, int& from, int& to) {
    // With no change along the row, the whole row is inside or outside; setting to = from empties
    // it and avoids dividing by zero.
    if (step == 0) {
        if (start < lo || start >= hi) to = from;
        return;
    }
    // A negative step reverses the two crossings, hence the swap. With start -0.5, step 0.25,
    // limits 0 and 1 and x0 = 10, a is 2 and b is 6, giving 11 to 17 for the exact pixels 12 to
    // 15.
    float a = (lo - start) / step, b = (hi - start) / step;
    if (a > b) std::swap(a, b);
    // One pixel of slack either way; the exact test is made per pixel.
    from = std::max(from, x0 + static_cast<int>(std::floor(a)) - 1);
    to = std::min(to, x0 + static_cast<int>(std::ceil(b)) + 1);
}

// Additive: the colour, weighted by its alpha, is added to the frame.
[[gnu::always_inline]] inline void addInto(uint8_t* d, Rgba src) {
    if (src.a == 0) return;
    const unsigned a = src.a;
    for (int k = 0; k < 3; ++k) {
        const unsigned s = (k == 0 ? src.r : k == 1 ? src.g : src.b) * a / 255;
        // The sum stops at 255 instead of wrapping: 200 at alpha 128 adds 100, and on 180 that
        // gives 255. The frame's own alpha stays as it is.
        d[k] = static_cast<uint8_t>(std::min(255u, d[k] + s));
    }
}

}  // namespace

template <class Sampler>
void ReferenceRenderer::paint(Vec2 origin, Vec2 u, Vec2 v, const Sampler& sampler, bool additive) {
    // The determinant is the signed area in pixels. Near zero the shape has collapsed to a line
    // and s and t cannot be solved for; a negative value is normal, as the y flip mirrors upright
    // quads.
    const float det = u.x * v.y - u.y * v.x;
    if (std::fabs(det) < 1e-9f) return;
    const Vec2 corners[4] = {origin, origin + u, origin + v, origin + u + v};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    const PixelBox clip = currentClip();
    const int x0 = std::max(clip.x0, static_cast<int>(std::floor(minX)));
    const int x1 = std::min(clip.x1, static_cast<int>(std::ceil(maxX)));
    const int y0 = std::max(clip.y0, static_cast<int>(std::floor(minY)));
    const int y1 = std::min(clip.y1, static_cast<int>(std::ceil(maxY)));
    // Where the pixels go: the frame (through the open mask, if any) or the mask being made.
    uint8_t* writeMask = phase_ == Phase::MASK ? masks_.back().data() : nullptr;
    const uint8_t* drawMask =
        phase_ == Phase::DRAW && !masks_.empty() ? masks_.back().data() : nullptr;
    // Thresholds are fractions while alpha is a byte: 0.5 becomes 127.5, so alpha 128 counts and
    // 127 does not.
    const float threshold = writeMask ? thresholds_.back() * 255.0f : 0.0f;
    // s and t change linearly across a row.
    const float dsdx = v.y / det, dtdx = -u.y / det;
    for (int y = y0; y < y1; ++y) {
        const float py = y + 0.5f - origin.y;
        const float px0 = x0 + 0.5f - origin.x;
        // Solves origin + s*u + t*v = pixel centre for the first pixel of the row by Cramer's
        // rule.
        const float s0 = (px0 * v.y - py * v.x) / det;
        const float t0 = (u.x * py - u.y * px0) / det;
        int from = x0, to = x1;
        narrow(s0, dsdx, 0, 1, x0, from, to);
        narrow(t0, dtdx, 0, 1, x0, from, to);
        const std::size_t rowStart = static_cast<std::size_t>(y) * target_.width();
        uint8_t* row = target_.pixels().data() + rowStart * 4;
        const uint8_t* maskRow = drawMask ? drawMask + rowStart : nullptr;
        uint8_t* writeRow = writeMask ? writeMask + rowStart : nullptr;
        for (int x = from; x < to; ++x) {
            // Pixel centres inside the parallelogram are painted.
            const float s = s0 + dsdx * static_cast<float>(x - x0);
            // Worked out from the row start instead of by repeated adding, so rounding errors do
            // not build up and the start chosen by narrow cannot alter the value.
            const float t = t0 + dtdx * static_cast<float>(x - x0);
            if (s < 0 || s >= 1 || t < 0 || t >= 1) continue;
            if (maskRow && !maskRow[x]) continue;
            const Rgba src = sampler(s, t);
            if (writeRow) {
                // Stencil pixels count where their alpha exceeds the threshold.
                if (src.a > threshold) writeRow[x] = 1;
                continue;
            }
            if (additive)
                addInto(row + static_cast<std::size_t>(x) * 4, src);
            else
                blendInto(row + static_cast<std::size_t>(x) * 4, src);
        }
    }
}

void ReferenceRenderer::drawTexturedQuad(const TexturedQuad& quad) {
    auto it = textures_.find(quad.texture);
    if (it == textures_.end()) return;
    const Image& texture = it->second;
    const Rect& d = quad.destination;
    const Vec2 o = toPixels(quad.transform.apply(d.origin));
    const Vec2 ux = toPixels(quad.transform.apply({d.getMaxX(), d.getMinY()})) - o;
    const Vec2 vy = toPixels(quad.transform.apply({d.getMinX(), d.getMaxY()})) - o;
    const Rect& src = quad.source;
    const Color4B tint = quad.color;
    const bool plain = tint == Color4B(255, 255, 255, 255);
    const uint8_t* pixels = texture.pixels().data();
    const std::size_t width = static_cast<std::size_t>(texture.width());
    // The last texel column the source touches: x 10 with width 20 gives 29. Sampling stops there
    // so that it does not reach into a neighbouring picture in the same texture.
    const int lastX = std::min(texture.width() - 1, static_cast<int>(std::ceil(src.getMaxX())) - 1);
    const int lastY =
        std::min(texture.height() - 1, static_cast<int>(std::ceil(src.getMaxY())) - 1);
    // Negative origins are refused because the sampler truncates and then indexes with unsigned
    // arithmetic.
    if (lastX < 0 || lastY < 0 || src.origin.x < 0 || src.origin.y < 0) return;
    // s runs left to right, t bottom to top over the picture as shown; the texel is an affine
    // function of them.
    float tx0 = src.origin.x, txs = src.size.width, txt = 0;
    // Texture rows run downwards, so t = 0 starts at the source's bottom edge. That is one row
    // past the end, and the clamp to lastY brings it back.
    float ty0 = src.origin.y + src.size.height, tys = 0, tyt = -src.size.height;
    if (quad.sourceRotated) {
        // Stored turned clockwise (the source is the stored rectangle): the picture's top edge is
        // the stored right edge, its left edge the stored top edge.
        txs = 0;
        // A stored 20 x 50 source at (0, 0) shows as 50 wide and 20 high: the shown top left, s =
        // 0 and t = 1, reads from (20, 0), the stored top right.
        txt = src.size.width;
        ty0 = src.origin.y;
        tys = src.size.height;
        tyt = 0;
    }
    paint(
        o, ux, vy,
        [&](float s, float t) {
            const float tx = tx0 + txs * s + txt * t;
            const float ty = ty0 + tys * s + tyt * t;
            // Texel coordinates are never negative here, so truncation is the floor.
            const int ix = std::min(static_cast<int>(tx), lastX);
            const int iy = std::min(static_cast<int>(ty), lastY);
            const uint8_t* p = pixels + (static_cast<std::size_t>(iy) * width + ix) * 4;
            if (plain) return Rgba{p[0], p[1], p[2], p[3]};
            return Rgba{static_cast<uint8_t>(p[0] * tint.r / 255),
                        static_cast<uint8_t>(p[1] * tint.g / 255),
                        static_cast<uint8_t>(p[2] * tint.b / 255),
                        static_cast<uint8_t>(p[3] * tint.a / 255)};
        },
        quad.additive);
}

void ReferenceRenderer::fillRect(const Rect& rect, const Transform& transform,
                                 const Color4B& color) {
    const Vec2 o = toPixels(transform.apply(rect.origin));
    const Vec2 ux = toPixels(transform.apply({rect.getMaxX(), rect.getMinY()})) - o;
    const Vec2 vy = toPixels(transform.apply({rect.getMinX(), rect.getMaxY()})) - o;
    // A constant sampler sends the fill through paint, so clips and masks apply to it, and during
    // the mask phase it marks the mask.
    const Rgba c{color.r, color.g, color.b, color.a};
    paint(
        o, ux, vy, [&](float, float) { return c; }, false);
}

void ReferenceRenderer::pushClipRect(const Rect& rect, const Transform& transform) {
    const Rect bounds = transform.applyToRect(rect);
    const Vec2 a = toPixels(bounds.origin);
    const Vec2 b = toPixels({bounds.getMaxX(), bounds.getMaxY()});
    // The y flip swaps top and bottom, so min and max put the corners back in order. Edges round
    // to whole pixels: 10.4 becomes 10 and 10.6 becomes 11.
    clips_.push_back({static_cast<int>(std::lround(std::min(a.x, b.x))),
                      static_cast<int>(std::lround(std::min(a.y, b.y))),
                      static_cast<int>(std::lround(std::max(a.x, b.x))),
                      static_cast<int>(std::lround(std::max(a.y, b.y)))});
}

void ReferenceRenderer::popClip() {
    if (!clips_.empty()) clips_.pop_back();
}

void ReferenceRenderer::beginStencilMask(float alphaThreshold) {
    // A new mask lets nothing through until shapes are drawn into it. It is pushed before the
    // phase changes because paint writes to the last mask.
    masks_.emplace_back(static_cast<std::size_t>(target_.width()) * target_.height(), 0);
    thresholds_.push_back(alphaThreshold);
    phase_ = Phase::MASK;
}

void ReferenceRenderer::beginStencilContent() {
    if (masks_.empty()) return;
    // A nested mask only lets through what the mask around it lets through.
    if (masks_.size() > 1) {
        std::vector<uint8_t>& inner = masks_.back();
        const std::vector<uint8_t>& outer = masks_[masks_.size() - 2];
        // The outer mask was already narrowed when its own content began, so one step is enough at
        // any depth.
        for (std::size_t i = 0; i < inner.size(); ++i) inner[i] &= outer[i];
    }
    phase_ = Phase::DRAW;
}

void ReferenceRenderer::endStencil() {
    if (!masks_.empty()) {
        masks_.pop_back();
        thresholds_.pop_back();
    }
    // Drawing goes on through the enclosing mask, if one is left. A nested stencil therefore
    // belongs in the outer one's content, not in its mask phase.
    phase_ = Phase::DRAW;
}

// Uses the visible size of the latest beginFrame. At one pixel per design unit and 768 rows, (0.5,
// 0.5) reads column 0 of row 767.
Rgba ReferenceRenderer::pixelAtDesign(float x, float y) const {
    const Vec2 p = toPixels({x, y});
    return target_.pixelAt(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
}

}  // namespace rendertest
