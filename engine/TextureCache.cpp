/*
 * Loads pictures on first request and shares them from one map. Lookups, inserts and removals pass
 * the name through where(), so different spellings of one path meet in one entry. Dropping an
 * entry gives up only the map's reference; a texture held elsewhere lives on.
 */
#include "engine/TextureCache.h"

#include <filesystem>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

namespace {

// Pictures are cached by where they are, so the same name under another resource root (a test's
// own folder, say) is another picture.
std::string where(const std::string& name) {
    const std::filesystem::path path = FileUtils::fullPath(name);
    // A name that resolves to no path is its own key, so in-memory pictures need no file.
    return path.empty() ? name : path.lexically_normal().generic_string();
}

}  // namespace

TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

TexturePtr TextureCache::addImage(const std::string& name) {
    auto it = textures_.find(where(name));
    if (it != textures_.end()) return it->second;
    std::string bytes;
    if (!FileUtils::isFileExist(name) || !FileUtils::readFile(name, bytes)) {
        // A failed load stores nothing, so the next request tries the file again.
        log("TextureCache: no image %s", name.c_str());
        return nullptr;
    }
    Image image;
    if (!Image::decodePng(bytes, image)) {
        log("TextureCache: cannot decode %s", name.c_str());
        return nullptr;
    }
    return addImage(name, std::move(image));
}

TexturePtr TextureCache::addImage(const std::string& key, Image image) {
    TexturePtr texture = Texture::create(std::move(image), key);
    textures_[where(key)] = texture;
    return texture;
}

TexturePtr TextureCache::getTextureForKey(const std::string& key) const {
    auto it = textures_.find(where(key));
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeTextureForKey(const std::string& key) {
    textures_.erase(where(key));
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the map's own reference; one more holder makes it 2 and the texture
        // stays.
        if (it->second.use_count() == 1)
            it = textures_.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

}  // namespace engine
