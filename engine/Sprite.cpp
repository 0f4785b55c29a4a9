/*
 * Draws a sprite frame, or a part of one, as a single textured quad. The factories that take a
 * picture all end in createWithSpriteFrame(), which returns null when given no frame, and
 * setSpriteFrame() sizes the node. draw() hands the frame's trimmed area to drawPart(), which
 * clips it and finds the matching texels in the page.
 */
#include "engine/Sprite.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace engine {

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

Sprite* Sprite::create() {
    auto* sprite = new Sprite();
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::create(const std::string& file) {
    TexturePtr texture = TextureCache::shared().addImage(file);
    if (!texture) {
        log("Sprite: no image %s", file.c_str());
        return nullptr;
    }
    return createWithTexture(std::move(texture));
}

Sprite* Sprite::createWithTexture(TexturePtr texture) {
    if (!texture) return nullptr;
    return createWithSpriteFrame(SpriteFrame::create(std::move(texture)));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return nullptr;
    Sprite* sprite = create();
    sprite->setSpriteFrame(frame);
    return sprite;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::shared().getSpriteFrameByName(name);
    if (!frame) {
        log("Sprite: no sprite frame %s in the cache", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    frame_ = frame;
    // The size is the original one, not the trimmed one, so frames trimmed differently from equal
    // originals keep the same layout. A null frame gives an empty size.
    setContentSize(frame ? frame->getOriginalSize() : Size());
}

void Sprite::draw(Renderer& renderer, const Transform& transform) {
    if (frame_)
        drawPart(renderer, transform, frame_->getTrimmedRectInContent(),
                 Color4B(getDisplayedColor(), getDisplayedOpacity()));
}

// The part is in content coordinates and is cut to the trimmed area, since the page holds no
// pixels outside it.
void Sprite::drawPart(Renderer& renderer, const Transform& transform, const Rect& part,
                      const Color4B& color) {
    if (!frame_ || !frame_->getTexture()) return;
    const Rect trim = frame_->getTrimmedRectInContent();
    const float x0 = std::max(part.getMinX(), trim.getMinX());
    const float y0 = std::max(part.getMinY(), trim.getMinY());
    const float x1 = std::min(part.getMaxX(), trim.getMaxX());
    const float y1 = std::min(part.getMaxY(), trim.getMaxY());
    // Parts that miss the trimmed area or only touch its edge draw nothing.
    if (x1 <= x0 || y1 <= y0) return;

    TexturedQuad quad;
    quad.texture = frame_->getTexture()->idFor(renderer);
    if (quad.texture == NO_TEXTURE) return;
    const Rect page = frame_->getRect();
    quad.sourceRotated = frame_->isRotated();
    // With the trimmed area at (2, 3) sized 10 by 20 and a part x 2 to 7, y 3 to 13, the source
    // starts at page offset (0, 10) sized 5 by 10; rotated, it starts at (0, 0) sized 10 by 5.
    if (!quad.sourceRotated) {
        // Content y grows upwards, page y downwards.
        quad.source = Rect(page.origin.x + (x0 - trim.getMinX()),
                           page.origin.y + (trim.getMaxY() - y1), x1 - x0, y1 - y0);
    } else {
        // Turned clockwise in the page: the picture's bottom is the stored left edge and its
        // left is the stored top edge.
        quad.source = Rect(page.origin.x + (y0 - trim.getMinY()),
                           page.origin.y + (x0 - trim.getMinX()), y1 - y0, x1 - x0);
    }
    // Width and height are not swapped here for a rotated frame; sourceRotated tells the renderer
    // to turn the texels.
    quad.destination = Rect(x0, y0, x1 - x0, y1 - y0);
    quad.transform = transform;
    quad.color = color;
    renderer.drawTexturedQuad(quad);
}

}  // namespace engine
