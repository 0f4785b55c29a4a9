#pragma once
// SpriteFrame: one picture inside a texture — the rectangle it occupies in the page, whether
// the packer stored it turned, and the trimming (offset and untrimmed size).
//
//   engine::SpriteFrame* frame = engine::SpriteFrame::create(texture, rect, rotated, offset,
//                                                            originalSize);   // autoreleased
//   sprite->setSpriteFrame(frame);
//
// `rect` is in page pixels from the top-left with the unrotated size; `offset` is the trimmed
// centre minus the untrimmed centre (y up); `originalSize` is the sprite's content size.
#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Texture.h"

namespace engine {

class SpriteFrame : public Ref {
  public:
    static SpriteFrame* create(TexturePtr texture, const Rect& rect, bool rotated,
                               const Vec2& offset, const Size& originalSize);
    // The whole texture as one frame.
    static SpriteFrame* create(TexturePtr texture);

    const TexturePtr& getTexture() const { return texture_; }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }

    // Where the trimmed picture lies in the sprite's content (origin bottom-left).
    Rect getTrimmedRectInContent() const;
    // The rectangle the picture occupies in the page as stored (turned frames swap sides).
    Rect getStoredRect() const;

  private:
    SpriteFrame(TexturePtr texture, const Rect& rect, bool rotated, const Vec2& offset,
                const Size& originalSize)
        : texture_(std::move(texture)),
          rect_(rect),
          rotated_(rotated),
          offset_(offset),
          originalSize_(originalSize) {}

    TexturePtr texture_;
    Rect rect_;
    bool rotated_;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace engine
