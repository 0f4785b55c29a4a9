#include "embed/FrameOutput.h"

#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "engine/SoftwareRenderer.h"

namespace embed {

namespace {

constexpr uint8_t OPAQUE = 255;

uint8_t* rowAt(const FrameTarget& target, int y) {
    return target.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(target.stride);
}

// Opaque black, like a phone's surface around a picture of another shape. Both byte orders
// write the same four bytes.
void fillBlack(uint8_t* out, int count) {
    for (int i = 0; i < count; ++i, out += 4) {
        out[0] = out[1] = out[2] = 0;
        out[3] = OPAQUE;
    }
}

// R and B change places and X is opaque, four pixels at a time as the 32-bit lanes of a vector
// (shifts and masks, which SSE2 and NEON have). Pixels are read as little-endian words: R is the
// low byte.
using U32x4 = uint32_t __attribute__((vector_size(16)));

[[gnu::always_inline]] inline uint32_t toBgrx(uint32_t rgba) {
    return (rgba & 0x0000FF00u) | ((rgba << 16) & 0x00FF0000u) | ((rgba >> 16) & 0xFFu) |
           0xFF000000u;
}

// Converts the first pixels of a row, as many as it takes: answers how many.
using BgrxRun = int (*)(uint8_t* out, const uint8_t* in, int count);

int toBgrxVectors(uint8_t* out, const uint8_t* in, int count) {
    int i = 0;
    for (; i + 4 <= count; i += 4, out += 16, in += 16) {
        U32x4 v;
        std::memcpy(&v, in, 16);
        v = (v & 0x0000FF00u) | ((v << 16) & 0x00FF0000u) | ((v >> 16) & 0xFFu) | 0xFF000000u;
        std::memcpy(out, &v, 16);
    }
    return i;
}

#if defined(__x86_64__)
// Eight pixels a step, one byte shuffle and one OR each: a window's order then costs what a
// plain copy of the changed boxes costs.
[[gnu::target("avx2")]] int toBgrxAvx2(uint8_t* out, const uint8_t* in, int count) {
    const __m256i swap = _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15, 2,
                                          1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 8 <= count; i += 8, out += 32, in += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                            _mm256_or_si256(_mm256_shuffle_epi8(v, swap), opaque));
    }
    return i;
}

BgrxRun chooseBgrxRun() {
    return __builtin_cpu_supports("avx2") ? toBgrxAvx2 : toBgrxVectors;
}
#else
BgrxRun chooseBgrxRun() {
    return toBgrxVectors;
}
#endif

void copyRow(uint8_t* out, const uint8_t* in, int count, PixelOrder order) {
    if (order == PixelOrder::RGBA) {
        std::memcpy(out, in, static_cast<std::size_t>(count) * 4);
        return;
    }
    static_assert(std::endian::native == std::endian::little);
    static const BgrxRun run = chooseBgrxRun();
    int i = run(out, in, count);
    for (out += i * 4, in += i * 4; i < count; ++i, out += 4, in += 4) {
        uint32_t v;
        std::memcpy(&v, in, 4);
        v = toBgrx(v);
        std::memcpy(out, &v, 4);
    }
}

// The pixels of `box` (surface pixels, inside `area`) from the renderer's picture of `area`.
void copyBox(const engine::Image& picture, const engine::PixelBox& area,
             const engine::PixelBox& box, const FrameTarget& target) {
    const std::size_t pictureRow = static_cast<std::size_t>(picture.width()) * 4;
    const int width = box.x1 - box.x0;
    for (int y = box.y0; y < box.y1; ++y) {
        // The picture starts at the area's corner: with area.x0 100 and box.x0 120, reading starts
        // at column 20 and writing at column 120.
        const uint8_t* in = picture.pixels().data() +
                            static_cast<std::size_t>(y - area.y0) * pictureRow +
                            static_cast<std::size_t>(box.x0 - area.x0) * 4;
        copyRow(rowAt(target, y) + static_cast<std::size_t>(box.x0) * 4, in, width, target.order);
    }
}

}  // namespace

void FrameOutput::collectDamage(const engine::SoftwareRenderer& renderer,
                                const engine::PixelBox& area) {
    const uint64_t frame = renderer.frameCount();
    // After frame 7, frame 9 makes the write whole, frame 8 adds its boxes, and 7 again adds
    // nothing.
    if (!seenAny_ || !(area == area_) || frame > seenFrame_ + 1) {
        // No frame to start from, the picture moved, or a frame went by unseen: its damage is
        // lost, so all of it is written.
        wholePending_ = true;
    } else if (frame == seenFrame_ + 1 && !wholePending_) {
        for (const engine::PixelBox& box : renderer.frameDamage()) {
            pending_.add({box.x0 + area.x0, box.y0 + area.y0, box.x1 + area.x0, box.y1 + area.y0});
        }
    }
    seenAny_ = true;
    seenFrame_ = frame;
    area_ = area;
}

const std::vector<engine::PixelBox>& FrameOutput::write(const engine::SoftwareRenderer& renderer,
                                                        const engine::PixelBox& area,
                                                        const FrameTarget& target, bool keep) {
    collectDamage(renderer, area);
    const engine::Image& picture = renderer.image();
    written_.clear();
    const bool whole = !keep || wholePending_ || !haveLast_ || !(target == last_);
    if (whole) {
        const std::size_t areaWidth = static_cast<std::size_t>(area.x1 - area.x0);
        for (int y = 0; y < target.height; ++y) {
            uint8_t* out = rowAt(target, y);
            if (y < area.y0 || y >= area.y1) {
                fillBlack(out, target.width);
                continue;
            }
            // On a surface 800 wide with the area from 100 to 700, the row gets 100 black pixels,
            // 600 copied and 100 black; a count of 0 draws no bar.
            fillBlack(out, area.x0);
            copyRow(out + static_cast<std::size_t>(area.x0) * 4,
                    picture.pixels().data() + static_cast<std::size_t>(y - area.y0) * areaWidth * 4,
                    static_cast<int>(areaWidth), target.order);
            fillBlack(out + static_cast<std::size_t>(area.x1) * 4, target.width - area.x1);
        }
        written_.push_back({0, 0, target.width, target.height});
    } else {
        for (const engine::PixelBox& box : pending_.boxes()) {
            copyBox(picture, area, box, target);
            written_.push_back(box);
        }
    }
    // Either branch has brought the target up to date, so the damage starts empty again, even
    // after a write without keep.
    pending_ = engine::DamageRegion(area);
    wholePending_ = false;
    last_ = target;
    haveLast_ = true;
    return written_;
}

}  // namespace embed
