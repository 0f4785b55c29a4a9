#pragma once
// Texture: a picture the renderer can draw from. The CPU Image stays with the texture (the
// headless renderer samples it directly); a GPU backend attaches its own handle the first time
// it draws the texture and re-uploads when the revision changes.
//
//   auto texture = engine::Texture::create(std::move(image), "tpack/HalmaNuvi-0.png");
//   texture->width(); texture->image().pixelAt(x, y);
//   texture->setBackendData(std::make_unique<MyGpuTexture>(...));   // backend only
//   texture->replaceImage(std::move(newPixels));                    // labels re-rendering
//
// Textures are shared (std::shared_ptr): sprites, frames and the TextureCache each hold one.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Image.h"

namespace engine {

// Whatever a renderer backend keeps for a texture (a GPU texture, say); freed with the texture.
class TextureBackendData {
  public:
    virtual ~TextureBackendData() = default;
};

class Texture {
  public:
    static std::shared_ptr<Texture> create(Image image, std::string key = {});

    const std::string& key() const { return key_; }
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    const Image& image() const { return image_; }

    // New pixels; the revision grows so that backends upload again.
    void replaceImage(Image image);
    uint32_t revision() const { return revision_; }

    TextureBackendData* backendData() const { return backend_.get(); }
    void setBackendData(std::unique_ptr<TextureBackendData> data) { backend_ = std::move(data); }

  private:
    Texture(Image image, std::string key) : key_(std::move(key)), image_(std::move(image)) {}

    std::string key_;
    Image image_;
    uint32_t revision_ = 1;
    std::unique_ptr<TextureBackendData> backend_;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
