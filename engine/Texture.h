#pragma once
// Texture: a picture the nodes draw from. The CPU Image stays with the texture; the renderer
// that draws it gets it as a TextureId the first time, and again after the picture changes. A
// renderer that keeps its pictures in memory (the CPU renderer) shares the texture's pixels
// instead of copying them (Renderer::shareTexture): the game's texture packs are held once.
//
//   auto texture = engine::Texture::create(std::move(image), "tpack/HalmaNuvi-0.png");
//   texture->width(); texture->image().pixelAt(x, y);
//   engine::TextureId id = texture->idFor(renderer);   // in a node's draw()
//   texture->replaceImage(std::move(newPixels));       // labels re-rendering their text
//
// Textures are shared (std::shared_ptr): sprites, frames and the TextureCache each hold one.
// The renderer's copy is released with the texture, unless that renderer is gone already.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/Renderer.h"

namespace engine {

class Texture {
  public:
    static std::shared_ptr<Texture> create(Image image, std::string key = {});
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const std::string& key() const { return key_; }
    int width() const { return image_->width(); }
    int height() const { return image_->height(); }
    const Image& image() const { return *image_; }

    // New pixels; the renderer's copy is made again on the next draw (a renderer that shares the
    // old pixels keeps them until it releases their id).
    void replaceImage(Image image);
    uint32_t revision() const { return revision_; }

    // The id of this picture in `renderer`, uploading it when needed; NO_TEXTURE for an empty
    // picture.
    TextureId idFor(Renderer& renderer);

  private:
    Texture(Image image, std::string key)
        : key_(std::move(key)), image_(std::make_shared<const Image>(std::move(image))) {}
    struct Upload {
        Renderer* renderer = nullptr;
        std::weak_ptr<void> rendererAlive;  // expired once the renderer is gone
        TextureId id = NO_TEXTURE;
        uint32_t revision = 0;
    };

    std::string key_;
    // Never changed in place: new pixels are a new picture, so a renderer may share this one.
    std::shared_ptr<const Image> image_;
    uint32_t revision_ = 1;
    // One copy per renderer that drew the texture (a window and a screenshot renderer, say).
    std::vector<Upload> uploads_;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
