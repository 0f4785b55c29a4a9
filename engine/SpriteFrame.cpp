/*
 * Builds frames that describe one picture in a texture and does their rectangle arithmetic: one
 * rectangle places the trimmed picture in the sprite's content, the other finds it in the page.
 */
#include "engine/SpriteFrame.h"

namespace engine {

SpriteFrame* SpriteFrame::create(TexturePtr texture, const Rect& rect, bool rotated,
                                 const Vec2& offset, const Size& originalSize) {
    auto* frame = new SpriteFrame(std::move(texture), rect, rotated, offset, originalSize);
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::create(TexturePtr texture) {
    // The size is read before the texture is moved away; a null texture gives a frame of size
    // zero.
    const Size size(texture ? static_cast<float>(texture->width()) : 0.0f,
                    texture ? static_cast<float>(texture->height()) : 0.0f);
    return create(std::move(texture), Rect({0, 0}, size), false, {0, 0}, size);
}

Rect SpriteFrame::getTrimmedRectInContent() const {
    // Untrimmed width 100, trimmed width 60, offset 5: (100 - 60) / 2 + 5 puts the left edge at
    // 25.
    const float x = (originalSize_.width - rect_.size.width) / 2 + offset_.x;
    const float y = (originalSize_.height - rect_.size.height) / 2 + offset_.y;
    return Rect(x, y, rect_.size.width, rect_.size.height);
}

Rect SpriteFrame::getStoredRect() const {
    if (!rotated_) return rect_;
    return Rect(rect_.origin.x, rect_.origin.y, rect_.size.height, rect_.size.width);
}

}  // namespace engine
