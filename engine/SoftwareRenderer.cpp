#include "engine/SoftwareRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace engine {

SoftwareRenderer::SoftwareRenderer(int width, int height) : target_(width, height) {}

void SoftwareRenderer::resize(int width, int height) {
    target_ = Image(width, height);
}

TextureId SoftwareRenderer::loadTexture(const std::string& path) {
    Image image;
    if (!Image::loadPng(path, image)) return NO_TEXTURE;
    const TextureId id = nextTexture_++;
    textures_[id] = std::move(image);
    return id;
}

TextureId SoftwareRenderer::createTexture(int width, int height, const uint8_t* rgbaPixels) {
    if (width <= 0 || height <= 0 || !rgbaPixels) return NO_TEXTURE;
    Image image(width, height);
    std::copy(rgbaPixels, rgbaPixels + static_cast<std::size_t>(width) * height * 4,
              image.pixels().begin());
    const TextureId id = nextTexture_++;
    textures_[id] = std::move(image);
    return id;
}

void SoftwareRenderer::releaseTexture(TextureId texture) {
    textures_.erase(texture);
}

Size SoftwareRenderer::getTextureSize(TextureId texture) const {
    auto it = textures_.find(texture);
    if (it == textures_.end()) return {};
    return {static_cast<float>(it->second.width()), static_cast<float>(it->second.height())};
}

void SoftwareRenderer::beginFrame(const Size& visibleSize) {
    visible_ = visibleSize;
    if (visible_.width <= 0) visible_.width = 1;
    if (visible_.height <= 0) visible_.height = 1;
    target_.fill({0, 0, 0, 255});
    clips_.clear();
    masks_.clear();
    thresholds_.clear();
    phase_ = Phase::DRAW;
}

Vec2 SoftwareRenderer::toPixels(const Vec2& p) const {
    return {p.x * static_cast<float>(target_.width()) / visible_.width,
            static_cast<float>(target_.height()) -
                p.y * static_cast<float>(target_.height()) / visible_.height};
}

SoftwareRenderer::PixelBox SoftwareRenderer::currentClip() const {
    PixelBox box{0, 0, target_.width(), target_.height()};
    for (const PixelBox& c : clips_) {
        box.x0 = std::max(box.x0, c.x0);
        box.y0 = std::max(box.y0, c.y0);
        box.x1 = std::min(box.x1, c.x1);
        box.y1 = std::min(box.y1, c.y1);
    }
    return box;
}

void SoftwareRenderer::blend(int x, int y, Rgba src) {
    const std::size_t i = static_cast<std::size_t>(y) * target_.width() + x;
    if (phase_ == Phase::MASK) {
        // Stencil pixels count where their alpha exceeds the threshold.
        if (src.a / 255.0f > thresholds_.back()) masks_.back()[i] = 1;
        return;
    }
    if (!masks_.empty() && !masks_.back()[i]) return;
    if (src.a == 0) return;
    uint8_t* d = &target_.pixels()[i * 4];
    const float a = src.a / 255.0f;
    const float da = d[3] / 255.0f;
    const float outA = a + da * (1 - a);
    const auto mix = [&](uint8_t s, uint8_t dst) {
        return static_cast<uint8_t>(std::lround((s * a + dst * da * (1 - a)) / outA));
    };
    d[0] = mix(src.r, d[0]);
    d[1] = mix(src.g, d[1]);
    d[2] = mix(src.b, d[2]);
    d[3] = static_cast<uint8_t>(std::lround(outA * 255));
}

template <class Sampler>
void SoftwareRenderer::paint(Vec2 origin, Vec2 u, Vec2 v, const Sampler& sampler) {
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
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // Pixel centres inside the parallelogram are painted.
            const float px = x + 0.5f - origin.x, py = y + 0.5f - origin.y;
            const float s = (px * v.y - py * v.x) / det;
            const float t = (u.x * py - u.y * px) / det;
            if (s < 0 || s >= 1 || t < 0 || t >= 1) continue;
            blend(x, y, sampler(s, t));
        }
    }
}

void SoftwareRenderer::drawTexturedQuad(const TexturedQuad& quad) {
    auto it = textures_.find(quad.texture);
    if (it == textures_.end()) return;
    const Image& texture = it->second;
    const Rect& d = quad.destination;
    const Vec2 o = toPixels(quad.transform.apply(d.origin));
    const Vec2 ux = toPixels(quad.transform.apply({d.getMaxX(), d.getMinY()})) - o;
    const Vec2 vy = toPixels(quad.transform.apply({d.getMinX(), d.getMaxY()})) - o;
    const Rect& src = quad.source;
    const Color4B tint = quad.color;
    // s runs left to right, t bottom to top over the picture as shown.
    paint(o, ux, vy, [&](float s, float t) {
        float tx, ty;
        if (quad.sourceRotated) {
            // Stored turned clockwise (the source is the stored rectangle): the picture's top
            // edge is the stored right edge, its left edge the stored top edge.
            tx = src.origin.x + t * src.size.width;
            ty = src.origin.y + s * src.size.height;
        } else {
            tx = src.origin.x + s * src.size.width;
            ty = src.origin.y + (1 - t) * src.size.height;
        }
        const Rgba texel =
            texture.pixelAt(static_cast<int>(std::floor(tx)), static_cast<int>(std::floor(ty)));
        return Rgba{static_cast<uint8_t>(texel.r * tint.r / 255),
                    static_cast<uint8_t>(texel.g * tint.g / 255),
                    static_cast<uint8_t>(texel.b * tint.b / 255),
                    static_cast<uint8_t>(texel.a * tint.a / 255)};
    });
}

void SoftwareRenderer::fillRect(const Rect& rect, const Transform& transform,
                                const Color4B& color) {
    const Vec2 o = toPixels(transform.apply(rect.origin));
    const Vec2 ux = toPixels(transform.apply({rect.getMaxX(), rect.getMinY()})) - o;
    const Vec2 vy = toPixels(transform.apply({rect.getMinX(), rect.getMaxY()})) - o;
    const Rgba c{color.r, color.g, color.b, color.a};
    paint(o, ux, vy, [&](float, float) { return c; });
}

void SoftwareRenderer::pushClipRect(const Rect& rect, const Transform& transform) {
    const Rect bounds = transform.applyToRect(rect);
    const Vec2 a = toPixels(bounds.origin);
    const Vec2 b = toPixels({bounds.getMaxX(), bounds.getMaxY()});
    clips_.push_back({static_cast<int>(std::lround(std::min(a.x, b.x))),
                      static_cast<int>(std::lround(std::min(a.y, b.y))),
                      static_cast<int>(std::lround(std::max(a.x, b.x))),
                      static_cast<int>(std::lround(std::max(a.y, b.y)))});
}

void SoftwareRenderer::popClip() {
    if (!clips_.empty()) clips_.pop_back();
}

void SoftwareRenderer::beginStencilMask(float alphaThreshold) {
    masks_.emplace_back(static_cast<std::size_t>(target_.width()) * target_.height(), 0);
    thresholds_.push_back(alphaThreshold);
    phase_ = Phase::MASK;
}

void SoftwareRenderer::beginStencilContent() {
    if (masks_.empty()) return;
    // A nested mask only lets through what the mask around it lets through.
    if (masks_.size() > 1) {
        std::vector<uint8_t>& inner = masks_.back();
        const std::vector<uint8_t>& outer = masks_[masks_.size() - 2];
        for (std::size_t i = 0; i < inner.size(); ++i) inner[i] &= outer[i];
    }
    phase_ = Phase::DRAW;
}

void SoftwareRenderer::endStencil() {
    if (!masks_.empty()) {
        masks_.pop_back();
        thresholds_.pop_back();
    }
    phase_ = Phase::DRAW;
}

Rgba SoftwareRenderer::pixelAtDesign(float x, float y) const {
    const Vec2 p = toPixels({x, y});
    return target_.pixelAt(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
}

}  // namespace engine
