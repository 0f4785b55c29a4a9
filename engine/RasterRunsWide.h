#pragma once
// The painting runs of each width (RasterRuns.h), for the files that choose and make them. The
// wide ones are x86-64 functions compiled for AVX2 or AVX-512 by target attributes, so that one
// binary runs on every x86-64 and takes them where the CPU has them; their files are compiled
// without floating-point contraction (a multiply and an add fused into one instruction round
// once instead of twice, and would find other texels than Texels::at).
#include "engine/RasterRuns.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define HALMA_WIDE_RUNS 1
#endif

namespace engine::raster {

// What an upright run does with its texels: blends them over the frame, over the frame only
// where a stencil mask is set, or sets a mask being made where their alpha is at least `least`.
enum class UprightMode : uint8_t { OVER, THROUGH_MASK, INTO_MASK };

// Four pixels at a time, and two through the column table: every target has these; the wide
// runs paint their last few pixels with them.
void turnedRunNarrow(uint8_t* row, int from, int to, int x0, float s0, float dsdx, float t0,
                     float dtdx, const Texels& texels);
void uprightRunNarrow(uint8_t* row, int from, int to, const uint8_t* rowTexels,
                      const std::ptrdiff_t* columns, const Texels& texels, UprightMode mode,
                      uint8_t* mask, int least);
// A see-through colour (alpha neither 0 nor 255) over pixels [from, to).
void fillRunNarrow(uint8_t* row, int from, int to, uint32_t color);

#ifdef HALMA_WIDE_RUNS
void turnedRunAvx2(uint8_t* row, int from, int to, int x0, float s0, float dsdx, float t0,
                   float dtdx, const Texels& texels);
void uprightRunAvx2(uint8_t* row, const uint8_t* rowTexels, const UprightRuns::Plan& plan,
                    const Texels& texels, UprightMode mode, uint8_t* mask, int least);
void fillRunAvx2(uint8_t* row, int from, int to, uint32_t color);
void turnedRunAvx512(uint8_t* row, int from, int to, int x0, float s0, float dsdx, float t0,
                     float dtdx, const Texels& texels);
void uprightRunAvx512(uint8_t* row, const uint8_t* rowTexels, const UprightRuns::Plan& plan,
                      const Texels& texels, UprightMode mode, uint8_t* mask, int least);
void fillRunAvx512(uint8_t* row, int from, int to, uint32_t color);
#endif

// The entry points of one wide width, made from its run templates. `Width` names them:
//   template <bool TINTED> static constexpr auto turned = turnedRun<TINTED>;
//   template <bool TINTED, UprightMode MODE> static constexpr auto upright = uprightRun<...>;
// and these pick the one for the texels' tint and the run's mode, once a row.
template <class Width>
void turnedRunOf(uint8_t* row, int from, int to, int x0, float s0, float dsdx, float t0, float dtdx,
                 const Texels& texels) {
    if (texels.plain)
        Width::template turned<false>(row, from, to, x0, s0, dsdx, t0, dtdx, texels);
    else
        Width::template turned<true>(row, from, to, x0, s0, dsdx, t0, dtdx, texels);
}

template <class Width>
void uprightRunOf(uint8_t* row, const uint8_t* rowTexels, const UprightRuns::Plan& plan,
                  const Texels& texels, UprightMode mode, uint8_t* mask, int least) {
    const auto run = [&]<bool TINTED>() {
        switch (mode) {
            case UprightMode::OVER:
                return Width::template upright<TINTED, UprightMode::OVER>(row, rowTexels, plan,
                                                                          texels, mask, least);
            case UprightMode::THROUGH_MASK:
                return Width::template upright<TINTED, UprightMode::THROUGH_MASK>(
                    row, rowTexels, plan, texels, mask, least);
            case UprightMode::INTO_MASK:
                return Width::template upright<TINTED, UprightMode::INTO_MASK>(row, rowTexels, plan,
                                                                               texels, mask, least);
        }
    };
    if (texels.plain)
        run.template operator()<false>();
    else
        run.template operator()<true>();
}

// Whether a row's pieces (UprightRuns::Plan::reach) lie within the texture.
inline bool piecesInside(const uint8_t* rowTexels, const UprightRuns::Plan& plan,
                         const Texels& texels) {
    return static_cast<std::size_t>(rowTexels - texels.pixels) + plan.reach <= texels.bytes;
}

}  // namespace engine::raster
