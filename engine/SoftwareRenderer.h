#pragma once
// SoftwareRenderer: a Renderer that paints into a CPU RGBA Image — textured quads (any affine
// transform, nearest texel), filled rectangles, clip rectangles and alpha-threshold stencil
// masks. Headless screenshots, pixel tests, the desktop without a graphics card and embedding
// hosts use it; nothing here needs a display.
//
//   engine::SoftwareRenderer renderer(1366, 768);           // target size in pixels
//   renderer.beginFrame({1366, 768});                       // the design area it shows
//   scene->visit(renderer, engine::Transform::identity(), 255, engine::Color3B::white());
//   renderer.endFrame();
//   renderer.image().savePng("shot.png");                   // or image().pixelAt(x, y)
//   for (const engine::PixelBox& box : renderer.frameDamage()) { ... copy box out ... }
//
// Design space has its origin at the bottom-left; the image's row 0 is the top. A design area of
// another shape than the target is shown whole and centred, with black bars (Letterbox.h), as
// the SDL renderer shows it. Blending is
// ordinary source-over with non-premultiplied colours (additive quads add instead); each frame
// starts opaque black.
//
// A frame is mostly the picture of the one before, so the drawing calls of a frame are
// recorded and painted at endFrame() (or at the first look at the image, whichever comes
// first), and only where they differ from the last frame's (DrawList.h): the image keeps the
// last frame's pixels elsewhere, which are the same ones a full repaint would give (Rasterizer.h).
// frameDamage() tells a caller that copies the picture on which pixels the last frame changed.
//
// What lies under the changes is mostly the same too (background, board, holes): the drawing
// that stays the same frame after frame is kept as a picture of its own (KeptLayer.h), and
// damaged pixels start from it instead of being painted again from black through every layer.
#include <map>
#include <memory>
#include <vector>

#include "engine/DamageRegion.h"
#include "engine/DrawList.h"
#include "engine/Image.h"
#include "engine/KeptLayer.h"
#include "engine/Letterbox.h"
#include "engine/Rasterizer.h"
#include "engine/Renderer.h"
#include "engine/TexelBoxes.h"

namespace engine {

class SoftwareRenderer : public Renderer {
  public:
    SoftwareRenderer(int width, int height);

    TextureId loadTexture(const std::string& path) override;
    TextureId createTexture(int width, int height, const uint8_t* rgbaPixels) override;
    // Holds the picture itself, not a copy.
    TextureId shareTexture(std::shared_ptr<const Image> picture) override;
    // Released at the end of the frame when called during one (its quads may still be painted).
    void releaseTexture(TextureId texture) override;
    Size getTextureSize(TextureId texture) const override;
    std::size_t getTextureCount() const { return textures_.size() - releases_.size(); }

    void beginFrame(const Size& visibleSize) override;
    void endFrame() override;
    void drawTexturedQuad(const TexturedQuad& quad) override;
    void fillRect(const Rect& rect, const Transform& transform, const Color4B& color) override;
    void pushClipRect(const Rect& rect, const Transform& transform) override;
    void popClip() override;
    void beginStencilMask(float alphaThreshold) override;
    void beginStencilContent() override;
    void endStencil() override;

    // The last frame's picture (painted now if its frame has not ended yet; drawing after such a
    // look goes on with the same frame, as if it had been painted at once).
    const Image& image() const;
    // Resizes the target (the next frame is painted at the new size, all of it).
    void resize(int width, int height);
    // The pixel under a design point in the last frame.
    Rgba pixelAtDesign(float x, float y) const;

    // The boxes the last frame painted: every pixel that changed lies in one of them. The whole
    // image after a resize, a change of the visible area, or forgetFrame().
    const std::vector<PixelBox>& frameDamage() const;
    // The next frame is painted whole (a host that lost its copy of the picture asks for this).
    void forgetFrame() { haveFrame_ = false; }
    // Frames painted so far: a caller that copies the damage of each frame can tell whether it
    // missed one.
    uint64_t frameCount() const { return frames_; }
    // Recorded drawing commands of the last frame, for benchmarks.
    std::size_t frameCommandCount() const { return previous_.commands().size(); }

  private:
    Vec2 toPixels(const Vec2& designPoint) const;
    // Paints the recorded frame where it differs from the last one.
    void finishFrame();
    // Paints the frame so far for a look at it.
    void finishForLook();
    // Whether drawing calls are recorded now (reopening a frame that was looked at).
    bool recording();
    PixelBox frameBox() const { return {0, 0, target_.width(), target_.height()}; }

    Image target_;
    Size visible_{1, 1};
    Letterbox letterbox_;
    // The pixels the design area covers: all of the target, or what lies between the bars.
    PixelBox designBox_;
    std::map<TextureId, std::shared_ptr<const Image>> textures_;
    TextureId nextTexture_ = 1;
    std::vector<TextureId> releases_;
    // What the parts of textures drawn upright cover, and where they are clear.
    TexelBoxes texelBoxes_;

    DrawList current_;
    DrawList previous_;
    Rasterizer rasterizer_;
    DamageRegion damage_{PixelBox{}};
    bool recording_ = false;
    // A look at the picture painted the frame before it ended: more drawing goes on with it.
    bool resumable_ = false;
    // The image holds the frame previous_ describes (false: the next frame is painted whole).
    bool haveFrame_ = false;
    Size previousVisible_;

    // The drawing that stays the same, as a picture damaged pixels start from.
    KeptLayer kept_;
    uint64_t frames_ = 0;
};

}  // namespace engine
