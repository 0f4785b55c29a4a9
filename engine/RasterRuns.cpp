/*
 * Paints horizontal runs of pixels and picks, at run time, the widest implementation the build and
 * CPU can execute. The two-to-four-pixel loops live here; they serve as the fallback and also
 * finish the last few pixels the AVX2 loops leave over. Turned and fill runs look up the
 * process-wide width on each call. Upright runs work in two steps: plan() records the width and
 * sorts the columns into groups once, then paint(), paintThrough() and mark() reuse that plan row
 * after row through run(). The plan keeps the caller's columns pointer, so that table must outlive
 * the painting.
 */
#include "engine/RasterRuns.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>

#include "engine/PixelBlend.h"
#include "engine/RasterRunsWide.h"

namespace engine::raster {

// Four pixels at a time: s, t and the texel coordinates of four pixels by the very float
// operations of the one-pixel walk, in the lanes of vectors, then the four texels fetched and
// blended in pairs.
using F4 = float __attribute__((vector_size(16)));
using I4 = int32_t __attribute__((vector_size(16)));
// Positions are counted from x0, not from `from`, so a wider run can hand over its tail with a
// later `from` and the same x0 and still get the same coordinates.
void turnedRunNarrow(uint8_t* row, int from, int to, int x0, float s0, float dsdx, float t0,
                     float dtdx, const Texels& tx) {
    const F4 lanes = {0, 1, 2, 3};
    const I4 lastX = I4{} + tx.lastX, lastY = I4{} + tx.lastY;
    const U16x8 tint = tintLanes(tx.tint);
    int x = from;
    for (; x + 4 <= to; x += 4) {
        // k is computed afresh from x for each group instead of adding a step to the last one, so
        // no rounding error builds up along the run.
        const F4 k = static_cast<float>(x - x0) + lanes;
        const F4 s = s0 + dsdx * k;
        const F4 t = t0 + dtdx * k;
        const F4 fx = tx.tx0 + tx.txs * s + tx.txt * t;
        const F4 fy = tx.ty0 + tx.tys * s + tx.tyt * t;
        // The conversion truncates toward zero, so a coordinate between -1 and 0 lands on texel 0;
        // the clamp below handles the upper end alone.
        I4 ix = __builtin_convertvector(fx, I4);
        I4 iy = __builtin_convertvector(fy, I4);
        // A vector comparison gives -1 (all bits set) in lanes where it holds and 0 elsewhere, so
        // the masks select without a branch: with lastX 63, a lane of 64 becomes 63 and a lane of
        // 10 stays.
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
        // From here to the end of the loop body t0 is a texel and hides the parameter t0, which
        // the line computing t has already used.
        uint32_t t0 = fetch(0), t1 = fetch(1), t2 = fetch(2), t3 = fetch(3);
        if (!tx.plain) {
            // The left pixel goes in the low 32 bits and its right neighbour in the high ones; the
            // unpacking below relies on the same order.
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
    // Up to three pixels remain, or the whole run if it is shorter than four.
    for (; x < to; ++x) {
        const float s = s0 + dsdx * static_cast<float>(x - x0);
        const float t = t0 + dtdx * static_cast<float>(x - x0);
        blendInto(row + static_cast<std::size_t>(x) * 4, tx.at(s, t));
    }
}

// Two texels at a time through the column table, tinted in pairs if the quad is; through or
// into a mask one by one.
void uprightRunNarrow(uint8_t* row, int from, int to, const uint8_t* rowTexels,
                      const std::ptrdiff_t* columns, const Texels& tx, UprightMode mode,
                      uint8_t* mask, int least) {
    // The row is not touched in this mode, and mark() passes it as null. Mask bytes are set but
    // not cleared, so marks from several calls add up.
    if (mode == UprightMode::INTO_MASK) {
        for (int x = from; x < to; ++x)
            if (tx.tinted(rowTexels + columns[x]).a >= least) mask[x] = 1;
        return;
    }
    if (mode == UprightMode::THROUGH_MASK) {
        for (int x = from; x < to; ++x)
            if (mask[x])
                blendInto(row + static_cast<std::size_t>(x) * 4, tx.tinted(rowTexels + columns[x]));
        return;
    }
    int x = from;
    if (tx.plain) {
        for (; x + 2 <= to; x += 2) {
            blendPair(row + static_cast<std::size_t>(x) * 4, load32(rowTexels + columns[x]),
                      load32(rowTexels + columns[x + 1]));
        }
        // An odd last column is blended alone, since a pair would write past `to`.
        if (x < to) {
            uint8_t* d = row + static_cast<std::size_t>(x) * 4;
            store32(d, over(load32(d), load32(rowTexels + columns[x])));
        }
        return;
    }
    const U16x8 tint = tintLanes(tx.tint);
    for (; x + 2 <= to; x += 2) {
        const uint64_t pair =
            tint2(load32(rowTexels + columns[x]) |
                      static_cast<uint64_t>(load32(rowTexels + columns[x + 1])) << 32,
                  tint);
        blendPair(row + static_cast<std::size_t>(x) * 4, static_cast<uint32_t>(pair),
                  static_cast<uint32_t>(pair >> 32));
    }
    if (x < to) blendInto(row + static_cast<std::size_t>(x) * 4, tx.tinted(rowTexels + columns[x]));
}

// Two pixels at a time, as the pairs of a picture are blended (over2 is over in each half).
void fillRunNarrow(uint8_t* row, int from, int to, uint32_t color) {
    const uint64_t pair = color | static_cast<uint64_t>(color) << 32;
    int x = from;
    for (; x + 2 <= to; x += 2) {
        uint8_t* d = row + static_cast<std::size_t>(x) * 4;
        uint64_t dst;
        // memcpy reads the eight bytes without requiring the row to be 8-byte aligned.
        std::memcpy(&dst, d, 8);
        dst = over2(dst, pair);
        std::memcpy(d, &dst, 8);
    }
    if (x < to) {
        uint8_t* d = row + static_cast<std::size_t>(x) * 4;
        store32(d, over(load32(d), color));
    }
}

namespace {

// An opaque colour over pixels [from, to): the colour itself, four pixels to a store.
void fillOpaque(uint8_t* row, int from, int to, uint32_t color) {
    using U32x4 = uint32_t __attribute__((vector_size(16)));
    const U32x4 four = U32x4{} + color;
    int x = from;
    for (; x + 4 <= to; x += 4) std::memcpy(row + static_cast<std::size_t>(x) * 4, &four, 16);
    for (; x < to; ++x) store32(row + static_cast<std::size_t>(x) * 4, color);
}

RunWidth detectWidest() {
#ifdef HALMA_WIDE_RUNS
    // Fills the data that __builtin_cpu_supports reads, which matters if the first call comes from
    // a static initializer.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512vl"))
        return RunWidth::AVX512;
    if (__builtin_cpu_supports("avx2")) return RunWidth::AVX2;
#endif
    return RunWidth::NARROW;
}

// A function-local static is initialised on first use, and only once even if threads race, so the
// width is ready whichever caller comes first.
std::atomic<RunWidth>& chosen() {
    static std::atomic<RunWidth> width{widestRunWidth()};
    return width;
}

}  // namespace

RunWidth widestRunWidth() {
    static const RunWidth widest = detectWidest();
    return widest;
}

RunWidth runWidth() {
    // Relaxed order is enough because the width is a lone value: no other data is published
    // through it.
    return chosen().load(std::memory_order_relaxed);
}

// The enumerators ascend from NARROW to AVX512, so min() caps the request: asking for AVX512 on an
// AVX2 machine selects AVX2. Passing the returned value back restores the earlier choice.
RunWidth useRunWidth(RunWidth width) {
    return chosen().exchange(std::min(width, widestRunWidth()));
}

void paintTurnedRun(uint8_t* row, int from, int to, int x0, float s0, float dsdx, float t0,
                    float dtdx, const Texels& texels) {
    switch (runWidth()) {
#ifdef HALMA_WIDE_RUNS
        case RunWidth::AVX512:
            return turnedRunAvx512(row, from, to, x0, s0, dsdx, t0, dtdx, texels);
        case RunWidth::AVX2:
            return turnedRunAvx2(row, from, to, x0, s0, dsdx, t0, dtdx, texels);
#endif
        default:
            return turnedRunNarrow(row, from, to, x0, s0, dsdx, t0, dtdx, texels);
    }
}

void paintFillRun(uint8_t* row, int from, int to, Rgba color) {
    // A clear colour would leave the frame as it is, so it is dropped before any width is chosen;
    // an opaque one needs no read of the frame and takes the plain store below.
    if (color.a == 0 || from >= to) return;
    const uint32_t packed = pack(color);
    if (color.a == 255) return fillOpaque(row, from, to, packed);
    switch (runWidth()) {
#ifdef HALMA_WIDE_RUNS
        case RunWidth::AVX512:
            return fillRunAvx512(row, from, to, packed);
        case RunWidth::AVX2:
            return fillRunAvx2(row, from, to, packed);
#endif
        default:
            return fillRunNarrow(row, from, to, packed);
    }
}

void UprightRuns::plan(const std::ptrdiff_t* columns, int from, int to) {
    // The width is kept with the plan because the group size depends on it; a later useRunWidth()
    // must not send groups of 8 to a loop that expects 16.
    width_ = runWidth();
    plan_ = Plan{columns, from, to, nullptr, nullptr, 0};
    // The narrow run reads the columns directly, so starts and places stay null.
    if (width_ == RunWidth::NARROW || from >= to) return;
    // Groups of 8 columns take a piece of 16 texels (two AVX2 registers), groups of 16 one of
    // 32 (two AVX-512 registers).
    const int group = width_ == RunWidth::AVX512 ? 16 : 8;
    const std::ptrdiff_t piece = 2 * group * 4;
    // Rounded up: 19 columns in groups of 8 make (19 + 7) / 8 = 3 groups, the last holding 3
    // columns.
    const int groups = (to - from + group - 1) / group;
    starts_.assign(static_cast<std::size_t>(groups), Plan::GATHER);
    places_.assign(static_cast<std::size_t>(groups) * group, 0);
    for (int g = 0; g < groups; ++g) {
        const int first = from + g * group, last = std::min(to, first + group);
        // Both extremes are searched for, so the columns may ascend or descend within a group.
        const auto [lo, hi] = std::minmax_element(columns + first, columns + last);
        // Every offset is a whole texel's (a multiple of 4), none negative.
        if (*hi - *lo >= piece) {
            // places holds 32-bit offsets, which this group's would overflow; FAR makes the run
            // read the 64-bit columns instead.
            if (*hi > INT32_MAX) {
                starts_[g] = Plan::FAR;
                continue;
            }
            for (int x = first; x < last; ++x)
                places_[static_cast<std::size_t>(x - from)] = static_cast<int32_t>(columns[x]);
            continue;
        }
        // For columns 40, 44 and 52 the piece starts at byte 40 and the places are 0, 1 and 3. As
        // the spread is below the piece size, a place stays under 16 for groups of 8 and under 32
        // for groups of 16.
        starts_[g] = *lo;
        for (int x = first; x < last; ++x)
            places_[static_cast<std::size_t>(x - from)] =
                static_cast<int32_t>((columns[x] - *lo) / 4);
        // A piece is loaded whole even when its last texels go unused, so the reach counts its
        // full size: a start of 40 with a 64-byte piece gives 104.
        plan_.reach = std::max(plan_.reach, *lo + piece);
    }
    // Taken after both assign() calls, which may move the storage; the next plan() replaces these
    // pointers.
    plan_.starts = starts_.data();
    plan_.places = places_.data();
}

void UprightRuns::paint(uint8_t* row, const uint8_t* rowTexels, const Texels& texels) const {
    run(row, rowTexels, texels, UprightMode::OVER, nullptr, 0);
}

void UprightRuns::paintThrough(uint8_t* row, const uint8_t* maskRow, const uint8_t* rowTexels,
                               const Texels& texels) const {
    // Read only: the mode never writes through this pointer.
    run(row, rowTexels, texels, UprightMode::THROUGH_MASK, const_cast<uint8_t*>(maskRow), 0);
}

void UprightRuns::mark(uint8_t* maskRow, const uint8_t* rowTexels, const Texels& texels,
                       float threshold) const {
    // The alphas that exceed the threshold, as the one-pixel walk compares them.
    int least = 0;
    while (least < 256 && !(static_cast<float>(least) > threshold)) ++least;
    // With a threshold of 127.5 least is 128, and with exactly 128 it is 129. From 255 upward no
    // alpha can exceed the threshold, so the mask is left alone.
    if (least > 255) return;
    run(nullptr, rowTexels, texels, UprightMode::INTO_MASK, maskRow, least);
}

void UprightRuns::run(uint8_t* row, const uint8_t* rowTexels, const Texels& texels,
                      UprightMode mode, uint8_t* mask, int least) const {
    // Switches on the width saved by plan(), not on runWidth(), so the loop matches the groups it
    // is given.
    switch (width_) {
#ifdef HALMA_WIDE_RUNS
        case RunWidth::AVX512:
            return uprightRunAvx512(row, rowTexels, plan_, texels, mode, mask, least);
        case RunWidth::AVX2:
            return uprightRunAvx2(row, rowTexels, plan_, texels, mode, mask, least);
#endif
        default:
            return uprightRunNarrow(row, plan_.from, plan_.to, rowTexels, plan_.columns, texels,
                                    mode, mask, least);
    }
}

}  // namespace engine::raster
