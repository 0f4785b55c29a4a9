#pragma once
// Texels: where the pixels of a quad of the CPU renderer take their texels from. The texel at
// (s, t) of the picture as shown (s left to right, t bottom to top, both in [0, 1)) is an affine
// function of them; every painting path finds a pixel's texel by the float operations of `at`,
// in that order, so that all of them agree to the texel.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/DrawList.h"
#include "engine/Image.h"

namespace engine::raster {

struct Texels {
    const uint8_t* pixels;
    std::size_t bytes;  // of the whole texture
    std::size_t width;
    int lastX, lastY;
    float tx0, txs, txt, ty0, tys, tyt;
    bool plain;
    Color4B tint;

    explicit Texels(const DrawCommand& q) {
        const Image& texture = *q.image;
        const Rect& src = q.source;
        pixels = texture.pixels().data();
        bytes = texture.pixels().size();
        width = static_cast<std::size_t>(texture.width());
        lastX = std::min(texture.width() - 1, static_cast<int>(std::ceil(src.getMaxX())) - 1);
        lastY = std::min(texture.height() - 1, static_cast<int>(std::ceil(src.getMaxY())) - 1);
        tx0 = src.origin.x, txs = src.size.width, txt = 0;
        ty0 = src.origin.y + src.size.height, tys = 0, tyt = -src.size.height;
        if (q.sourceRotated) {
            // Stored turned clockwise (the source is the stored rectangle): the picture's top
            // edge is the stored right edge, its left edge the stored top edge.
            txs = 0;
            txt = src.size.width;
            ty0 = src.origin.y;
            tys = src.size.height;
            tyt = 0;
        }
        tint = q.color;
        plain = tint == Color4B(255, 255, 255, 255);
    }

    [[gnu::always_inline]] Rgba tinted(const uint8_t* p) const {
        if (plain) return Rgba{p[0], p[1], p[2], p[3]};
        return Rgba{
            static_cast<uint8_t>(p[0] * tint.r / 255), static_cast<uint8_t>(p[1] * tint.g / 255),
            static_cast<uint8_t>(p[2] * tint.b / 255), static_cast<uint8_t>(p[3] * tint.a / 255)};
    }

    [[gnu::always_inline]] Rgba at(float s, float t) const {
        const float tx = tx0 + txs * s + txt * t;
        const float ty = ty0 + tys * s + tyt * t;
        // Texel coordinates are never negative here, so truncation is the floor.
        const int ix = std::min(static_cast<int>(tx), lastX);
        const int iy = std::min(static_cast<int>(ty), lastY);
        return tinted(pixels + (static_cast<std::size_t>(iy) * width + ix) * 4);
    }
};

}  // namespace engine::raster
