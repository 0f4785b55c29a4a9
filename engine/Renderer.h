#pragma once
// The drawing interface the node tree draws through. Backends implement it: the headless one
// (engine/headless/HeadlessRenderer.h) counts and records calls; the desktop one draws.
//
// All geometry is in design units (origin bottom-left); `transform` maps a node's own space to
// design space. Colours carry the node's displayed colour (tint) and, in alpha, its displayed
// opacity.
//
// Clipping: pushClipRect/popClip clip to a rectangle. Stencil masks draw in three phases:
// beginStencilMask(threshold) -> draw the stencil nodes (only their pixels whose alpha exceeds
// the threshold count) -> beginStencilContent() -> draw the clipped content -> endStencil().
// Masks and clips nest.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/Image.h"
#include "engine/Transform.h"

namespace engine {

// A texture owned by the renderer; 0 is "no texture".
using TextureId = uint32_t;
constexpr TextureId NO_TEXTURE = 0;

struct TexturedQuad {
    TextureId texture = NO_TEXTURE;
    // The part of the texture to draw, in texture pixels (origin top-left of the image), as it
    // is stored: for a rotated source this is the turned rectangle (its width is the picture's
    // height).
    Rect source;
    // The source sub-image is stored turned 90 degrees clockwise in the texture (texture packs):
    // the picture's top edge is the stored right edge and its left edge the stored top edge.
    bool sourceRotated = false;
    // Where the quad goes, in the node's own space.
    Rect destination;
    Transform transform;
    Color4B color;
    // Additive quads add their colour (times its alpha) to what is below instead of covering
    // it: glowing particles.
    bool additive = false;
};

class Renderer {
  public:
    virtual ~Renderer() = default;

    // ---- Textures ----
    // Loads an image file; NO_TEXTURE (and a log line) when it cannot be read.
    virtual TextureId loadTexture(const std::string& path) = 0;
    // Makes a texture from RGBA pixels, rows top to bottom.
    virtual TextureId createTexture(int width, int height, const uint8_t* rgbaPixels) = 0;
    // Makes a texture of a picture that never changes: a renderer that keeps its textures in
    // memory holds this one instead of a copy (until the texture is released); others upload it.
    virtual TextureId shareTexture(std::shared_ptr<const Image> picture) {
        return createTexture(picture->width(), picture->height(), picture->pixels().data());
    }
    virtual void releaseTexture(TextureId texture) = 0;
    // Pixel size of a texture; (0, 0) for an unknown one.
    virtual Size getTextureSize(TextureId texture) const = 0;

    // ---- Frame ----
    // Starts a frame showing the design area (0, 0) .. visibleSize.
    virtual void beginFrame(const Size& visibleSize) = 0;
    virtual void endFrame() = 0;

    // ---- Drawing ----
    virtual void drawTexturedQuad(const TexturedQuad& quad) = 0;
    virtual void fillRect(const Rect& rect, const Transform& transform, const Color4B& color) = 0;

    // ---- Clipping ----
    virtual void pushClipRect(const Rect& rect, const Transform& transform) = 0;
    virtual void popClip() = 0;
    virtual void beginStencilMask(float alphaThreshold) = 0;
    virtual void beginStencilContent() = 0;
    virtual void endStencil() = 0;

    // Expires when the renderer is destroyed: textures that keep ids of this renderer check it
    // before releasing them.
    std::weak_ptr<void> lifetime() const { return lifetime_; }

  private:
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace engine
