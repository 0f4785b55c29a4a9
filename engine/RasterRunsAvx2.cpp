// The painting runs eight pixels at a time, in AVX2 registers (RasterRunsWide.h).
#include <cstring>

#include "engine/RasterRunsWide.h"

#ifdef HALMA_WIDE_RUNS

#include <immintrin.h>

#define HALMA_AVX2 __attribute__((target("avx2")))

namespace engine::raster {

namespace {

// The tint's channels in the 16-bit lanes that _mm256_unpack*_epi8 makes of two pixels.
HALMA_AVX2 inline __m256i tintLanes(Color4B tint) {
    return _mm256_set1_epi64x(static_cast<long long>(tint.r | static_cast<uint64_t>(tint.g) << 16 |
                                                     static_cast<uint64_t>(tint.b) << 32 |
                                                     static_cast<uint64_t>(tint.a) << 48));
}

// Each channel times the tint's, (x + 1 + (x >> 8)) >> 8: tint2 in 16-bit lanes.
HALMA_AVX2 inline __m256i tintHalf(__m256i channels, __m256i tint) {
    const __m256i x = _mm256_mullo_epi16(channels, tint);
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_srli_epi16(x, 8)), 8);
}

HALMA_AVX2 inline __m256i tint8(__m256i texels, __m256i tint) {
    const __m256i zero = _mm256_setzero_si256();
    return _mm256_packus_epi16(tintHalf(_mm256_unpacklo_epi8(texels, zero), tint),
                               tintHalf(_mm256_unpackhi_epi8(texels, zero), tint));
}

// over2 in 16-bit lanes: s * a + d * (255 - a) + 128, then (v + (v >> 8)) >> 8.
HALMA_AVX2 inline __m256i overHalf(__m256i s, __m256i d) {
    const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m256i v = _mm256_add_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(s, a),
                         _mm256_mullo_epi16(d, _mm256_sub_epi16(_mm256_set1_epi16(255), a))),
        _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(v, _mm256_srli_epi16(v, 8)), 8);
}

// Eight texels over eight frame pixels: all opaque are copied, all clear leave the frame (the
// common groups inside and around a picture), others are blended, which gives the texel where it
// is opaque and the frame where it is clear, as the pairs do.
HALMA_AVX2 inline void blend8(uint8_t* d, __m256i src) {
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    if (_mm256_testc_si256(src, alpha)) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), src);
        return;
    }
    if (_mm256_testz_si256(src, alpha)) return;
    const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lo = overHalf(_mm256_unpacklo_epi8(src, zero), _mm256_unpacklo_epi8(dst, zero));
    const __m256i hi = overHalf(_mm256_unpackhi_epi8(src, zero), _mm256_unpackhi_epi8(dst, zero));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d),
                        _mm256_or_si256(_mm256_packus_epi16(lo, hi), alpha));
}

// The texel coordinates of eight pixels by the operations of Texels::at, in its order, and their
// texels gathered.
template <bool TINTED>
HALMA_AVX2 void turnedRun(uint8_t* row, int from, int to, int x0, float s0, float dsdx, float t0,
                          float dtdx, const Texels& tx) {
    const __m256 lanes = _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256 vs0 = _mm256_set1_ps(s0), vdsdx = _mm256_set1_ps(dsdx);
    const __m256 vt0 = _mm256_set1_ps(t0), vdtdx = _mm256_set1_ps(dtdx);
    const __m256 tx0 = _mm256_set1_ps(tx.tx0), txs = _mm256_set1_ps(tx.txs),
                 txt = _mm256_set1_ps(tx.txt);
    const __m256 ty0 = _mm256_set1_ps(tx.ty0), tys = _mm256_set1_ps(tx.tys),
                 tyt = _mm256_set1_ps(tx.tyt);
    const __m256i lastX = _mm256_set1_epi32(tx.lastX), lastY = _mm256_set1_epi32(tx.lastY);
    const __m256i width = _mm256_set1_epi32(static_cast<int>(tx.width));
    const __m256i tint = tintLanes(tx.tint);
    const int* pixels = reinterpret_cast<const int*>(tx.pixels);
    int x = from;
    for (; x + 8 <= to; x += 8) {
        const __m256 k = _mm256_add_ps(_mm256_set1_ps(static_cast<float>(x - x0)), lanes);
        const __m256 s = _mm256_add_ps(vs0, _mm256_mul_ps(vdsdx, k));
        const __m256 t = _mm256_add_ps(vt0, _mm256_mul_ps(vdtdx, k));
        const __m256 fx =
            _mm256_add_ps(_mm256_add_ps(tx0, _mm256_mul_ps(txs, s)), _mm256_mul_ps(txt, t));
        const __m256 fy =
            _mm256_add_ps(_mm256_add_ps(ty0, _mm256_mul_ps(tys, s)), _mm256_mul_ps(tyt, t));
        const __m256i ix = _mm256_min_epi32(_mm256_cvttps_epi32(fx), lastX);
        const __m256i iy = _mm256_min_epi32(_mm256_cvttps_epi32(fy), lastY);
        const __m256i index = _mm256_add_epi32(_mm256_mullo_epi32(iy, width), ix);
        __m256i texels = _mm256_i32gather_epi32(pixels, index, 4);
        if constexpr (TINTED) texels = tint8(texels, tint);
        blend8(row + static_cast<std::size_t>(x) * 4, texels);
    }
    if (x < to) turnedRunNarrow(row, x, to, x0, s0, dsdx, t0, dtdx, tx);
}

// The texels of the group of eight columns from x: from its piece of the row (two registers,
// sorted out by vpermd) or gathered.
HALMA_AVX2 inline __m256i uprightTexels(const uint8_t* rowTexels, const UprightRuns::Plan& plan,
                                        int x, int g, bool pieces) {
    const std::ptrdiff_t start = plan.starts[g];
    const __m256i places =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(plan.places + g * 8));
    const int* base = reinterpret_cast<const int*>(rowTexels);
    if (pieces && start >= 0) {
        const uint8_t* piece = rowTexels + start;
        const __m256i first = _mm256_permutevar8x32_epi32(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(piece)), places);
        const __m256i second = _mm256_permutevar8x32_epi32(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(piece + 32)), places);
        return _mm256_blendv_epi8(first, second, _mm256_cmpgt_epi32(places, _mm256_set1_epi32(7)));
    }
    if (start == UprightRuns::Plan::GATHER) return _mm256_i32gather_epi32(base, places, 1);
    const std::ptrdiff_t* columns = plan.columns + x;
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + 4));
    return _mm256_setr_m128i(_mm256_i64gather_epi32(base, low, 1),
                             _mm256_i64gather_epi32(base, high, 1));
}

// Eight lanes of 0 or -1 as eight bytes of 0 or 1.
HALMA_AVX2 inline uint64_t laneBytes(__m256i lanes) {
    const __m128i words =
        _mm_packs_epi32(_mm256_castsi256_si128(lanes), _mm256_extracti128_si256(lanes, 1));
    return static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_packs_epi16(words, words))) &
           0x0101010101010101u;
}

// The groups of a row: over the frame, over it through a stencil mask (closed pixels take a
// clear texel, which leaves them as they are), or into a mask being made; the last few columns
// two at a time or one by one.
template <bool TINTED, UprightMode MODE>
HALMA_AVX2 void uprightRun(uint8_t* row, const uint8_t* rowTexels, const UprightRuns::Plan& plan,
                           const Texels& tx, uint8_t* mask, int least) {
    const __m256i tint = tintLanes(tx.tint);
    const bool pieces = piecesInside(rowTexels, plan, tx);
    int x = plan.from;
    for (int g = 0; x + 8 <= plan.to; x += 8, ++g) {
        __m256i texels = uprightTexels(rowTexels, plan, x, g, pieces);
        if constexpr (TINTED) texels = tint8(texels, tint);
        if constexpr (MODE == UprightMode::INTO_MASK) {
            const __m256i over =
                _mm256_cmpgt_epi32(_mm256_srli_epi32(texels, 24), _mm256_set1_epi32(least - 1));
            uint64_t bytes;
            std::memcpy(&bytes, mask + x, 8);
            bytes |= laneBytes(over);
            std::memcpy(mask + x, &bytes, 8);
            continue;
        }
        if constexpr (MODE == UprightMode::THROUGH_MASK) {
            const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(mask + x));
            const __m256i closed =
                _mm256_cmpeq_epi32(_mm256_cvtepu8_epi32(bytes), _mm256_setzero_si256());
            texels = _mm256_andnot_si256(closed, texels);
        }
        blend8(row + static_cast<std::size_t>(x) * 4, texels);
    }
    if (x < plan.to)
        uprightRunNarrow(row, x, plan.to, rowTexels, plan.columns, tx, MODE, mask, least);
}

// The colour's s * a + 128 once, then d * (255 - a) added for each pixel: overHalf's sums.
HALMA_AVX2 void fillRun(uint8_t* row, int from, int to, uint32_t color) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i src = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(color)), zero);
    const __m256i a = _mm256_set1_epi16(static_cast<short>(color >> 24));
    const __m256i sa = _mm256_add_epi16(_mm256_mullo_epi16(src, a), _mm256_set1_epi16(128));
    const __m256i na = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int x = from;
    for (; x + 8 <= to; x += 8) {
        __m256i* d = reinterpret_cast<__m256i*>(row + static_cast<std::size_t>(x) * 4);
        const __m256i dst = _mm256_loadu_si256(d);
        __m256i lo = _mm256_add_epi16(sa, _mm256_mullo_epi16(_mm256_unpacklo_epi8(dst, zero), na));
        __m256i hi = _mm256_add_epi16(sa, _mm256_mullo_epi16(_mm256_unpackhi_epi8(dst, zero), na));
        lo = _mm256_srli_epi16(_mm256_add_epi16(lo, _mm256_srli_epi16(lo, 8)), 8);
        hi = _mm256_srli_epi16(_mm256_add_epi16(hi, _mm256_srli_epi16(hi, 8)), 8);
        _mm256_storeu_si256(d, _mm256_or_si256(_mm256_packus_epi16(lo, hi), alpha));
    }
    if (x < to) fillRunNarrow(row, x, to, color);
}

// The runs of this width, for the entry points' choice of tint and mode.
struct Avx2 {
    template <bool TINTED>
    static constexpr auto turned = turnedRun<TINTED>;
    template <bool TINTED, UprightMode MODE>
    static constexpr auto upright = uprightRun<TINTED, MODE>;
};

}  // namespace

void fillRunAvx2(uint8_t* row, int from, int to, uint32_t color) {
    fillRun(row, from, to, color);
}

void turnedRunAvx2(uint8_t* row, int from, int to, int x0, float s0, float dsdx, float t0,
                   float dtdx, const Texels& texels) {
    turnedRunOf<Avx2>(row, from, to, x0, s0, dsdx, t0, dtdx, texels);
}

void uprightRunAvx2(uint8_t* row, const uint8_t* rowTexels, const UprightRuns::Plan& plan,
                    const Texels& texels, UprightMode mode, uint8_t* mask, int least) {
    uprightRunOf<Avx2>(row, rowTexels, plan, texels, mode, mask, least);
}

}  // namespace engine::raster

#endif  // HALMA_WIDE_RUNS
