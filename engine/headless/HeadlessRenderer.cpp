/*
 * Stands in for a real renderer by bookkeeping alone. Textures are reduced to an id and a size,
 * draw calls bump running totals, and while recording is on each quad or rectangle is also kept
 * with its transformed bounds. Totals grow across frames, whereas records start afresh at
 * beginFrame.
 */
#include "engine/headless/HeadlessRenderer.h"

#include <array>
#include <fstream>

namespace engine {

namespace {
// Width and height from a PNG's IHDR chunk, or (0, 0).
Size pngSize(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // Covers the 8 signature bytes, the chunk length and type, then width at 16 and height at 20.
    // A shorter file fails the read and answers (0, 0).
    std::array<unsigned char, 24> header{};
    if (!file.read(reinterpret_cast<char*>(header.data()), header.size())) return {};
    static constexpr unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (int i = 0; i < 8; ++i) {
        if (header[i] != SIGNATURE[i]) return {};
    }
    // PNG stores numbers big-endian: bytes 00 00 05 56 give 0x556, which is 1366.
    auto word = [&](int at) {
        return static_cast<float>((uint32_t{header[at]} << 24) | (uint32_t{header[at + 1]} << 16) |
                                  (uint32_t{header[at + 2]} << 8) | uint32_t{header[at + 3]});
    };
    return {word(16), word(20)};
}
}  // namespace

TextureId HeadlessRenderer::loadTexture(const std::string& path) {
    // Ids only count up, so a released id is not handed out again.
    const TextureId id = nextTexture_++;
    textures_[id] = pngSize(path);
    return id;
}

TextureId HeadlessRenderer::createTexture(int width, int height, const uint8_t*) {
    const TextureId id = nextTexture_++;
    textures_[id] = {static_cast<float>(width), static_cast<float>(height)};
    return id;
}

void HeadlessRenderer::releaseTexture(TextureId texture) {
    textures_.erase(texture);
}

Size HeadlessRenderer::getTextureSize(TextureId texture) const {
    auto it = textures_.find(texture);
    return it == textures_.end() ? Size{} : it->second;
}

void HeadlessRenderer::beginFrame(const Size&) {
    ++counts_.frames;
    // Clearing here rather than in endFrame leaves the finished frame's records readable between
    // frames.
    records_.clear();
}

void HeadlessRenderer::drawTexturedQuad(const TexturedQuad& quad) {
    ++counts_.quads;
    if (recording_) {
        records_.push_back({Record::Kind::QUAD, quad.texture,
                            quad.transform.applyToRect(quad.destination), quad.color});
    }
}

void HeadlessRenderer::fillRect(const Rect& rect, const Transform& transform,
                                const Color4B& color) {
    ++counts_.rects;
    if (recording_) {
        records_.push_back({Record::Kind::RECT, NO_TEXTURE, transform.applyToRect(rect), color});
    }
}

void HeadlessRenderer::pushClipRect(const Rect&, const Transform&) {
    ++counts_.clips;
}

void HeadlessRenderer::beginStencilMask(float) {
    ++counts_.stencils;
}

}  // namespace engine
