#pragma once
// The frames a host shows, copied out of the CPU renderer's picture of the visible area into the
// host's own buffer: the whole surface (the picture and the black bars beside it when the surface
// has another shape), or only what changed since that buffer last received a frame, in the byte
// order of the host's window.
//
//   FrameOutput output;
//   director.draw(renderer);                        // every frame drawn goes through write()
//   const auto& boxes = output.write(renderer, area, {pixels, w, h, stride, PixelOrder::BGRX},
//                                    /*keep=*/true);
//   ... show `boxes` of the window's surface ...
//
// A kept write is exact only when the buffer holds what the previous write put in it. That is
// the caller's promise; what can be checked is: another buffer, size, row stride or byte order
// than the previous write's, a change of where the picture lies (a resize), a frame the renderer
// painted that no write saw, and no previous write at all. Each of those makes the write whole.
// Whatever the buffer holds, a write only ever touches the surface's rows and pixels.
#include <cstdint>
#include <vector>

#include "engine/DamageRegion.h"

namespace engine {
class SoftwareRenderer;
}

namespace embed {

enum class PixelOrder {
    RGBA,  // bytes R, G, B, A: the renderer's own order
    BGRX,  // bytes B, G, R, X: a little-endian XRGB8888 window surface (X is written as 255)
};

struct FrameTarget {
    uint8_t* pixels = nullptr;
    int width = 0;  // the surface, in pixels
    int height = 0;
    int stride = 0;  // bytes from one row to the next, at least width * 4
    PixelOrder order = PixelOrder::RGBA;

    bool operator==(const FrameTarget& o) const {
        return pixels == o.pixels && width == o.width && height == o.height && stride == o.stride &&
               order == o.order;
    }
};

class FrameOutput {
  public:
    // Copies the renderer's last frame into `target`; `area` is where the renderer's picture lies
    // on the surface (the rest are bars). With keep, only what changed since the previous write
    // is written (see above for when the write is whole anyway). Answers the boxes written, in
    // surface pixels from the top-left: none when nothing changed. Valid until the next write.
    const std::vector<engine::PixelBox>& write(const engine::SoftwareRenderer& renderer,
                                               const engine::PixelBox& area,
                                               const FrameTarget& target, bool keep);

  private:
    // Adds what the renderer painted since the previous write to the damage still to be written.
    void collectDamage(const engine::SoftwareRenderer& renderer, const engine::PixelBox& area);

    std::vector<engine::PixelBox> written_;
    // What changed since the previous write, in surface pixels, or all of it.
    engine::DamageRegion pending_{engine::PixelBox{}};
    bool wholePending_ = true;
    engine::PixelBox area_;
    uint64_t seenFrame_ = 0;
    bool seenAny_ = false;
    FrameTarget last_;
    bool haveLast_ = false;
};

}  // namespace embed
