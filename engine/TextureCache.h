#pragma once
// TextureCache: the pictures loaded from the resource root, each read once and shared.
//
//   auto& cache = engine::TextureCache::shared();
//   engine::TexturePtr t = cache.addImage("tpack/HalmaNuvi-0.png");  // nullptr + log if missing
//   cache.getTextureForKey("tpack/HalmaNuvi-0.png");                // nullptr if not loaded
//   cache.removeUnusedTextures();     // drops pictures nobody but the cache holds
//
// Keys are resource names as the game writes them; the cache tells pictures apart by the file
// they resolve to (FileUtils), so the same name under another resource root is another picture.
#include <map>
#include <string>

#include "engine/Texture.h"

namespace engine {

class TextureCache {
  public:
    static TextureCache& shared();

    // The cached texture of that resource, loading it on first use.
    TexturePtr addImage(const std::string& name);
    // Puts an in-memory picture under a key (replacing what was there).
    TexturePtr addImage(const std::string& key, Image image);
    TexturePtr getTextureForKey(const std::string& key) const;
    void removeTextureForKey(const std::string& key);
    void removeUnusedTextures();
    void removeAllTextures();
    std::size_t size() const { return textures_.size(); }

  private:
    std::map<std::string, TexturePtr> textures_;
};

}  // namespace engine
