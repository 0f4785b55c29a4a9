#pragma once
// PixelBlend: how the CPU renderer puts one or two non-premultiplied pixels onto the frame, the
// arithmetic every painting path (Rasterizer, RasterRuns) shares so that they give the same
// pixels.
//
// The frame is always opaque (every pixel starts opaque black, and neither blending nor adding
// changes that). Pixels are RGBA in memory, read as little-endian words.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/Color.h"
#include "engine/Image.h"

namespace engine::raster {

static_assert(std::endian::native == std::endian::little);

// Source-over of one pixel onto the frame: per channel (s * a + d * (255 - a)) / 255, rounded,
// in integers; alpha 0 gives d and alpha 255 gives s exactly. Two channels at a time in the
// 16-bit halves of a word (each sum stays below 65536).
[[gnu::always_inline]] inline uint32_t over(uint32_t dst, uint32_t src) {
    constexpr uint32_t LOW = 0x00FF00FFu, HALF = 0x00800080u;
    const uint32_t a = src >> 24, na = 255 - a;
    uint32_t rb = (src & LOW) * a + (dst & LOW) * na + HALF;
    uint32_t ga = ((src >> 8) & LOW) * a + ((dst >> 8) & LOW) * na + HALF;
    rb = ((rb + ((rb >> 8) & LOW)) >> 8) & LOW;
    ga = ((ga + ((ga >> 8) & LOW)) >> 8) & LOW;
    return rb | (ga << 8) | 0xFF000000u;
}

// The same blend for two pixels at once, in the eight 16-bit lanes of a vector (SSE2 on x86,
// NEON on ARM, SIMD128 in the browser): the hot loop of pictures over the frame.
using U8x8 = uint8_t __attribute__((vector_size(8)));
using U16x8 = uint16_t __attribute__((vector_size(16)));
// std::bit_cast by the compiler builtin it stands on, which GCC and clang both have, since not
// every C++ library has std::bit_cast (the browser build's has not).
template <typename To, typename From>
[[gnu::always_inline]] inline To bitCast(const From& from) {
    static_assert(sizeof(To) == sizeof(From));
    return __builtin_bit_cast(To, from);
}
[[gnu::always_inline]] inline uint64_t over2(uint64_t dst, uint64_t src) {
    const U16x8 s = __builtin_convertvector(bitCast<U8x8>(src), U16x8);
    const U16x8 d = __builtin_convertvector(bitCast<U8x8>(dst), U16x8);
    const U16x8 a = __builtin_shufflevector(s, s, 3, 3, 3, 3, 7, 7, 7, 7);
    U16x8 v = s * a + d * (255 - a) + 128;
    v = (v + (v >> 8)) >> 8;
    v |= U16x8{0, 0, 0, 255, 0, 0, 0, 255};
    return bitCast<uint64_t>(__builtin_convertvector(v, U8x8));
}

[[gnu::always_inline]] inline uint32_t load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
[[gnu::always_inline]] inline void store32(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}

// A tint as two pixels' worth of 16-bit channels, for tint2.
[[gnu::always_inline]] inline U16x8 tintLanes(Color4B tint) {
    return U16x8{tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b, tint.a};
}

// Two texels tinted (each channel times the tint's, divided by 255 and truncated, as
// Texels::tinted does: (x + 1 + (x >> 8)) >> 8 is x / 255 for every product of two bytes).
[[gnu::always_inline]] inline uint64_t tint2(uint64_t texels, const U16x8& tint) {
    const U16x8 x = __builtin_convertvector(bitCast<U8x8>(texels), U16x8) * tint;
    return bitCast<uint64_t>(__builtin_convertvector((x + 1 + (x >> 8)) >> 8, U8x8));
}

// Two texels over two frame pixels: two opaque ones are copied, two clear ones leave the frame as
// it is (the common pairs inside and around a picture), others are blended.
[[gnu::always_inline]] inline void blendPair(uint8_t* d, uint32_t first, uint32_t second) {
    const uint64_t src = first | static_cast<uint64_t>(second) << 32;
    if ((first & second) >> 24 == 255) {
        std::memcpy(d, &src, 8);
        return;
    }
    if ((first | second) >> 24 == 0) return;
    uint64_t dst;
    std::memcpy(&dst, d, 8);
    dst = over2(dst, src);
    std::memcpy(d, &dst, 8);
}

[[gnu::always_inline]] inline uint32_t pack(Rgba c) {
    return c.r | (c.g << 8) | (c.b << 16) | (static_cast<uint32_t>(c.a) << 24);
}

// Opaque and clear texels are the common ones inside and around a picture: they skip the sums.
[[gnu::always_inline]] inline void blendInto(uint8_t* d, Rgba src) {
    if (src.a == 255)
        store32(d, pack(src));
    else if (src.a != 0)
        store32(d, over(load32(d), pack(src)));
}

// Additive: the colour, weighted by its alpha, is added to the frame.
[[gnu::always_inline]] inline void addInto(uint8_t* d, Rgba src) {
    if (src.a == 0) return;
    const unsigned a = src.a;
    for (int k = 0; k < 3; ++k) {
        const unsigned s = (k == 0 ? src.r : k == 1 ? src.g : src.b) * a / 255;
        d[k] = static_cast<uint8_t>(std::min(255u, d[k] + s));
    }
}

}  // namespace engine::raster
