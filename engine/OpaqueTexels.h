#pragma once
// OpaqueTexels: for a picture of a texture, a rectangle of its texels that are all opaque
// (alpha 255), so that the CPU renderer knows which pixels an upright quad of it covers whatever
// lies below (CoverBox.h).
//
// The rectangle is the largest one inside the part of the texture a quad shows (a sprite of a
// pack, a whole picture), found once for each texture and part and kept: a texture's pixels
// never change under its id, and a sprite is drawn with the same part frame after frame.
#include <cstdint>
#include <unordered_map>

#include "engine/DamageRegion.h"
#include "engine/Image.h"
#include "engine/Renderer.h"

namespace engine {

class OpaqueTexels {
  public:
    // The largest rectangle of opaque texels within `part` (texels, half-open, inside `image`);
    // empty when there is none.
    const PixelBox& within(TextureId id, const Image& image, const PixelBox& part);
    // The texture is released: its rectangles go.
    void forget(TextureId id);

    // The same search, uncached.
    static PixelBox largest(const Image& image, const PixelBox& part);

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
    std::unordered_map<Key, PixelBox, KeyHash> found_;
};

}  // namespace engine
