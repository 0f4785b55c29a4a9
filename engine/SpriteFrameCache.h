#pragma once
// SpriteFrameCache: every frame of the loaded texture packs, by frame name.
//
//   auto& frames = engine::SpriteFrameCache::shared();
//   frames.addSpriteFramesWithFile("tpack/HalmaNuvi-0.plist");   // page: textureFileName beside it
//   engine::SpriteFrame* f = frames.getSpriteFrameByName("ButtonClose1.png");  // nullptr if absent
//   frames.removeSpriteFramesFromFile("tpack/SceneSplash.plist"); // only that pack's frames
//
// File names are resource names (FileUtils). A pack whose description or picture cannot be read
// leaves the cache as it was, with a log line. Loading a pack that is loaded already does
// nothing. When two packs have a frame of the same name the later one wins, and removing the
// earlier pack leaves it.
#include <map>
#include <set>
#include <string>

#include "engine/RefPtr.h"
#include "engine/SpriteFrame.h"

namespace engine {

class SpriteFrameCache {
  public:
    static SpriteFrameCache& shared();

    // Answers whether the pack is loaded afterwards.
    bool addSpriteFramesWithFile(const std::string& plist);
    void removeSpriteFramesFromFile(const std::string& plist);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    std::size_t size() const { return frames_.size(); }

  private:
    std::map<std::string, RefPtr<SpriteFrame>> frames_;
    // The frames each pack put in, for removing exactly those.
    std::map<std::string, std::map<std::string, RefPtr<SpriteFrame>>> packs_;
};

}  // namespace engine
