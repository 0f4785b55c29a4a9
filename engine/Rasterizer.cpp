#include "engine/Rasterizer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/CoverBox.h"

namespace engine {

namespace {

// Source-over of one non-premultiplied pixel onto the frame, which is always opaque (every pixel
// starts opaque black, and neither blending nor adding changes that): per channel
// (s * a + d * (255 - a)) / 255, rounded, in integers; alpha 0 gives d and alpha 255 gives s
// exactly. Two channels at a time in the 16-bit halves of a word (each sum stays below 65536).
// Pixels are RGBA in memory, read as little-endian words.
static_assert(std::endian::native == std::endian::little);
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
// NEON on ARM): the hot loop of pictures over the frame.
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

// The x range [from, to) of a row where lo <= start + step * (x - x0) < hi, within [x0, x1).
void narrow(float start, float step, float lo, float hi, int x0, int& from, int& to) {
    if (step == 0) {
        if (start < lo || start >= hi) to = from;
        return;
    }
    float a = (lo - start) / step, b = (hi - start) / step;
    if (a > b) std::swap(a, b);
    // One pixel of slack either way; the exact test is made per pixel.
    from = std::max(from, x0 + static_cast<int>(std::floor(a)) - 1);
    to = std::min(to, x0 + static_cast<int>(std::ceil(b)) + 1);
}

// Where a quad's texels come from: the texel at (s, t) of the picture as shown (s left to
// right, t bottom to top) is an affine function of them.
struct Texels {
    const uint8_t* pixels;
    std::size_t width;
    int lastX, lastY;
    float tx0, txs, txt, ty0, tys, tyt;
    bool plain;
    Color4B tint;

    explicit Texels(const DrawCommand& q) {
        const Image& texture = *q.image;
        const Rect& src = q.source;
        pixels = texture.pixels().data();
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

// A run of pixels of a turned quad over the frame, four at a time: s, t and the texel
// coordinates of four pixels by the very float operations of the one-pixel walk (Texels::at),
// in the lanes of vectors, then the four texels fetched and blended in pairs.
using F4 = float __attribute__((vector_size(16)));
using I4 = int32_t __attribute__((vector_size(16)));
void paintTurnedRun(uint8_t* row, int from, int to, int x0, float s0, float dsdx, float t0,
                    float dtdx, const Texels& tx) {
    const F4 lanes = {0, 1, 2, 3};
    const I4 lastX = I4{} + tx.lastX, lastY = I4{} + tx.lastY;
    const U16x8 tint = {tx.tint.r, tx.tint.g, tx.tint.b, tx.tint.a,
                        tx.tint.r, tx.tint.g, tx.tint.b, tx.tint.a};
    int x = from;
    for (; x + 4 <= to; x += 4) {
        const F4 k = static_cast<float>(x - x0) + lanes;
        const F4 s = s0 + dsdx * k;
        const F4 t = t0 + dtdx * k;
        const F4 fx = tx.tx0 + tx.txs * s + tx.txt * t;
        const F4 fy = tx.ty0 + tx.tys * s + tx.tyt * t;
        I4 ix = __builtin_convertvector(fx, I4);
        I4 iy = __builtin_convertvector(fy, I4);
        const I4 overX = ix > lastX, overY = iy > lastY;
        ix = (ix & ~overX) | (lastX & overX);
        iy = (iy & ~overY) | (lastY & overY);
        // The texels straight into registers: an array on the stack, written 32 bits at a time
        // and read back 64, would stall every group on the store.
        const auto fetch = [&](int i) {
            return load32(
                tx.pixels +
                (static_cast<std::size_t>(iy[i]) * tx.width + static_cast<std::size_t>(ix[i])) * 4);
        };
        uint32_t t0 = fetch(0), t1 = fetch(1), t2 = fetch(2), t3 = fetch(3);
        if (!tx.plain) {
            const uint64_t first = tint2(t0 | static_cast<uint64_t>(t1) << 32, tint);
            const uint64_t second = tint2(t2 | static_cast<uint64_t>(t3) << 32, tint);
            t0 = static_cast<uint32_t>(first);
            t1 = static_cast<uint32_t>(first >> 32);
            t2 = static_cast<uint32_t>(second);
            t3 = static_cast<uint32_t>(second >> 32);
        }
        uint8_t* d = row + static_cast<std::size_t>(x) * 4;
        blendPair(d, t0, t1);
        blendPair(d + 8, t2, t3);
    }
    for (; x < to; ++x) {
        const float s = s0 + dsdx * static_cast<float>(x - x0);
        const float t = t0 + dtdx * static_cast<float>(x - x0);
        blendInto(row + static_cast<std::size_t>(x) * 4, tx.at(s, t));
    }
}

// What a pixel of a drawing command does: into the mask being made, or onto the frame
// (through the open mask, if any).
struct Target {
    uint8_t* writeMask;
    const uint8_t* drawMask;
    float threshold;
    bool additive;
};

template <bool WRITE_MASK, bool DRAW_MASK, bool ADDITIVE>
[[gnu::always_inline]] inline void put(const Target& target, uint8_t* row, std::size_t rowStart,
                                       int x, Rgba src) {
    if constexpr (WRITE_MASK) {
        // Stencil pixels count where their alpha exceeds the threshold.
        if (src.a > target.threshold) target.writeMask[rowStart + x] = 1;
        return;
    }
    if constexpr (DRAW_MASK) {
        if (!target.drawMask[rowStart + x]) return;
    }
    if constexpr (ADDITIVE)
        addInto(row + static_cast<std::size_t>(x) * 4, src);
    else
        blendInto(row + static_cast<std::size_t>(x) * 4, src);
}

// Calls body.template operator()<WRITE_MASK, DRAW_MASK, ADDITIVE>() for the target's mode, so
// that the per-pixel loops carry no mode tests.
template <class Body>
void dispatch(const Target& target, Body&& body) {
    if (target.writeMask)
        body.template operator()<true, false, false>();
    else if (target.drawMask && target.additive)
        body.template operator()<false, true, true>();
    else if (target.drawMask)
        body.template operator()<false, true, false>();
    else if (target.additive)
        body.template operator()<false, false, true>();
    else
        body.template operator()<false, false, false>();
}

}  // namespace

struct Rasterizer::Pass {
    Image& image;
    PixelBox area;
    int open = 0;  // masks open
    std::vector<float> thresholds;
    bool maskPhase = false;

    Target target(Rasterizer& r, bool additive) const {
        Target t{nullptr, nullptr, 0.0f, additive};
        if (maskPhase) {
            t.writeMask = r.masks_[open - 1].data();
            t.threshold = thresholds.back() * 255.0f;
        } else if (open > 0) {
            t.drawMask = r.masks_[open - 1].data();
        }
        return t;
    }
};

namespace {

// At most this many covers, the largest, per box painted: each one cuts the box into more pieces,
// and every command under it is painted piece by piece.
constexpr std::size_t MAX_COVERS = 12;

// `from` less `cut`, as disjoint boxes appended to `out`.
void subtract(const std::vector<PixelBox>& from, const PixelBox& cut, std::vector<PixelBox>& out) {
    for (const PixelBox& b : from) {
        const PixelBox i = b.intersect(cut);
        if (i.empty()) {
            out.push_back(b);
            continue;
        }
        // Bands above and below the cut, then the parts beside it.
        if (b.y0 < i.y0) out.push_back({b.x0, b.y0, b.x1, i.y0});
        if (i.y1 < b.y1) out.push_back({b.x0, i.y1, b.x1, b.y1});
        if (b.x0 < i.x0) out.push_back({b.x0, i.y0, i.x0, i.y1});
        if (i.x1 < b.x1) out.push_back({i.x1, i.y0, b.x1, i.y1});
    }
}

}  // namespace

void Rasterizer::findCovers(std::span<const DrawCommand> commands, std::size_t start,
                            const PixelBox& area) {
    covers_.clear();
    for (std::size_t i = start; i < commands.size(); ++i) {
        const PixelBox box = commands[i].cover.intersect(area);
        if (box.area() >= MIN_COVER_AREA) covers_.push_back({i, box});
    }
    if (covers_.size() > MAX_COVERS) {
        std::nth_element(
            covers_.begin(), covers_.begin() + MAX_COVERS, covers_.end(),
            [](const Cover& a, const Cover& b) { return a.box.area() > b.box.area(); });
        covers_.resize(MAX_COVERS);
        std::sort(covers_.begin(), covers_.end(),
                  [](const Cover& a, const Cover& b) { return a.command < b.command; });
    }
    visible_.resize(covers_.size() + 1);
    visible_.back().assign(1, area);
    for (std::size_t k = covers_.size(); k-- > 0;) {
        visible_[k].clear();
        subtract(visible_[k + 1], covers_[k].box, visible_[k]);
    }
}

void Rasterizer::paint(Image& image, std::span<const DrawCommand> commands,
                       const PixelBox& requested, const Image* base, std::size_t first) {
    const PixelBox area = requested.intersect({0, 0, image.width(), image.height()});
    if (area.empty()) return;
    const std::size_t width = static_cast<std::size_t>(image.width());
    const std::size_t start = base ? first : 0;
    findCovers(commands, start, area);
    // The picture below the commands, where nothing covers it.
    for (const PixelBox& part : visible_.front()) {
        for (int y = part.y0; y < part.y1; ++y) {
            uint8_t* row = image.pixels().data() + (y * width + part.x0) * 4;
            if (base) {
                std::memcpy(row, base->pixels().data() + (y * width + part.x0) * 4,
                            static_cast<std::size_t>(part.x1 - part.x0) * 4);
                continue;
            }
            for (int x = part.x0; x < part.x1; ++x, row += 4) {
                row[0] = row[1] = row[2] = 0;
                row[3] = 255;
            }
        }
    }
    Pass pass{image, area};
    const std::size_t maskSize = width * image.height();
    std::size_t passed = 0;  // covers at or before the command
    for (std::size_t i = start; i < commands.size(); ++i) {
        const DrawCommand& c = commands[i];
        while (passed < covers_.size() && covers_[passed].command <= i) ++passed;
        switch (c.kind) {
            case DrawCommand::Kind::QUAD:
            case DrawCommand::Kind::FILL: {
                if (c.box.intersect(area).empty()) break;
                const std::vector<PixelBox>& visible = visible_[passed];
                if (passed == covers_.size()) {
                    paintDrawing(pass, c);
                    break;
                }
                // Only where nothing after it covers: the same pixels, piece by piece.
                for (const PixelBox& part : visible) {
                    if (c.box.intersect(part).empty()) continue;
                    pass.area = part;
                    paintDrawing(pass, c);
                }
                pass.area = area;
                break;
            }
            case DrawCommand::Kind::PUSH_CLIP:
            case DrawCommand::Kind::POP_CLIP:
                break;  // the drawing's boxes are clipped already
            case DrawCommand::Kind::STENCIL_MASK: {
                if (masks_.size() <= static_cast<std::size_t>(pass.open)) masks_.emplace_back();
                std::vector<uint8_t>& mask = masks_[pass.open];
                if (mask.size() != maskSize) mask.assign(maskSize, 0);
                for (int y = area.y0; y < area.y1; ++y)
                    std::memset(mask.data() + y * width + area.x0, 0, area.x1 - area.x0);
                ++pass.open;
                pass.thresholds.push_back(c.threshold);
                pass.maskPhase = true;
                break;
            }
            case DrawCommand::Kind::STENCIL_CONTENT:
                // A nested mask only lets through what the mask around it lets through.
                if (pass.open > 1) {
                    uint8_t* inner = masks_[pass.open - 1].data();
                    const uint8_t* outer = masks_[pass.open - 2].data();
                    for (int y = area.y0; y < area.y1; ++y)
                        for (int x = area.x0; x < area.x1; ++x)
                            inner[y * width + x] &= outer[y * width + x];
                }
                pass.maskPhase = false;
                break;
            case DrawCommand::Kind::STENCIL_END:
                --pass.open;
                pass.thresholds.pop_back();
                pass.maskPhase = false;
                break;
        }
    }
}

void Rasterizer::paintDrawing(Pass& pass, const DrawCommand& c) {
    const bool upright = c.u.y == 0.0f && c.v.x == 0.0f;
    if (c.kind == DrawCommand::Kind::FILL) {
        if (upright) return paintUprightFill(pass, c);
        const Rgba color{c.color.r, c.color.g, c.color.b, c.color.a};
        return paintGeneral(
            pass, c, [&](float, float) { return color; }, nullptr);
    }
    if (upright) return paintUprightQuad(pass, c);
    const Texels texels(c);
    paintGeneral(
        pass, c, [&](float s, float t) { return texels.at(s, t); }, &texels);
}

template <class Sampler>
void Rasterizer::paintGeneral(Pass& pass, const DrawCommand& c, const Sampler& sampler,
                              const void* quadTexels) {
    const Vec2 origin = c.origin, u = c.u, v = c.v;
    const float det = u.x * v.y - u.y * v.x;
    // The walk starts at the quad's own bounds whatever part is painted: the same pixels get
    // the same texels in every pass.
    const int x0 = c.box.x0, x1 = c.box.x1;
    const int yFrom = std::max(c.box.y0, pass.area.y0), yTo = std::min(c.box.y1, pass.area.y1);
    const float dsdx = v.y / det, dtdx = -u.y / det;
    const std::size_t width = static_cast<std::size_t>(pass.image.width());
    const Target target = pass.target(*this, c.additive);
    dispatch(target, [&]<bool WRITE_MASK, bool DRAW_MASK, bool ADDITIVE>() {
        for (int y = yFrom; y < yTo; ++y) {
            const float py = y + 0.5f - origin.y;
            const float px0 = x0 + 0.5f - origin.x;
            const float s0 = (px0 * v.y - py * v.x) / det;
            const float t0 = (u.x * py - u.y * px0) / det;
            int from = x0, to = x1;
            narrow(s0, dsdx, 0, 1, x0, from, to);
            narrow(t0, dtdx, 0, 1, x0, from, to);
            // Pixel centres inside the parallelogram are painted. s and t are monotonic along
            // the row, so those pixels are one run: find its ends, then paint it without tests.
            const auto inside = [&](int x) {
                const float s = s0 + dsdx * static_cast<float>(x - x0);
                const float t = t0 + dtdx * static_cast<float>(x - x0);
                return !(s < 0 || s >= 1 || t < 0 || t >= 1);
            };
            while (from < to && !inside(from)) ++from;
            while (to > from && !inside(to - 1)) --to;
            from = std::max(from, pass.area.x0);
            to = std::min(to, pass.area.x1);
            const std::size_t rowStart = static_cast<std::size_t>(y) * width;
            uint8_t* row = pass.image.pixels().data() + rowStart * 4;
            if constexpr (!WRITE_MASK && !DRAW_MASK && !ADDITIVE) {
                if (quadTexels) {
                    paintTurnedRun(row, from, to, x0, s0, dsdx, t0, dtdx,
                                   *static_cast<const Texels*>(quadTexels));
                    continue;
                }
            }
            for (int x = from; x < to; ++x) {
                const float s = s0 + dsdx * static_cast<float>(x - x0);
                const float t = t0 + dtdx * static_cast<float>(x - x0);
                put<WRITE_MASK, DRAW_MASK, ADDITIVE>(target, row, rowStart, x, sampler(s, t));
            }
        }
    });
}

// An upright quad: u = (ux, 0), v = (0, vy). Then s depends on the column only and t on the row
// only, computed by the very expressions of the general walk (whose terms in the other
// coordinate are exact zeros), and so does each texel coordinate: the texel of a pixel is a
// column offset plus a row offset.
void Rasterizer::paintUprightQuad(Pass& pass, const DrawCommand& c) {
    const Vec2 origin = c.origin, u = c.u, v = c.v;
    const float det = u.x * v.y - u.y * v.x;
    const int x0 = c.box.x0, x1 = c.box.x1;
    const float dsdx = v.y / det, dtdx = -u.y / det;
    const Texels texels(c);
    const std::size_t texRow = texels.width * 4;
    // Columns: s of each, as the general walk finds it in every row.
    const float px0 = x0 + 0.5f - origin.x;
    const float firstPy = std::max(c.box.y0, pass.area.y0) + 0.5f - origin.y;
    const float s0 = (px0 * v.y - firstPy * v.x) / det;
    int from = x0, to = x1;
    narrow(s0, dsdx, 0, 1, x0, from, to);
    from = std::max(from, pass.area.x0);
    to = std::min(to, pass.area.x1);
    if (from >= to) return;
    // s is monotonic along the row, so the columns inside are one run.
    const auto sAt = [&](int x) { return s0 + dsdx * static_cast<float>(x - x0); };
    while (from < to && (sAt(from) < 0 || sAt(from) >= 1)) ++from;
    while (to > from && (sAt(to - 1) < 0 || sAt(to - 1) >= 1)) --to;
    if (from >= to) return;
    columns_.resize(static_cast<std::size_t>(to - from));
    for (int x = from; x < to; ++x) {
        const float s = sAt(x);
        std::ptrdiff_t offset;
        if (!c.sourceRotated) {
            const int ix = std::min(static_cast<int>(texels.tx0 + texels.txs * s), texels.lastX);
            offset = static_cast<std::ptrdiff_t>(ix) * 4;
        } else {
            const int iy = std::min(static_cast<int>(texels.ty0 + texels.tys * s), texels.lastY);
            offset = static_cast<std::ptrdiff_t>(iy * texRow);
        }
        columns_[x - from] = offset;
    }
    const int yFrom = std::max(c.box.y0, pass.area.y0), yTo = std::min(c.box.y1, pass.area.y1);
    const std::size_t width = static_cast<std::size_t>(pass.image.width());
    const Target target = pass.target(*this, c.additive);
    const std::ptrdiff_t* columns = columns_.data() - from;
    const U16x8 tint = {texels.tint.r, texels.tint.g, texels.tint.b, texels.tint.a,
                        texels.tint.r, texels.tint.g, texels.tint.b, texels.tint.a};
    dispatch(target, [&]<bool WRITE_MASK, bool DRAW_MASK, bool ADDITIVE>() {
        for (int y = yFrom; y < yTo; ++y) {
            const float py = y + 0.5f - origin.y;
            const float t = (u.x * py - u.y * px0) / det;
            int rowFrom = from, rowTo = to;
            narrow(t, dtdx, 0, 1, x0, rowFrom, rowTo);
            if (rowFrom >= rowTo || t < 0 || t >= 1) continue;
            const uint8_t* texels0;
            if (!c.sourceRotated) {
                const int iy =
                    std::min(static_cast<int>(texels.ty0 + texels.tyt * t), texels.lastY);
                texels0 = texels.pixels + iy * texRow;
                // The next row's texels lie a texture row or more away, in a page the hardware
                // has not seen streaming yet: asked for now, they arrive while this row paints.
                if (y + 1 < yTo) {
                    const float next = (u.x * (py + 1.0f) - u.y * px0) / det;
                    if (next >= 0 && next < 1) {
                        const int ny = std::min(static_cast<int>(texels.ty0 + texels.tyt * next),
                                                texels.lastY);
                        if (ny != iy) {
                            const uint8_t* base = texels.pixels + ny * texRow;
                            const std::ptrdiff_t a = std::min(columns[from], columns[to - 1]);
                            const std::ptrdiff_t b = std::max(columns[from], columns[to - 1]);
                            for (std::ptrdiff_t o = a; o <= b + 63; o += 64)
                                __builtin_prefetch(base + std::min(o, b));
                        }
                    }
                }
            } else {
                const int ix =
                    std::min(static_cast<int>(texels.tx0 + texels.txt * t), texels.lastX);
                texels0 = texels.pixels + static_cast<std::size_t>(ix) * 4;
            }
            const std::size_t rowStart = static_cast<std::size_t>(y) * width;
            uint8_t* row = pass.image.pixels().data() + rowStart * 4;
            if constexpr (!WRITE_MASK && !DRAW_MASK && !ADDITIVE) {
                // The common case, in full: plain texels over the frame.
                if (texels.plain) {
                    int x = rowFrom;
                    for (; x + 2 <= rowTo; x += 2) {
                        blendPair(row + static_cast<std::size_t>(x) * 4,
                                  load32(texels0 + columns[x]), load32(texels0 + columns[x + 1]));
                    }
                    if (x < rowTo) {
                        uint8_t* d = row + static_cast<std::size_t>(x) * 4;
                        store32(d, over(load32(d), load32(texels0 + columns[x])));
                    }
                    continue;
                }
                // Tinted (a faded or coloured picture, text): two texels tinted at once, then
                // blended as a pair.
                int x = rowFrom;
                for (; x + 2 <= rowTo; x += 2) {
                    const uint64_t pair =
                        tint2(load32(texels0 + columns[x]) |
                                  static_cast<uint64_t>(load32(texels0 + columns[x + 1])) << 32,
                              tint);
                    blendPair(row + static_cast<std::size_t>(x) * 4, static_cast<uint32_t>(pair),
                              static_cast<uint32_t>(pair >> 32));
                }
                if (x < rowTo)
                    blendInto(row + static_cast<std::size_t>(x) * 4,
                              texels.tinted(texels0 + columns[x]));
                continue;
            }
            for (int x = rowFrom; x < rowTo; ++x) {
                const uint8_t* p = texels0 + columns[x];
                put<WRITE_MASK, DRAW_MASK, ADDITIVE>(target, row, rowStart, x, texels.tinted(p));
            }
        }
    });
}

void Rasterizer::paintUprightFill(Pass& pass, const DrawCommand& c) {
    const Vec2 origin = c.origin, u = c.u, v = c.v;
    const float det = u.x * v.y - u.y * v.x;
    const int x0 = c.box.x0, x1 = c.box.x1;
    const float dsdx = v.y / det, dtdx = -u.y / det;
    const float px0 = x0 + 0.5f - origin.x;
    const float firstPy = std::max(c.box.y0, pass.area.y0) + 0.5f - origin.y;
    const float s0 = (px0 * v.y - firstPy * v.x) / det;
    int from = x0, to = x1;
    narrow(s0, dsdx, 0, 1, x0, from, to);
    // The s test per column, once: a run of columns inside.
    while (from < to && [&] {
        const float s = s0 + dsdx * static_cast<float>(from - x0);
        return s < 0 || s >= 1;
    }())
        ++from;
    while (to > from && [&] {
        const float s = s0 + dsdx * static_cast<float>(to - 1 - x0);
        return s < 0 || s >= 1;
    }())
        --to;
    from = std::max(from, pass.area.x0);
    to = std::min(to, pass.area.x1);
    if (from >= to) return;
    const Rgba color{c.color.r, c.color.g, c.color.b, c.color.a};
    const int yFrom = std::max(c.box.y0, pass.area.y0), yTo = std::min(c.box.y1, pass.area.y1);
    const std::size_t width = static_cast<std::size_t>(pass.image.width());
    const Target target = pass.target(*this, false);
    dispatch(target, [&]<bool WRITE_MASK, bool DRAW_MASK, bool ADDITIVE>() {
        for (int y = yFrom; y < yTo; ++y) {
            const float py = y + 0.5f - origin.y;
            const float t = (u.x * py - u.y * px0) / det;
            int rowFrom = from, rowTo = to;
            narrow(t, dtdx, 0, 1, x0, rowFrom, rowTo);
            if (rowFrom >= rowTo || t < 0 || t >= 1) continue;
            const std::size_t rowStart = static_cast<std::size_t>(y) * width;
            uint8_t* row = pass.image.pixels().data() + rowStart * 4;
            for (int x = rowFrom; x < rowTo; ++x)
                put<WRITE_MASK, DRAW_MASK, ADDITIVE>(target, row, rowStart, x, color);
        }
    });
}

}  // namespace engine
