#pragma once
// Rasterizer: paints a frame's DrawList into an RGBA image, within one box of pixels.
//
// Inside the box the pixels come out exactly as if the whole frame were painted from black:
// every pixel depends only on the commands that cover it, and the texel and coverage of a
// pixel are computed the same way whatever box is painted (the walk of each parallelogram
// starts at its own bounds, not at the box). So the renderer may repaint only the damaged
// boxes of a frame and keep the rest of the last one.
//
// Pixels whose centre lies inside a quad are painted with its nearest texel; blending is
// source-over with non-premultiplied colours (additive quads add their colour times alpha).
// Clip commands clip to their box; stencil masks mark the pixels where the mask's drawing has
// alpha above the threshold, and the content shows only there (nested masks intersect).
// Quads and fills that are upright rectangles in pixels take a faster walk with the same
// results: texel columns and rows looked up once per quad instead of per pixel.
// A clear texel changes nothing (blended, tinted, added or through a mask), so a quad is painted
// only where its part's texels that are not clear may reach (PartTexels): those pixels come out
// the same, and the others stay as they were.
//
// What a later command covers (DrawCommand::cover) is left out of everything before it, the
// base picture's copy included: each command is painted over the parts of the box that nothing
// after it covers, which gives the very pixels of painting it over the whole box.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Image.h"
#include "engine/RasterRuns.h"

namespace engine {

class Rasterizer {
  public:
    // Paints `commands` in `area` of `target`, starting from `base`'s pixels there (a picture of
    // drawing that lies below all of them: a kept layer), or from opaque black without one.
    void paint(Image& target, std::span<const DrawCommand> commands, const PixelBox& area,
               const Image* base = nullptr);

  private:
    struct Pass;
    void paintDrawing(Pass& pass, const DrawCommand& command);
    // quadTexels: a quad's Texels (a faster walk over the frame), or nullptr for a fill.
    template <class Sampler>
    void paintGeneral(Pass& pass, const DrawCommand& command, const Sampler& sampler,
                      const void* quadTexels);
    void paintUprightQuad(Pass& pass, const DrawCommand& command);
    void paintUprightFill(Pass& pass, const DrawCommand& command);

    // Finds the covers of `area` among the commands and the parts of the area left
    // visible by them (visible_).
    void findCovers(std::span<const DrawCommand> commands, const PixelBox& area);

    // The covers found in the area painted, in command order: the command and its box there.
    struct Cover {
        std::size_t command;
        PixelBox box;
    };
    std::vector<Cover> covers_;
    // visible_[k]: the area less the boxes of covers_[k] and all after it, as disjoint boxes.
    std::vector<std::vector<PixelBox>> visible_;
    // One mask per nesting depth, kept from frame to frame (1 = inside).
    std::vector<std::vector<uint8_t>> masks_;
    // The texel offset of each column of an upright quad (-1: outside it).
    std::vector<std::ptrdiff_t> columns_;
    // The runs of an upright quad's rows through those columns, one for each band of its texels
    // that are not clear.
    std::array<raster::UprightRuns, PartTexels::MAX_SHOWN> uprightRuns_;
};

}  // namespace engine
