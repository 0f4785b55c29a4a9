#pragma once
// RasterRuns: the CPU renderer's innermost loops. A run is a stretch of one row of a quad, every
// pixel of it inside the quad, painted with its texel (plain or tinted) source-over onto the
// frame.
//
// Each run is painted as wide as the CPU allows, chosen once when the program starts: 8 or 16
// pixels at a time where the x86-64 CPU has AVX2 or AVX-512, else 2 or 4 at a time in the
// vectors every target has (SSE2, NEON, the browser's SIMD128). Every width gives the very
// pixels of the one-pixel walk (Texels::at, blendInto): the same texel coordinates by the same
// float operations in each lane, the same integer blend.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Texels.h"

namespace engine::raster {

enum class UprightMode : uint8_t;

// How many pixels the runs paint at a time.
enum class RunWidth : uint8_t { NARROW, AVX2, AVX512 };
// The widest this build and CPU have.
RunWidth widestRunWidth();
// The width the runs use: the widest, unless a test chose another to compare them all.
RunWidth runWidth();
// Chooses the width (at most the widest) and answers the one before; for tests.
RunWidth useRunWidth(RunWidth width);

// Pixels [from, to) of a row of a turned quad: pixel x has s = s0 + dsdx * (x - x0) and
// t = t0 + dtdx * (x - x0).
void paintTurnedRun(uint8_t* row, int from, int to, int x0, float s0, float dsdx, float t0,
                    float dtdx, const Texels& texels);

// Pixels [from, to) of a row of a fill: its colour over each (blendInto).
void paintFillRun(uint8_t* row, int from, int to, Rgba color);

// The rows of an upright quad, whose pixel x takes the texel at a row's texels + columns[x]
// (bytes, the same in every row). Planned once for all the rows: where a few neighbouring
// columns take their texels from a short stretch of the row (a picture shown at half its size or
// larger, not turned in its pack), they are read as one piece and sorted out in registers.
class UprightRuns {
  public:
    // The columns [from, to); `columns` (indexed by x) stays as it is while the rows paint.
    void plan(const std::ptrdiff_t* columns, int from, int to);
    // Pixels [from, to) of a row, those of the plan, whose texels start at rowTexels.
    void paint(uint8_t* row, const uint8_t* rowTexels, const Texels& texels) const;
    // The same through a stencil mask: only the pixels whose byte in maskRow (indexed by x) is
    // set.
    void paintThrough(uint8_t* row, const uint8_t* maskRow, const uint8_t* rowTexels,
                      const Texels& texels) const;
    // Into a stencil mask being made: the bytes of maskRow (indexed by x) of the pixels whose
    // texel's alpha exceeds `threshold` are set to 1.
    void mark(uint8_t* maskRow, const uint8_t* rowTexels, const Texels& texels,
              float threshold) const;

    // The plan of one row, for the wide runs.
    struct Plan {
        static constexpr std::ptrdiff_t GATHER = -1, FAR = -2;
        const std::ptrdiff_t* columns;
        int from, to;
        // Per group of columns (8 or 16 from `from`): where its piece of the row starts, or
        // GATHER where the columns lie too far apart and their texels are gathered one by one,
        // or FAR where they are gathered by the 64-bit columns themselves (as are those of
        // pieces that would reach past the texture's end).
        const std::ptrdiff_t* starts;
        // Per column of those groups: its texel's place in the piece, or where gathered, its
        // offset (the column's, in 32 bits).
        const int32_t* places;
        // How far past the row's texels the pieces may read (bytes).
        std::ptrdiff_t reach;
    };

  private:
    void run(uint8_t* row, const uint8_t* rowTexels, const Texels& texels, UprightMode mode,
             uint8_t* mask, int least) const;

    Plan plan_{};
    RunWidth width_ = RunWidth::NARROW;
    std::vector<std::ptrdiff_t> starts_;
    std::vector<int32_t> places_;
};

}  // namespace engine::raster
