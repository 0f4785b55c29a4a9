#include "engine/SoftwareRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/CoverBox.h"
#include "engine/Log.h"

namespace engine {

SoftwareRenderer::SoftwareRenderer(int width, int height) : target_(width, height) {
    target_.fill({0, 0, 0, 255});
}

void SoftwareRenderer::resize(int width, int height) {
    if (recording_) finishFrame();
    target_ = Image(width, height, {0, 0, 0, 255});
    haveFrame_ = false;
}

TextureId SoftwareRenderer::loadTexture(const std::string& path) {
    Image image;
    if (!Image::loadPng(path, image)) return NO_TEXTURE;
    return shareTexture(std::make_shared<const Image>(std::move(image)));
}

TextureId SoftwareRenderer::createTexture(int width, int height, const uint8_t* rgbaPixels) {
    if (width <= 0 || height <= 0 || !rgbaPixels) return NO_TEXTURE;
    Image image(width, height);
    std::copy(rgbaPixels, rgbaPixels + static_cast<std::size_t>(width) * height * 4,
              image.pixels().begin());
    return shareTexture(std::make_shared<const Image>(std::move(image)));
}

TextureId SoftwareRenderer::shareTexture(std::shared_ptr<const Image> picture) {
    if (!picture || picture->empty()) return NO_TEXTURE;
    const TextureId id = nextTexture_++;
    textures_[id] = std::move(picture);
    return id;
}

void SoftwareRenderer::releaseTexture(TextureId texture) {
    if (recording_ || resumable_) {
        if (textures_.count(texture)) releases_.push_back(texture);
        return;
    }
    textures_.erase(texture);
    texelBoxes_.forget(texture);
}

Size SoftwareRenderer::getTextureSize(TextureId texture) const {
    auto it = textures_.find(texture);
    if (it == textures_.end()) return {};
    return {static_cast<float>(it->second->width()), static_cast<float>(it->second->height())};
}

void SoftwareRenderer::beginFrame(const Size& visibleSize) {
    if (recording_) finishFrame();  // a frame that was never ended
    visible_ = visibleSize;
    if (visible_.width <= 0) visible_.width = 1;
    if (visible_.height <= 0) visible_.height = 1;
    letterbox_ = Letterbox::fit(
        {static_cast<float>(target_.width()), static_cast<float>(target_.height())}, visible_);
    designBox_ = frameBox();
    if (letterbox_.hasBars()) {
        // The bars stay black: nothing is drawn outside the design area.
        const Rect area = letterbox_.pixelRect();
        designBox_ = {static_cast<int>(std::lround(area.getMinX())),
                      static_cast<int>(std::lround(area.getMinY())),
                      static_cast<int>(std::lround(area.getMaxX())),
                      static_cast<int>(std::lround(area.getMaxY()))};
    }
    current_.clear(designBox_);
    recording_ = true;
    resumable_ = false;
}

void SoftwareRenderer::endFrame() {
    if (recording_) finishFrame();
    resumable_ = false;
}

void SoftwareRenderer::finishFrame() {
    recording_ = false;
    current_.finish();
    damage_ = DamageRegion(frameBox());
    if (!haveFrame_ || visible_ != previousVisible_)
        damage_.addWholeFrame();
    else
        addDamage(previous_, current_, damage_);
    // Damaged pixels start from the picture of the drawing that stays the same.
    kept_.update(previous_, current_, target_.width(), target_.height(), rasterizer_);
    for (const PixelBox& box : damage_.boxes())
        rasterizer_.paint(target_, kept_.rest(), box, &kept_.picture());
    std::swap(previous_, current_);
    previousVisible_ = visible_;
    haveFrame_ = true;
    ++frames_;
    // The old frame's commands are only compared from now on: their pictures may go.
    for (TextureId id : releases_) {
        textures_.erase(id);
        texelBoxes_.forget(id);
    }
    releases_.clear();
}

void SoftwareRenderer::finishForLook() {
    if (!recording_) return;
    finishFrame();
    resumable_ = true;
}

bool SoftwareRenderer::recording() {
    if (!recording_ && resumable_) {
        // The frame so far is the last one now; it goes on from there (with its open clips and
        // masks), and only what is added will be painted.
        current_ = previous_;
        recording_ = true;
        resumable_ = false;
    }
    return recording_;
}

const Image& SoftwareRenderer::image() const {
    // Painting the pending frame changes what the caller sees, not the frame's content.
    const_cast<SoftwareRenderer*>(this)->finishForLook();
    return target_;
}

const std::vector<PixelBox>& SoftwareRenderer::frameDamage() const {
    const_cast<SoftwareRenderer*>(this)->finishForLook();
    return damage_.boxes();
}

Vec2 SoftwareRenderer::toPixels(const Vec2& p) const {
    if (letterbox_.hasBars()) return letterbox_.toPixels(p);
    // Without bars the design area is stretched over the target, computed as it always was.
    return {p.x * static_cast<float>(target_.width()) / visible_.width,
            static_cast<float>(target_.height()) -
                p.y * static_cast<float>(target_.height()) / visible_.height};
}

void SoftwareRenderer::drawTexturedQuad(const TexturedQuad& quad) {
    if (!recording()) return;
    auto it = textures_.find(quad.texture);
    if (it == textures_.end()) return;
    const Image& texture = *it->second;
    const Rect& src = quad.source;
    const int lastX = std::min(texture.width() - 1, static_cast<int>(std::ceil(src.getMaxX())) - 1);
    const int lastY =
        std::min(texture.height() - 1, static_cast<int>(std::ceil(src.getMaxY())) - 1);
    if (lastX < 0 || lastY < 0 || src.origin.x < 0 || src.origin.y < 0) return;
    const Rect& d = quad.destination;
    DrawCommand command;
    command.origin = toPixels(quad.transform.apply(d.origin));
    command.u = toPixels(quad.transform.apply({d.getMaxX(), d.getMinY()})) - command.origin;
    command.v = toPixels(quad.transform.apply({d.getMinX(), d.getMaxY()})) - command.origin;
    command.texture = quad.texture;
    command.image = &texture;
    command.source = src;
    command.sourceRotated = quad.sourceRotated;
    command.color = quad.color;
    command.additive = quad.additive;
    // The quad recorded at the same place in the last frame: the same picture, most often.
    const std::vector<DrawCommand>& last = previous_.commands();
    const std::size_t at = current_.commands().size();
    const DrawCommand* like = at < last.size() && last[at].kind == DrawCommand::Kind::QUAD &&
                                      last[at].texture == quad.texture && last[at].source == src &&
                                      last[at].sourceRotated == quad.sourceRotated
                                  ? &last[at]
                                  : nullptr;
    // What its texels cover and where they are clear (CoverBox.h): the list takes covers and
    // shown boxes from it for upright quads large enough to gain from them, the painter leaves
    // out the clear texels around the part of every quad.
    if (like && like->texels) {
        command.texels = like->texels;  // the same texture and part
    } else {
        const PixelBox part{static_cast<int>(std::floor(src.getMinX())),
                            static_cast<int>(std::floor(src.getMinY())),
                            static_cast<int>(std::ceil(src.getMaxX())),
                            static_cast<int>(std::ceil(src.getMaxY()))};
        command.texels = &texelBoxes_.of(quad.texture, texture, part);
    }
    current_.addQuad(command, like);
}

void SoftwareRenderer::fillRect(const Rect& rect, const Transform& transform,
                                const Color4B& color) {
    if (!recording()) return;
    DrawCommand command;
    command.origin = toPixels(transform.apply(rect.origin));
    command.u = toPixels(transform.apply({rect.getMaxX(), rect.getMinY()})) - command.origin;
    command.v = toPixels(transform.apply({rect.getMinX(), rect.getMaxY()})) - command.origin;
    command.color = color;
    current_.addFill(command);
}

void SoftwareRenderer::pushClipRect(const Rect& rect, const Transform& transform) {
    if (!recording()) return;
    const Rect bounds = transform.applyToRect(rect);
    const Vec2 a = toPixels(bounds.origin);
    const Vec2 b = toPixels({bounds.getMaxX(), bounds.getMaxY()});
    current_.pushClip({static_cast<int>(std::lround(std::min(a.x, b.x))),
                       static_cast<int>(std::lround(std::min(a.y, b.y))),
                       static_cast<int>(std::lround(std::max(a.x, b.x))),
                       static_cast<int>(std::lround(std::max(a.y, b.y)))});
}

void SoftwareRenderer::popClip() {
    if (recording()) current_.popClip();
}

void SoftwareRenderer::beginStencilMask(float alphaThreshold) {
    if (recording()) current_.beginStencilMask(alphaThreshold);
}

void SoftwareRenderer::beginStencilContent() {
    if (recording()) current_.beginStencilContent();
}

void SoftwareRenderer::endStencil() {
    if (recording()) current_.endStencil();
}

Rgba SoftwareRenderer::pixelAtDesign(float x, float y) const {
    const Vec2 p = toPixels({x, y});
    return image().pixelAt(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
}

}  // namespace engine
