#pragma once
// The engine's CPU drawing as it was before it learnt to repaint only what changed: every frame
// painted whole, pixel by pixel. The pixel tests compare the fast renderer against it, scene by
// scene and frame by frame, so that the fast paths and the damage tracking change no pixel.
#include <map>
#include <vector>

#include "engine/Image.h"
#include "engine/Renderer.h"

namespace rendertest {

using engine::Color4B;
using engine::Image;
using engine::Rect;
using engine::Renderer;
using engine::Rgba;
using engine::Size;
using engine::TexturedQuad;
using engine::TextureId;
using engine::Transform;
using engine::Vec2;

class ReferenceRenderer : public Renderer {
  public:
    ReferenceRenderer(int width, int height);

    TextureId loadTexture(const std::string& path) override;
    TextureId createTexture(int width, int height, const uint8_t* rgbaPixels) override;
    void releaseTexture(TextureId texture) override;
    Size getTextureSize(TextureId texture) const override;
    std::size_t getTextureCount() const { return textures_.size(); }

    void beginFrame(const Size& visibleSize) override;
    void endFrame() override {}
    void drawTexturedQuad(const TexturedQuad& quad) override;
    void fillRect(const Rect& rect, const Transform& transform, const Color4B& color) override;
    void pushClipRect(const Rect& rect, const Transform& transform) override;
    void popClip() override;
    void beginStencilMask(float alphaThreshold) override;
    void beginStencilContent() override;
    void endStencil() override;

    const Image& image() const { return target_; }
    // Resizes the target (the next frame is painted at the new size).
    void resize(int width, int height);
    // The pixel under a design point in the last frame.
    Rgba pixelAtDesign(float x, float y) const;

  private:
    struct PixelBox {
        int x0, y0, x1, y1;  // half-open
    };
    enum class Phase { DRAW, MASK };

    // Paints a parallelogram: `origin` + s*`uAxis` + t*`vAxis`, s,t in [0,1], in pixels; the
    // sampler answers the colour at (s, t).
    template <class Sampler>
    void paint(Vec2 origin, Vec2 uAxis, Vec2 vAxis, const Sampler& sampler, bool additive);
    Vec2 toPixels(const Vec2& designPoint) const;
    PixelBox currentClip() const;

    Image target_;
    Size visible_{1, 1};
    std::map<TextureId, Image> textures_;
    TextureId nextTexture_ = 1;
    std::vector<PixelBox> clips_;
    // One mask per open stencil (1 = inside); the content phase tests the innermost.
    std::vector<std::vector<uint8_t>> masks_;
    std::vector<float> thresholds_;
    Phase phase_ = Phase::DRAW;
};

}  // namespace rendertest
