#include "engine/Texture.h"

namespace engine {

std::shared_ptr<Texture> Texture::create(Image image, std::string key) {
    return std::shared_ptr<Texture>(new Texture(std::move(image), std::move(key)));
}

void Texture::replaceImage(Image image) {
    image_ = std::move(image);
    ++revision_;
}

}  // namespace engine
