#pragma once
// A choice of the width of the CPU renderer's painting runs for the length of a scope, and the
// widths' names for messages.
#include "engine/RasterRuns.h"

namespace rendertest {

inline const char* name(engine::raster::RunWidth width) {
    switch (width) {
        case engine::raster::RunWidth::NARROW:
            return "narrow runs";
        case engine::raster::RunWidth::AVX2:
            return "AVX2 runs";
        case engine::raster::RunWidth::AVX512:
            return "AVX-512 runs";
    }
    return "?";
}

class RunWidthChoice {
  public:
    explicit RunWidthChoice(engine::raster::RunWidth width)
        : before_(engine::raster::useRunWidth(width)) {}
    ~RunWidthChoice() { engine::raster::useRunWidth(before_); }
    RunWidthChoice(const RunWidthChoice&) = delete;
    RunWidthChoice& operator=(const RunWidthChoice&) = delete;

  private:
    engine::raster::RunWidth before_;
};

}  // namespace rendertest
