#pragma once
// KeptLayer: the part of a frame's drawing that has stayed the same for a while, kept as a
// picture of its own, so that damaged pixels start from it instead of being painted again from
// black through every layer (the background, the board and its holes, the tinted triangles).
//
// The kept drawing need not be a start of the frame's: a command that has not changed for
// KEPT_AGE frames is kept unless something not kept before it may touch its pixels. Then at
// every pixel the kept commands come before all the others, so painting the others, in order,
// over the kept picture gives the pixels of painting the whole frame. A stencil mask with its
// content is kept or not as one. The picture is painted again only where the kept drawing
// differs from the last frame's (a command joins it or leaves it), the way a frame is.
#include <span>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Image.h"
#include "engine/Rasterizer.h"

namespace engine {

class KeptLayer {
  public:
    // After `current` is recorded and finished: `previous` is the frame before it (the frame it
    // is compared with; an empty list for none). Paints the picture again where needed.
    void update(const DrawList& previous, const DrawList& current, int width, int height,
                Rasterizer& rasterizer);
    // The picture of the kept drawing, as big as the target.
    const Image& picture() const { return picture_; }
    // The drawing not kept, in order: painted over the picture, it gives the frame.
    // Valid until the frame's list changes.
    std::span<const DrawCommand> rest() const { return rest_; }

    // Frames a command must have stayed the same to be kept: what changes more often than that
    // would be painted into the picture again and again.
    static constexpr uint32_t KEPT_AGE = 8;

  private:
    // Whether a box may touch pixels of drawing not kept so far; marks it as such.
    bool touchesLoose(const PixelBox& box) const;
    void markLoose(const PixelBox& box);

    // For each command of the last frame, for how many frames it has been the same.
    std::vector<uint32_t> ages_, nextAges_;
    std::vector<int> match_;
    DrawList kept_;
    // For each command of the frame: kept, not kept, or neither (a clip command).
    enum : uint8_t { SKIPPED, KEPT, LOOSE };
    std::vector<uint8_t> unitKept_;
    std::vector<DrawCommand> keptCommands_;
    std::vector<DrawCommand> restCommands_;
    std::span<const DrawCommand> rest_;
    Image picture_;
    bool painted_ = false;
    // Tiles of TILE x TILE pixels that drawing not kept may touch.
    static constexpr int TILE = 16;
    int tilesWide_ = 0, tilesHigh_ = 0;
    std::vector<uint8_t> loose_;
    bool anyLoose_ = false;
};

}  // namespace engine
