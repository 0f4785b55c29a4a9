/*
 * Draws the game's quads, rectangles, clips and stencil masks through an SDL_Renderer. Each frame
 * is fitted to the output by a letterbox, and every corner goes from design coordinates to pixels
 * before it reaches drawGeometry. Clips nest on a stack of pixel rectangles. Stencils nest too,
 * each with an offscreen mask and content texture that endStencil combines; where render targets
 * or the blend modes are missing, content is clipped to the mask's bounding box instead. Drawing
 * belongs between beginFrame, which resets the clip and stencil state, and endFrame.
 */
#include "engine/sdl/SdlRenderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

namespace {

// Two triangles sharing the diagonal from corner 0 to corner 2, for corners listed around the
// quad.
constexpr int QUAD_INDICES[6] = {0, 1, 2, 0, 2, 3};

SDL_Color toSdl(const Color4B& c) {
    return SDL_Color{c.r, c.g, c.b, c.a};
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    // Mask blending: the target keeps its colour and alpha times the mask's alpha.
    maskBlend_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA,
                                            SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                            SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    // Content drawn onto a transparent target comes out premultiplied.
    premultipliedBlend_ = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    // Must follow both blend modes above, because the probe tries them on a texture.
    maskTargets_ = probeMaskSupport();
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 &&
                ((info.flags & SDL_RENDERER_SOFTWARE) || SDL_strcmp(info.name, "software") == 0);
    // Untextured geometry takes its blending from the renderer, not from a texture, so this is
    // what lets fillRect draw translucent colours.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Frees only the textures. The SDL_Renderer is not destroyed here and has to outlive this object,
// since its textures are released through it.
SdlRenderer::~SdlRenderer() {
    for (auto& [id, texture] : textures_) SDL_DestroyTexture(texture);
    for (SDL_Texture* texture : maskPool_) SDL_DestroyTexture(texture);
    for (SDL_Texture* texture : contentPool_) SDL_DestroyTexture(texture);
}

bool SdlRenderer::probeMaskSupport() {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0) return false;
    if (!(info.flags & SDL_RENDERER_TARGETTEXTURE)) return false;
    SDL_Texture* probe =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, 1, 1);
    if (!probe) return false;
    // SDL refuses a custom blend mode that the backend cannot do, so a failed call here means
    // masks must fall back to bounding boxes.
    const bool supported = SDL_SetTextureBlendMode(probe, maskBlend_) == 0 &&
                           SDL_SetTextureBlendMode(probe, premultipliedBlend_) == 0;
    SDL_DestroyTexture(probe);
    return supported;
}

// ---- Textures ----

TextureId SdlRenderer::loadTexture(const std::string& path) {
    // A resource name under the resource root, or else a file path as given.
    const std::string file =
        FileUtils::isFileExist(path) ? FileUtils::fullPath(path).string() : path;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) {
        log("SdlRenderer: cannot load %s: %s", path.c_str(), IMG_GetError());
        return NO_TEXTURE;
    }
    // Brings whatever pixel format the file had to the R, G, B, A byte order that createTexture
    // uploads.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        log("SdlRenderer: cannot convert %s: %s", path.c_str(), SDL_GetError());
        return NO_TEXTURE;
    }
    // createTexture wants tightly packed rows.
    std::vector<uint8_t> pixels(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    // A surface row may end in padding, so rows are copied one by one. For a picture 3 pixels
    // wide, row y starts at y * pitch in the surface but at y * 12 in the packed buffer.
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        std::copy(row, row + rgba->w * 4,
                  pixels.begin() + static_cast<std::ptrdiff_t>(y) * rgba->w * 4);
    }
    const TextureId id = createTexture(rgba->w, rgba->h, pixels.data());
    SDL_FreeSurface(rgba);
    return id;
}

TextureId SdlRenderer::createTexture(int width, int height, const uint8_t* rgbaPixels) {
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) {
        log("SdlRenderer: cannot make a %dx%d texture: %s", width, height, SDL_GetError());
        return NO_TEXTURE;
    }
    // With null pixels the texture is made but nothing is uploaded. Otherwise rows must be packed
    // at width * 4 bytes.
    if (rgbaPixels) SDL_UpdateTexture(texture, nullptr, rgbaPixels, width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    const TextureId id = nextTexture_++;
    textures_[id] = texture;
    return id;
}

void SdlRenderer::releaseTexture(TextureId texture) {
    auto found = textures_.find(texture);
    if (found == textures_.end()) return;
    SDL_DestroyTexture(found->second);
    textures_.erase(found);
}

Size SdlRenderer::getTextureSize(TextureId texture) const {
    auto found = textures_.find(texture);
    if (found == textures_.end()) return {};
    int w = 0;
    int h = 0;
    SDL_QueryTexture(found->second, nullptr, nullptr, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// ---- Frame ----

void SdlRenderer::beginFrame(const Size& visibleSize) {
    // Comes before the size query, because SDL reports the size of the current target, which could
    // be a texture left over from a stencil.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_GetRendererOutputSize(renderer_, &outputWidth_, &outputHeight_);
    letterbox_ = Letterbox::fit(
        {static_cast<float>(outputWidth_), static_cast<float>(outputHeight_)}, visibleSize);
    clip_ = {};
    clipStack_.clear();
    stencils_.clear();
    drawCalls_ = 0;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
    SDL_RenderClear(renderer_);
    if (letterbox_.hasBars()) {
        // The bars stay clear: whatever lies outside the design area is not drawn.
        const Rect area = letterbox_.pixelRect();
        // Rounds the edges and takes the width from them. An area from 10.4 to 90.6 becomes 10 to
        // 91, 81 pixels wide, whereas rounding its width of 80.2 would lose a pixel.
        const int x0 = static_cast<int>(std::lround(area.getMinX()));
        const int y0 = static_cast<int>(std::lround(area.getMinY()));
        // This becomes the outermost clip. pushClipRect narrows it further, so nested clips stay
        // off the bars as well.
        clip_.active = true;
        clip_.rect = SDL_Rect{x0, y0, static_cast<int>(std::lround(area.getMaxX())) - x0,
                              static_cast<int>(std::lround(area.getMaxY())) - y0};
        applyClip(clip_);
    }
}

void SdlRenderer::endFrame() {
    // Unbalanced masks of a faulty node must not leave the output on a target.
    if (!stencils_.empty()) {
        log("SdlRenderer: %zu clipping masks left open at the end of the frame", stencils_.size());
        stencils_.clear();
        SDL_SetRenderTarget(renderer_, nullptr);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// Design y grows upwards and pixel y downwards, so a rectangle's getMaxY edge becomes its top in
// pixels.
SDL_FPoint SdlRenderer::toPixels(const Vec2& design) const {
    const Vec2 pixel = letterbox_.toPixels(design);
    return SDL_FPoint{pixel.x, pixel.y};
}

// ---- Drawing ----

bool SdlRenderer::measuringStencil() const {
    // True only in the bounding-box fallback, while the innermost stencil is still drawing its
    // mask shape.
    return !maskTargets_ && !stencils_.empty() && stencils_.back().phase == Stencil::Phase::MASK;
}

void SdlRenderer::measure(const SDL_Vertex* vertices) {
    Stencil& s = stencils_.back();
    for (int i = 0; i < 4; ++i) {
        const SDL_FPoint& p = vertices[i].position;
        // The first corner seeds the box; growing it from zeros would stretch it to the output's
        // top-left corner.
        if (!s.drewAnything) {
            s.minX = s.maxX = p.x;
            s.minY = s.maxY = p.y;
            s.drewAnything = true;
        }
        s.minX = std::min(s.minX, p.x);
        s.maxX = std::max(s.maxX, p.x);
        s.minY = std::min(s.minY, p.y);
        s.maxY = std::max(s.maxY, p.y);
    }
}

void SdlRenderer::drawGeometry(SDL_Texture* texture, const SDL_Vertex* vertices,
                               bool keepTriangles) {
    // In the fallback the mask shape is only measured, not painted, and the current clip does not
    // limit the measurement.
    if (measuringStencil()) {
        measure(vertices);
        return;
    }
    // Needed because applyClip leaves SDL's previous clip in place when the new one is empty;
    // without this check the quad would show through that old clip.
    if (clip_.active && (clip_.rect.w <= 0 || clip_.rect.h <= 0)) return;  // clipped away
    ++drawCalls_;
    if (keepTriangles) {
        // SDL's software renderer turns a quad of two triangles that covers an upright rectangle
        // into a plain copy of the texture rectangle, losing a turned or mirrored mapping; one
        // triangle at a time it maps every pixel.
        SDL_RenderGeometry(renderer_, texture, vertices, 4, QUAD_INDICES, 3);
        SDL_RenderGeometry(renderer_, texture, vertices, 4, QUAD_INDICES + 3, 3);
        return;
    }
    SDL_RenderGeometry(renderer_, texture, vertices, 4, QUAD_INDICES, 6);
}

void SdlRenderer::drawTexturedQuad(const TexturedQuad& quad) {
    auto found = textures_.find(quad.texture);
    if (found == textures_.end()) return;
    const Size textureSize = getTextureSize(quad.texture);
    // Guards the division by the texture size below.
    if (textureSize.width <= 0 || textureSize.height <= 0) return;

    const Rect& d = quad.destination;
    const Rect& s = quad.source;
    // Corners in drawing order: top-left, top-right, bottom-right, bottom-left of the picture,
    // with (u, v) across the picture from its top-left.
    const Vec2 corners[4] = {{d.getMinX(), d.getMaxY()},
                             {d.getMaxX(), d.getMaxY()},
                             {d.getMaxX(), d.getMinY()},
                             {d.getMinX(), d.getMinY()}};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const SDL_Color color = toSdl(quad.color);
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        const float u = uv[i][0];
        const float v = uv[i][1];
        // A rotated frame lies turned 90 degrees clockwise in the page and `source` is the turned
        // rectangle: the picture's top edge is its right edge, the picture's left edge its top.
        const float pageX = quad.sourceRotated ? s.origin.x + s.size.width * (1.0f - v)
                                               : s.origin.x + s.size.width * u;
        // Example for a rotated frame with source origin (100, 40), 20 wide and 50 high in the
        // page: the picture's top-left (u 0, v 0) reads from (120, 40), its top-right from (120,
        // 90) and its bottom-left from (100, 40). The picture itself is thus 50 wide and 20 high.
        const float pageY =
            quad.sourceRotated ? s.origin.y + s.size.height * u : s.origin.y + s.size.height * v;
        vertices[i].position = toPixels(quad.transform.apply(corners[i]));
        vertices[i].color = color;
        vertices[i].tex_coord = SDL_FPoint{pageX / textureSize.width, pageY / textureSize.height};
    }
    // Only an upright, unmirrored picture maps as the software renderer's copy would.
    const Transform& t = quad.transform;
    // The sign tests matter as much as the zeros: a half turn or a mirroring can leave b and c at
    // zero while a or d is negative. A negative destination size mirrors as well.
    const bool upright = !quad.sourceRotated && t.b == 0.0f && t.c == 0.0f && t.a > 0.0f &&
                         t.d > 0.0f && d.size.width > 0.0f && d.size.height > 0.0f;
    // Additive quads (glowing particles) add their colour times alpha to what is below.
    SDL_SetTextureBlendMode(found->second, quad.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    drawGeometry(found->second, vertices, software_ && !upright);
}

void SdlRenderer::fillRect(const Rect& rect, const Transform& transform, const Color4B& color) {
    const Vec2 corners[4] = {{rect.getMinX(), rect.getMaxY()},
                             {rect.getMaxX(), rect.getMaxY()},
                             {rect.getMaxX(), rect.getMinY()},
                             {rect.getMinX(), rect.getMinY()}};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i].position = toPixels(transform.apply(corners[i]));
        vertices[i].color = toSdl(color);
        vertices[i].tex_coord = SDL_FPoint{0, 0};
    }
    // Without a texture there is no mapping to lose, so the quad can go out whole even on the
    // software renderer. Passing through drawGeometry also lets a plain rectangle serve as a
    // stencil shape.
    drawGeometry(nullptr, vertices, false);
}

// ---- Clipping ----

SdlRenderer::Clip SdlRenderer::intersect(const Clip& clip, const SDL_Rect& rect) const {
    // The result is active even when nothing overlaps: an active 0 by 0 clip hides everything,
    // while an inactive clip hides nothing.
    Clip result;
    result.active = true;
    if (!clip.active) {
        result.rect = rect;
    } else if (!SDL_IntersectRect(&clip.rect, &rect, &result.rect)) {
        result.rect = SDL_Rect{0, 0, 0, 0};
    }
    result.rect.w = std::max(result.rect.w, 0);
    result.rect.h = std::max(result.rect.h, 0);
    return result;
}

// SDL's clip does not carry over from one render target to another, so the stencil methods call
// this again after each switch of target.
void SdlRenderer::applyClip(const Clip& clip) {
    if (!clip.active) {
        SDL_RenderSetClipRect(renderer_, nullptr);
    } else if (clip.rect.w > 0 && clip.rect.h > 0) {
        SDL_RenderSetClipRect(renderer_, &clip.rect);
    }
    // An empty clip draws nothing: drawGeometry skips it.
}

void SdlRenderer::pushClipRect(const Rect& rect, const Transform& transform) {
    // SDL clips to upright rectangles only, so a turned rectangle clips to the box around it.
    const Rect bounds = transform.applyToRect(rect);
    const SDL_FPoint topLeft = toPixels({bounds.getMinX(), bounds.getMaxY()});
    const SDL_FPoint bottomRight = toPixels({bounds.getMaxX(), bounds.getMinY()});
    // Edges are rounded, not sizes, so two clip areas that share an edge land on the same pixel
    // column or row, without a gap or an overlap.
    const int x0 = static_cast<int>(std::lround(topLeft.x));
    const int y0 = static_cast<int>(std::lround(topLeft.y));
    const int x1 = static_cast<int>(std::lround(bottomRight.x));
    const int y1 = static_cast<int>(std::lround(bottomRight.y));
    // Pushed even if the new clip turns out empty, so that each push has its matching popClip.
    clipStack_.push_back(clip_);
    clip_ = intersect(clip_, SDL_Rect{x0, y0, x1 - x0, y1 - y0});
    applyClip(clip_);
}

void SdlRenderer::popClip() {
    if (clipStack_.empty()) return;
    clip_ = clipStack_.back();
    clipStack_.pop_back();
    applyClip(clip_);
}

SDL_Texture* SdlRenderer::targetTexture(std::vector<SDL_Texture*>& pool, std::size_t depth) {
    // One slot per nesting depth, kept from frame to frame. A slot is null until first used or
    // when its texture could not be made, in which case the next call tries again.
    if (pool.size() <= depth) pool.resize(depth + 1, nullptr);
    SDL_Texture*& texture = pool[depth];
    int w = 0;
    int h = 0;
    if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    // Targets match the output pixel for pixel, so after a resize the old texture is replaced.
    if (!texture || w != outputWidth_ || h != outputHeight_) {
        if (texture) SDL_DestroyTexture(texture);
        texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                    outputWidth_, outputHeight_);
    }
    return texture;
}

void SdlRenderer::beginStencilMask(float /*alphaThreshold*/) {
    // The stencils the game draws are opaque shapes, so coverage by the stencil's alpha stands in
    // for the threshold test.
    Stencil stencil;
    // The clip and target in force now are put back by endStencil. For a nested stencil that
    // target is the outer stencil's own texture.
    stencil.clipBefore = clip_;
    stencil.targetBefore = SDL_GetRenderTarget(renderer_);
    const std::size_t depth = stencils_.size();
    if (maskTargets_) {
        // The depth is taken before the push, so the outermost stencil uses slot 0 and an inner
        // one cannot overwrite the textures of the stencil around it.
        stencil.mask = targetTexture(maskPool_, depth);
        stencil.content = targetTexture(contentPool_, depth);
        if (!stencil.mask || !stencil.content) {
            log("SdlRenderer: no render target for a clipping mask; clipping to its bounds");
            maskTargets_ = false;
        }
    }
    stencils_.push_back(stencil);
    if (!maskTargets_) return;
    SDL_SetRenderTarget(renderer_, stencil.mask);
    // The mask starts fully transparent, so wherever the stencil draws nothing the content is
    // later multiplied by zero and vanishes.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    applyClip(clip_);
}

void SdlRenderer::beginStencilContent() {
    if (stencils_.empty()) return;
    Stencil& s = stencils_.back();
    // Also ends measuring: from here on drawGeometry paints again in the fallback.
    s.phase = Stencil::Phase::CONTENT;
    if (s.mask && s.content && maskTargets_) {
        SDL_SetRenderTarget(renderer_, s.content);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        applyClip(clip_);
        return;
    }
    // Fallback: the content shows inside the stencil's bounds only.
    SDL_Rect bounds{0, 0, 0, 0};
    // A stencil that drew nothing keeps the empty bounds, so its content is hidden completely,
    // just as an empty mask would do.
    if (s.drewAnything) {
        // Rounds outwards so that partly covered pixels stay inside: a shape from 10.3 to 20.2
        // gives 10 to 21, 11 pixels wide.
        const int x0 = static_cast<int>(std::floor(s.minX));
        const int y0 = static_cast<int>(std::floor(s.minY));
        bounds = SDL_Rect{x0, y0, static_cast<int>(std::ceil(s.maxX)) - x0,
                          static_cast<int>(std::ceil(s.maxY)) - y0};
    }
    clip_ = intersect(clip_, bounds);
    applyClip(clip_);
}

void SdlRenderer::endStencil() {
    if (stencils_.empty()) return;
    // A copy, not a reference, because the entry is removed on the next line.
    const Stencil s = stencils_.back();
    stencils_.pop_back();
    clip_ = s.clipBefore;
    if (s.mask && s.content && s.phase == Stencil::Phase::CONTENT) {
        SDL_SetRenderTarget(renderer_, s.content);
        // The mask has to reach every pixel of the content texture; content outside a clip would
        // stay unmasked.
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetTextureBlendMode(s.mask, maskBlend_);
        // Scales the content by the mask's alpha and ignores the mask's colour: content alpha 200
        // under mask alpha 128 comes out near 100.
        SDL_RenderCopy(renderer_, s.mask, nullptr, nullptr);
        SDL_SetRenderTarget(renderer_, s.targetBefore);
        applyClip(clip_);
        // The content's colour was already multiplied by its alpha when drawn onto the transparent
        // texture. Half-transparent white is stored as 0.5 and adds 0.5 over black; ordinary
        // blending would multiply again and give 0.25.
        SDL_SetTextureBlendMode(s.content, premultipliedBlend_);
        // Repeats drawGeometry's test for an empty clip, because this copy does not go through
        // drawGeometry.
        if (!(clip_.active && (clip_.rect.w <= 0 || clip_.rect.h <= 0))) {
            SDL_RenderCopy(renderer_, s.content, nullptr, nullptr);
        }
        return;
    }
    // Reached in the fallback, where the target was not changed, or when the stencil closes before
    // its content began; then the mask is dropped undrawn.
    if (s.mask) SDL_SetRenderTarget(renderer_, s.targetBefore);
    applyClip(clip_);
}

bool SdlRenderer::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return false;
    // The cast comes first so that the product is computed as size_t and does not overflow int on
    // a large output. Rows are packed at width * 4 bytes, the pitch passed below.
    rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) !=
        0) {
        log("SdlRenderer: cannot read the output: %s", SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
