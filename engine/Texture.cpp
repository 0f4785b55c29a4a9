/*
 * Gives each renderer its own upload of the picture, made on demand and stamped with the revision
 * it came from. Replacing the picture only raises the revision, so the next idFor sees the
 * mismatch, releases the old id and shares the new pixels.
 */
#include "engine/Texture.h"

namespace engine {

std::shared_ptr<Texture> Texture::create(Image image, std::string key) {
    return std::shared_ptr<Texture>(new Texture(std::move(image), std::move(key)));
}

Texture::~Texture() {
    for (const Upload& upload : uploads_)
        if (!upload.rendererAlive.expired()) upload.renderer->releaseTexture(upload.id);
}

void Texture::replaceImage(Image image) {
    image_ = std::make_shared<const Image>(std::move(image));
    ++revision_;
}

TextureId Texture::idFor(Renderer& renderer) {
    Upload* found = nullptr;
    for (auto it = uploads_.begin(); it != uploads_.end();) {
        // Dead entries go before addresses are compared, since a new renderer could sit at an old
        // one's address. Erasing shifts only later elements, so `found` stays valid.
        if (it->rendererAlive.expired()) {
            it = uploads_.erase(it);  // that renderer is gone, and its textures with it
            continue;
        }
        if (it->renderer == &renderer) found = &*it;
        ++it;
    }
    if (found && found->revision == revision_) return found->id;
    if (found) {
        renderer.releaseTexture(found->id);
        found->id = NO_TEXTURE;
    }
    if (image_->empty()) return NO_TEXTURE;
    const TextureId id = renderer.shareTexture(image_);
    if (!found) {
        uploads_.push_back({&renderer, renderer.lifetime(), NO_TEXTURE, 0});
        found = &uploads_.back();
    }
    found->id = id;
    found->revision = revision_;
    return id;
}

}  // namespace engine
