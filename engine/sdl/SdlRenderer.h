#pragma once
// The node tree drawn through an SDL_Renderer: a window's accelerated renderer on the desktop,
// or SDL's software renderer on a surface for headless runs and screenshots.
//
// Design space (origin bottom-left, y up) is mapped onto the renderer's output through the
// letterbox (engine/Letterbox.h): the visible design area given to beginFrame() fills the output
// when their ratios agree, as at start-up, and is shown whole and centred with black bars when
// the window has been resized to another shape; nothing is drawn into the bars. Quads are drawn
// with SDL_RenderGeometry so that rotation and scale come out exact.
//
// Clipping masks (beginStencilMask .. endStencil) use render targets where the renderer can
// blend a mask into a target (accelerated renderers): the stencil's alpha masks the content.
// Where it cannot (the software renderer), the content is clipped to the bounding rectangle of
// what the stencil drew, which is exact for the rectangular stencils the game uses.
#include <SDL.h>

#include <map>
#include <string>
#include <vector>

#include "engine/Letterbox.h"
#include "engine/Renderer.h"

namespace engine {

class SdlRenderer : public Renderer {
  public:
    // Draws through `renderer`, which must outlive this object.
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    TextureId loadTexture(const std::string& path) override;
    TextureId createTexture(int width, int height, const uint8_t* rgbaPixels) override;
    void releaseTexture(TextureId texture) override;
    Size getTextureSize(TextureId texture) const override;

    void beginFrame(const Size& visibleSize) override;
    void endFrame() override;

    void drawTexturedQuad(const TexturedQuad& quad) override;
    void fillRect(const Rect& rect, const Transform& transform, const Color4B& color) override;

    void pushClipRect(const Rect& rect, const Transform& transform) override;
    void popClip() override;
    void beginStencilMask(float alphaThreshold) override;
    void beginStencilContent() override;
    void endStencil() override;

    // The colour the output is cleared to at the start of each frame.
    void setClearColor(const Color4B& color) { clearColor_ = color; }
    // True when stencil masks use render targets; false means the clip-rectangle fallback.
    bool usesMaskTargets() const { return maskTargets_; }
    // Forces the clip-rectangle fallback (tests compare both ways).
    void disableMaskTargets() { maskTargets_ = false; }
    // Reads the output as RGBA rows from the top, before it is presented.
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
    // Design units to output pixels (origin top-left).
    SDL_FPoint toPixels(const Vec2& design) const;
    // Draw calls issued in the current frame (quads and fills), for benchmarks.
    int drawCallCount() const { return drawCalls_; }

  private:
    struct Clip {
        bool active = false;
        SDL_Rect rect{};  // pixels
    };
    // One level of stencil masking.
    struct Stencil {
        enum class Phase { MASK, CONTENT } phase = Phase::MASK;
        Clip clipBefore;
        SDL_Texture* targetBefore = nullptr;
        // Render-target path.
        SDL_Texture* mask = nullptr;
        SDL_Texture* content = nullptr;
        // Fallback path: the pixel bounds of everything the stencil drew.
        bool drewAnything = false;
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
    };

    // Draws a quad (top-left, top-right, bottom-right, bottom-left); keepTriangles draws its two
    // triangles one by one.
    void drawGeometry(SDL_Texture* texture, const SDL_Vertex* vertices, bool keepTriangles);
    // True while stencil shapes are only measured (fallback mask phase).
    bool measuringStencil() const;
    void measure(const SDL_Vertex* vertices);
    void applyClip(const Clip& clip);
    Clip intersect(const Clip& clip, const SDL_Rect& rect) const;
    SDL_Texture* targetTexture(std::vector<SDL_Texture*>& pool, std::size_t depth);
    bool probeMaskSupport();

    SDL_Renderer* renderer_;
    std::map<TextureId, SDL_Texture*> textures_;
    TextureId nextTexture_ = 1;

    int outputWidth_ = 0;
    int outputHeight_ = 0;
    Letterbox letterbox_;
    Color4B clearColor_{0, 0, 0, 255};

    Clip clip_;
    std::vector<Clip> clipStack_;
    std::vector<Stencil> stencils_;
    bool maskTargets_ = false;
    bool software_ = false;
    SDL_BlendMode maskBlend_ = SDL_BLENDMODE_INVALID;
    SDL_BlendMode premultipliedBlend_ = SDL_BLENDMODE_INVALID;
    // Render targets reused frame after frame, one pair per nesting depth.
    std::vector<SDL_Texture*> maskPool_;
    std::vector<SDL_Texture*> contentPool_;
    int drawCalls_ = 0;
};

}  // namespace engine
