// The painting runs sixteen pixels at a time, in AVX-512 registers (RasterRunsWide.h). The last
// group of a run is painted with the lanes past its end masked off: they read and write nothing.
#include <bit>
#include <cstring>

#include "engine/RasterRunsWide.h"

#ifdef HALMA_WIDE_RUNS

// GCC 12 takes the undefined first operands of its own AVX-512 intrinsics for uninitialised
// variables (a false warning, gone in GCC 13).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#else
#include <immintrin.h>
#endif

#define HALMA_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl")))

namespace engine::raster {

namespace {

// The lanes of a group of sixteen from x that lie before `to`.
HALMA_AVX512 inline __mmask16 lanesBefore(int x, int to) {
    return to - x >= 16 ? static_cast<__mmask16>(0xFFFF)
                        : static_cast<__mmask16>((1u << (to - x)) - 1);
}

// The tint's channels in the 16-bit lanes that _mm512_unpack*_epi8 makes of two pixels.
HALMA_AVX512 inline __m512i tintLanes(Color4B tint) {
    return _mm512_set1_epi64(static_cast<long long>(tint.r | static_cast<uint64_t>(tint.g) << 16 |
                                                    static_cast<uint64_t>(tint.b) << 32 |
                                                    static_cast<uint64_t>(tint.a) << 48));
}

// Each channel times the tint's, (x + 1 + (x >> 8)) >> 8: tint2 in 16-bit lanes.
HALMA_AVX512 inline __m512i tintHalf(__m512i channels, __m512i tint) {
    const __m512i x = _mm512_mullo_epi16(channels, tint);
    return _mm512_srli_epi16(
        _mm512_add_epi16(_mm512_add_epi16(x, _mm512_set1_epi16(1)), _mm512_srli_epi16(x, 8)), 8);
}

HALMA_AVX512 inline __m512i tint16(__m512i texels, __m512i tint) {
    const __m512i zero = _mm512_setzero_si512();
    return _mm512_packus_epi16(tintHalf(_mm512_unpacklo_epi8(texels, zero), tint),
                               tintHalf(_mm512_unpackhi_epi8(texels, zero), tint));
}

// over2 in 16-bit lanes: s * a + d * (255 - a) + 128, then (v + (v >> 8)) >> 8.
HALMA_AVX512 inline __m512i overHalf(__m512i s, __m512i d) {
    const __m512i a = _mm512_shufflehi_epi16(_mm512_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m512i v = _mm512_add_epi16(
        _mm512_add_epi16(_mm512_mullo_epi16(s, a),
                         _mm512_mullo_epi16(d, _mm512_sub_epi16(_mm512_set1_epi16(255), a))),
        _mm512_set1_epi16(128));
    return _mm512_srli_epi16(_mm512_add_epi16(v, _mm512_srli_epi16(v, 8)), 8);
}

// The texels of the lanes `live` over their frame pixels: all opaque are copied, all clear leave
// the frame (the common groups inside and around a picture), others are blended, which gives
// the texel where it is opaque and the frame where it is clear, as the pairs do.
HALMA_AVX512 inline void blend16(uint8_t* d, __m512i src, __mmask16 live) {
    const __m512i alpha = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
    if (_mm512_mask_test_epi32_mask(live, src, alpha) == 0) return;
    if (_mm512_mask_cmpeq_epi32_mask(live, _mm512_and_si512(src, alpha), alpha) == live) {
        _mm512_mask_storeu_epi32(d, live, src);
        return;
    }
    const __m512i dst = _mm512_maskz_loadu_epi32(live, d);
    const __m512i zero = _mm512_setzero_si512();
    const __m512i lo = overHalf(_mm512_unpacklo_epi8(src, zero), _mm512_unpacklo_epi8(dst, zero));
    const __m512i hi = overHalf(_mm512_unpackhi_epi8(src, zero), _mm512_unpackhi_epi8(dst, zero));
    _mm512_mask_storeu_epi32(d, live, _mm512_or_si512(_mm512_packus_epi16(lo, hi), alpha));
}

// The texel coordinates of sixteen pixels by the operations of Texels::at, in its order, and
// their texels gathered.
template <bool TINTED>
HALMA_AVX512 void turnedRun(uint8_t* row, int from, int to, int x0, float s0, float dsdx, float t0,
                            float dtdx, const Texels& tx) {
    const __m512 lanes = _mm512_setr_ps(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m512 vs0 = _mm512_set1_ps(s0), vdsdx = _mm512_set1_ps(dsdx);
    const __m512 vt0 = _mm512_set1_ps(t0), vdtdx = _mm512_set1_ps(dtdx);
    const __m512 tx0 = _mm512_set1_ps(tx.tx0), txs = _mm512_set1_ps(tx.txs),
                 txt = _mm512_set1_ps(tx.txt);
    const __m512 ty0 = _mm512_set1_ps(tx.ty0), tys = _mm512_set1_ps(tx.tys),
                 tyt = _mm512_set1_ps(tx.tyt);
    const __m512i lastX = _mm512_set1_epi32(tx.lastX), lastY = _mm512_set1_epi32(tx.lastY);
    const __m512i width = _mm512_set1_epi32(static_cast<int>(tx.width));
    const __m512i tint = tintLanes(tx.tint);
    for (int x = from; x < to; x += 16) {
        const __mmask16 live = lanesBefore(x, to);
        const __m512 k = _mm512_add_ps(_mm512_set1_ps(static_cast<float>(x - x0)), lanes);
        const __m512 s = _mm512_add_ps(vs0, _mm512_mul_ps(vdsdx, k));
        const __m512 t = _mm512_add_ps(vt0, _mm512_mul_ps(vdtdx, k));
        const __m512 fx =
            _mm512_add_ps(_mm512_add_ps(tx0, _mm512_mul_ps(txs, s)), _mm512_mul_ps(txt, t));
        const __m512 fy =
            _mm512_add_ps(_mm512_add_ps(ty0, _mm512_mul_ps(tys, s)), _mm512_mul_ps(tyt, t));
        const __m512i ix = _mm512_min_epi32(_mm512_cvttps_epi32(fx), lastX);
        const __m512i iy = _mm512_min_epi32(_mm512_cvttps_epi32(fy), lastY);
        const __m512i index = _mm512_add_epi32(_mm512_mullo_epi32(iy, width), ix);
        __m512i texels =
            _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), live, index, tx.pixels, 4);
        if constexpr (TINTED) texels = tint16(texels, tint);
        blend16(row + static_cast<std::size_t>(x) * 4, texels, live);
    }
}

// The texels of the group of sixteen columns from x: from its piece of the row (two
// registers, sorted out by vpermt2d) or gathered.
HALMA_AVX512 inline __m512i uprightTexels(const uint8_t* rowTexels, const UprightRuns::Plan& plan,
                                          int x, int g, __mmask16 live, bool pieces) {
    const std::ptrdiff_t start = plan.starts[g];
    const __m512i places = _mm512_loadu_si512(plan.places + g * 16);
    if (pieces && start >= 0) {
        const uint8_t* piece = rowTexels + start;
        return _mm512_permutex2var_epi32(_mm512_loadu_si512(piece), places,
                                         _mm512_loadu_si512(piece + 64));
    }
    if (start == UprightRuns::Plan::GATHER)
        return _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), live, places, rowTexels, 1);
    const std::ptrdiff_t* columns = plan.columns + x;
    const __m512i low = _mm512_maskz_loadu_epi64(static_cast<__mmask8>(live), columns);
    const __m512i high = _mm512_maskz_loadu_epi64(static_cast<__mmask8>(live >> 8), columns + 8);
    const __m256i zero = _mm256_setzero_si256();
    return _mm512_inserti64x4(
        _mm512_castsi256_si512(
            _mm512_mask_i64gather_epi32(zero, static_cast<__mmask8>(live), low, rowTexels, 1)),
        _mm512_mask_i64gather_epi32(zero, static_cast<__mmask8>(live >> 8), high, rowTexels, 1), 1);
}

// The mask bytes of the lanes `live` from p that are set, as lanes; the bytes past them are not
// read.
HALMA_AVX512 inline __mmask16 setBytes(const uint8_t* p, __mmask16 live) {
    __m128i bytes;
    if (live == 0xFFFF) {
        bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    } else {
        alignas(16) uint8_t some[16] = {};
        std::memcpy(some, p, static_cast<std::size_t>(std::popcount(live)));
        bytes = _mm_load_si128(reinterpret_cast<const __m128i*>(some));
    }
    return _mm512_mask_test_epi32_mask(live, _mm512_cvtepu8_epi32(bytes), _mm512_set1_epi32(0xFF));
}

// The groups of a row: over the frame, over it through a stencil mask (closed pixels take a
// clear texel, which leaves them as they are), or into a mask being made.
template <bool TINTED, UprightMode MODE>
HALMA_AVX512 void uprightRun(uint8_t* row, const uint8_t* rowTexels, const UprightRuns::Plan& plan,
                             const Texels& tx, uint8_t* mask, int least) {
    const __m512i tint = tintLanes(tx.tint);
    const bool pieces = piecesInside(rowTexels, plan, tx);
    for (int x = plan.from, g = 0; x < plan.to; x += 16, ++g) {
        const __mmask16 live = lanesBefore(x, plan.to);
        __m512i texels = uprightTexels(rowTexels, plan, x, g, live, pieces);
        if constexpr (TINTED) texels = tint16(texels, tint);
        if constexpr (MODE == UprightMode::INTO_MASK) {
            const __mmask16 over = _mm512_mask_cmpge_epu32_mask(live, _mm512_srli_epi32(texels, 24),
                                                                _mm512_set1_epi32(least));
            _mm512_mask_cvtepi32_storeu_epi8(mask + x, over, _mm512_set1_epi32(1));
            continue;
        }
        if constexpr (MODE == UprightMode::THROUGH_MASK)
            texels = _mm512_maskz_mov_epi32(setBytes(mask + x, live), texels);
        blend16(row + static_cast<std::size_t>(x) * 4, texels, live);
    }
}

HALMA_AVX512 void fillRun(uint8_t* row, int from, int to, uint32_t color) {
    const __m512i zero = _mm512_setzero_si512();
    const __m512i src = _mm512_unpacklo_epi8(_mm512_set1_epi32(static_cast<int>(color)), zero);
    const __m512i a = _mm512_set1_epi16(static_cast<short>(color >> 24));
    const __m512i sa = _mm512_add_epi16(_mm512_mullo_epi16(src, a), _mm512_set1_epi16(128));
    const __m512i na = _mm512_sub_epi16(_mm512_set1_epi16(255), a);
    const __m512i alpha = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
    for (int x = from; x < to; x += 16) {
        const __mmask16 live = lanesBefore(x, to);
        uint8_t* d = row + static_cast<std::size_t>(x) * 4;
        const __m512i dst = _mm512_maskz_loadu_epi32(live, d);
        __m512i lo = _mm512_add_epi16(sa, _mm512_mullo_epi16(_mm512_unpacklo_epi8(dst, zero), na));
        __m512i hi = _mm512_add_epi16(sa, _mm512_mullo_epi16(_mm512_unpackhi_epi8(dst, zero), na));
        lo = _mm512_srli_epi16(_mm512_add_epi16(lo, _mm512_srli_epi16(lo, 8)), 8);
        hi = _mm512_srli_epi16(_mm512_add_epi16(hi, _mm512_srli_epi16(hi, 8)), 8);
        _mm512_mask_storeu_epi32(d, live, _mm512_or_si512(_mm512_packus_epi16(lo, hi), alpha));
    }
}

// The runs of this width, for the entry points' choice of tint and mode.
struct Avx512 {
    template <bool TINTED>
    static constexpr auto turned = turnedRun<TINTED>;
    template <bool TINTED, UprightMode MODE>
    static constexpr auto upright = uprightRun<TINTED, MODE>;
};

}  // namespace

void fillRunAvx512(uint8_t* row, int from, int to, uint32_t color) {
    fillRun(row, from, to, color);
}

void turnedRunAvx512(uint8_t* row, int from, int to, int x0, float s0, float dsdx, float t0,
                     float dtdx, const Texels& texels) {
    turnedRunOf<Avx512>(row, from, to, x0, s0, dsdx, t0, dtdx, texels);
}

void uprightRunAvx512(uint8_t* row, const uint8_t* rowTexels, const UprightRuns::Plan& plan,
                      const Texels& texels, UprightMode mode, uint8_t* mask, int least) {
    uprightRunOf<Avx512>(row, rowTexels, plan, texels, mode, mask, least);
}

}  // namespace engine::raster

#endif  // HALMA_WIDE_RUNS
