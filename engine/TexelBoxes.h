#pragma once
// TexelBoxes: what the CPU renderer needs to know of the texels of a part of a texture (a sprite
// of a pack, a whole picture) to paint and track less:
//   - a box of texels that are all opaque (alpha 255), so that an upright quad of it covers
//     whatever lies below there (CoverBox.h);
//   - a few boxes that hold all its texels that are not clear (alpha 0), so that a change of such
//     a quad only damages the pixels it can touch: a logo or a label is mostly clear around and
//     between its lines.
// Found once for each texture and part and kept: a texture's pixels never change under its id,
// and a sprite is drawn with the same part frame after frame.
#include <array>
#include <cstdint>
#include <unordered_map>

#include "engine/DamageRegion.h"
#include "engine/Image.h"
#include "engine/Renderer.h"

namespace engine {

struct PartTexels {
    static constexpr std::size_t MAX_SHOWN = 3;
    // The largest box of opaque texels; empty when there is none.
    PixelBox opaque;
    // Every texel that is not clear lies in one of these (none: the part is all clear).
    std::array<PixelBox, MAX_SHOWN> shown;
    uint8_t shownCount = 0;
    // The box around all of shown (empty when the part is all clear): a texel outside it is
    // clear, and painting it changes nothing.
    PixelBox bounds;
};

class TexelBoxes {
  public:
    // The boxes of `part` (texels, half-open) of `image`, the texture `id`. The answer stays valid
    // until the texture is forgotten.
    const PartTexels& of(TextureId id, const Image& image, const PixelBox& part);
    // The texture is released: its boxes go.
    void forget(TextureId id);

    // The same, uncached.
    static PartTexels find(const Image& image, const PixelBox& part);
    // The largest box of opaque texels within `part`.
    static PixelBox largestOpaque(const Image& image, const PixelBox& part);

  private:
    struct Key {
        TextureId id;
        PixelBox part;
        bool operator==(const Key& o) const { return id == o.id && part == o.part; }
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            uint64_t h = k.id;
            for (int v : {k.part.x0, k.part.y0, k.part.x1, k.part.y1})
                h = (h ^ static_cast<uint32_t>(v)) * 0x100000001B3ull;
            return static_cast<std::size_t>(h ^ (h >> 29));
        }
    };
    std::unordered_map<Key, PartTexels, KeyHash> found_;
};

}  // namespace engine
