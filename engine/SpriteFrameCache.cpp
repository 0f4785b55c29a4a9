/*
 * Loads texture pack descriptions and hands out their frames by name. A load goes from the
 * description's text through the parser to the page texture, and touches the two maps only once
 * all three steps have succeeded. One map answers lookups by name; the other remembers what each
 * pack brought, so a pack can be taken out without disturbing names that a later pack or a direct
 * add has taken over. Both hold references to the same frame objects.
 */
#include "engine/SpriteFrameCache.h"

#include <filesystem>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"
#include "engine/TexturePack.h"

namespace engine {

namespace {

// Packs are told apart by the file their description resolves to.
std::string where(const std::string& plist) {
    return FileUtils::fullPath(plist).lexically_normal().generic_string();
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::shared() {
    static SpriteFrameCache cache;
    return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    if (packs_.count(where(plist))) return true;
    std::string text;
    if (!FileUtils::readFile(plist, text)) {
        log("SpriteFrameCache: cannot read %s", plist.c_str());
        return false;
    }
    TexturePack pack;
    std::string error;
    if (!TexturePack::parse(text, pack, error)) {
        log("SpriteFrameCache: %s is not a frame description: %s", plist.c_str(), error.c_str());
        return false;
    }
    // The page sits beside the description; without a name it shares the description's name.
    std::filesystem::path page = std::filesystem::path(plist).parent_path();
    page /= pack.textureFileName.empty() ? std::filesystem::path(plist).stem().string() + ".png"
                                         : pack.textureFileName;
    TexturePtr texture = TextureCache::shared().addImage(page.generic_string());
    if (!texture) {
        log("SpriteFrameCache: %s has no picture %s", plist.c_str(), page.generic_string().c_str());
        return false;
    }
    // Creating this entry is what marks the pack as loaded, even if every frame below is skipped.
    auto& owned = packs_[where(plist)];
    for (const PackFrame& f : pack.frames) {
        // A turned frame lies on its side in the page: a turned picture 30 wide and 80 high needs
        // 80 across and 30 down.
        const float pageW = f.rotated ? f.height : f.width, pageH = f.rotated ? f.width : f.height;
        if (f.x + pageW > texture->width() || f.y + pageH > texture->height()) {
            log("SpriteFrameCache: frame %s lies outside %s, skipped", f.name.c_str(),
                page.generic_string().c_str());
            continue;
        }
        SpriteFrame* frame =
            SpriteFrame::create(texture, Rect(f.x, f.y, f.width, f.height), f.rotated,
                                Vec2(f.offsetX, f.offsetY), Size(f.sourceWidth, f.sourceHeight));
        frames_[f.name] = frame;
        owned[f.name] = frame;
    }
    return true;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto pack = packs_.find(where(plist));
    if (pack == packs_.end()) return;
    for (const auto& [name, frame] : pack->second) {
        // The name may stand for another pack's frame by now. Comparing the frame objects, not
        // just the names, leaves that one in place.
        auto it = frames_.find(name);
        if (it != frames_.end() && it->second == frame) frames_.erase(it);
    }
    packs_.erase(pack);
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return packs_.count(where(plist)) > 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) frames_[name] = frame;
}

// Only the lookup by name goes; the pack that brought the frame still counts as loaded and keeps
// its own reference.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    packs_.clear();
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    // The plain pointer carries no reference, so a caller that needs the frame beyond its removal
    // from the cache must hold one.
    return it == frames_.end() ? nullptr : it->second.get();
}

}  // namespace engine
