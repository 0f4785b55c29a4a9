#pragma once
// A renderer without a screen: it keeps texture sizes and counts (and, when asked, records) the
// calls of each frame, so tests can check what a scene draws.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/Renderer.h"

namespace engine {

class HeadlessRenderer : public Renderer {
  public:
    struct Counts {
        int frames = 0;
        int quads = 0;
        int rects = 0;
        int clips = 0;
        int stencils = 0;
    };
    // One drawn quad or rectangle, with its bounds in design space.
    struct Record {
        enum class Kind { QUAD, RECT } kind;
        TextureId texture;
        Rect bounds;
        Color4B color;
    };

    // Answers the size of a PNG (read from its header) or (0, 0) for a missing or other file;
    // either way a texture id is handed out, as the real renderer would for a readable image.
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
    void popClip() override {}
    void beginStencilMask(float alphaThreshold) override;
    void beginStencilContent() override {}
    void endStencil() override {}

    // Totals since the renderer was made, and the last frame's records (when recording).
    const Counts& getCounts() const { return counts_; }
    void setRecording(bool recording) { recording_ = recording; }
    const std::vector<Record>& getFrameRecords() const { return records_; }

  private:
    std::map<TextureId, Size> textures_;
    TextureId nextTexture_ = 1;
    Counts counts_;
    bool recording_ = false;
    std::vector<Record> records_;
};

}  // namespace engine
