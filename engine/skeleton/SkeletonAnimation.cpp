/*
 * Joins a skeleton's pose and its animation tracks to a scene node and draws the result. Two
 * caches share the parsed skeleton data and the atlases between nodes, while pose and tracks
 * belong to each node. On every update of a running node the tracks move on and the skeleton is
 * posed from them; draw() then turns each slot that shows something into one textured quad.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include <filesystem>
#include <map>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/TextureCache.h"
#include "engine/skeleton/SkeletonJson.h"

namespace engine {

namespace {

// Files are told apart by where they resolve, so another resource root means other files.
std::string where(const std::string& name) {
    return FileUtils::fullPath(name).lexically_normal().generic_string();
}

std::shared_ptr<const SkeletonData> loadData(const std::string& jsonFile, float scale) {
    // The scale is part of the key because the reader works it into the data: one file at 0.2 and
    // at 1.0 makes two entries. The map shares ownership, so data stays loaded after the last node
    // using it is gone.
    static std::map<std::pair<std::string, float>, std::shared_ptr<const SkeletonData>> loaded;
    const auto key = std::make_pair(where(jsonFile), scale);
    if (auto it = loaded.find(key); it != loaded.end()) return it->second;
    std::string text;
    if (!FileUtils::readFile(jsonFile, text)) {
        log("SkeletonAnimation: cannot read %s", jsonFile.c_str());
        return nullptr;
    }
    auto data = std::make_shared<SkeletonData>();
    std::string error;
    if (!SkeletonJson::read(text, scale, *data, error)) {
        log("SkeletonAnimation: %s: %s", jsonFile.c_str(), error.c_str());
        return nullptr;
    }
    // Only a successful read is stored, so a file that failed is tried again on the next call.
    loaded[key] = data;
    return data;
}

}  // namespace

std::shared_ptr<const SkeletonAnimation::Atlas> SkeletonAnimation::loadAtlas(
    const std::string& atlasFile) {
    static std::map<std::string, std::shared_ptr<const Atlas>> loaded;
    const std::string key = where(atlasFile);
    if (auto it = loaded.find(key); it != loaded.end()) return it->second;
    std::string text;
    if (!FileUtils::readFile(atlasFile, text)) {
        log("SkeletonAnimation: cannot read %s", atlasFile.c_str());
        return nullptr;
    }
    auto atlas = std::make_shared<Atlas>();
    std::string error;
    if (!SkeletonAtlas::parse(text, atlas->atlas, error)) {
        log("SkeletonAnimation: %s: %s", atlasFile.c_str(), error.c_str());
        return nullptr;
    }
    const std::filesystem::path folder = std::filesystem::path(atlasFile).parent_path();
    for (const AtlasPage& page : atlas->atlas.pages) {
        TexturePtr texture = TextureCache::shared().addImage((folder / page.name).generic_string());
        if (!texture)
            log("SkeletonAnimation: %s has no page %s", atlasFile.c_str(), page.name.c_str());
        // A page that failed to load is stored as nullptr too, because regions refer to pages by
        // index and a gap would shift the later ones.
        atlas->pages.push_back(std::move(texture));
    }
    loaded[key] = atlas;
    return atlas;
}

SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& jsonFile,
                                                         const std::string& atlasFile,
                                                         float scale) {
    std::shared_ptr<const SkeletonData> data = loadData(jsonFile, scale);
    std::shared_ptr<const Atlas> atlas = loadAtlas(atlasFile);
    // Both files are tried before this test, so one call logs the trouble with each of them.
    if (!data || !atlas) return nullptr;
    auto* node = new SkeletonAnimation(std::move(data), std::move(atlas));
    node->autorelease();
    return node;
}

SkeletonAnimation::SkeletonAnimation(std::shared_ptr<const SkeletonData> data,
                                     std::shared_ptr<const Atlas> atlas)
    : data_(std::move(data)), atlas_(std::move(atlas)), skeleton_(data_), state_(data_) {
    scheduleUpdate();
}

void SkeletonAnimation::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void SkeletonAnimation::pose() {
    // apply() starts again from the setup pose, so whatever was set on the skeleton before is
    // overwritten here.
    state_.apply(skeleton_);
}

bool SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop) {
    if (!state_.setAnimation(track, name, loop)) return false;
    // Posing at once lets the bounding box and the next draw show the new animation without
    // waiting for an update.
    pose();
    return true;
}

bool SkeletonAnimation::addAnimation(int track, const std::string& name, bool loop, float delay) {
    if (!state_.addAnimation(track, name, loop, delay)) return false;
    pose();
    return true;
}

void SkeletonAnimation::clearTracks() {
    // The pose on show is left alone; the next update of a running node finds no active track and
    // falls back to the setup pose.
    state_.clearTracks();
}

void SkeletonAnimation::clearTrack(int track) {
    state_.clearTrack(track);
}

void SkeletonAnimation::setToSetupPose() {
    // Holds only until the next pose(): tracks that are still active then put their animation
    // back.
    skeleton_.setToSetupPose();
    skeleton_.updateWorldTransform();
}

void SkeletonAnimation::update(float dt) {
    if (!isRunning() || isPaused()) return;
    // With a time scale of 0 the state ignores the step, and the pose below comes out at the same
    // time as before.
    state_.update(dt * timeScale_);
    pose();
}

Rect SkeletonAnimation::getSkeletonBounds() const {
    const SkeletonBounds b = skeleton_.bounds();
    return Rect(b.x, b.y, b.width, b.height);
}

Rect SkeletonAnimation::getBoundingBox() const {
    const Rect local = getSkeletonBounds();
    // With no attachment shown, the result is a box of no size at the node's position.
    if (local.size.width <= 0 && local.size.height <= 0) return Rect(getPosition(), Size());
    return getNodeToParentTransform().applyToRect(local);
}

void SkeletonAnimation::draw(Renderer& renderer, const Transform& transform) {
    const Color3B& tint = getDisplayedColor();
    const float opacity = getDisplayedOpacity() / 255.0f;
    const auto& slots = skeleton_.slots();
    // Slots are drawn in the order of the data, so a later slot covers an earlier one.
    for (std::size_t s = 0; s < slots.size(); ++s) {
        const RegionAttachment* attachment = slots[s].attachment;
        if (!attachment) continue;
        // The picture is looked up by the attachment's path; a slot whose region or page texture
        // is missing is skipped and the others are still drawn.
        const AtlasRegion* region = atlas_->atlas.findRegion(attachment->path);
        if (!region || region->page >= static_cast<int>(atlas_->pages.size())) continue;
        const TexturePtr& page = atlas_->pages[region->page];
        if (!page) continue;
        float c[8];
        if (!skeleton_.attachmentCorners(static_cast<int>(s), region, c)) continue;
        TexturedQuad quad;
        quad.texture = page->idFor(renderer);
        if (quad.texture == NO_TEXTURE) continue;
        quad.sourceRotated = region->rotated;
        // A region of 30 by 50 that was packed rotated takes up 50 by 30 on the page, so the sides
        // change places.
        quad.source = region->rotated ? Rect(region->x, region->y, region->height, region->width)
                                      : Rect(region->x, region->y, region->width, region->height);
        // The unit square mapped onto the attachment's corners.
        quad.destination = Rect(0, 0, 1, 1);
        // The bottom edge, the left edge and the lower-left corner. Corners at (10,10), (30,10),
        // (30,50) and (10,50) give 20, 0, 0, 40, 10, 10. The upper-right corner needs no entry,
        // since bone transforms keep opposite sides parallel.
        const Transform corners{c[2] - c[0], c[3] - c[1], c[6] - c[0], c[7] - c[1], c[0], c[1]};
        quad.transform = transform * corners;
        const SkeletonColor& color = slots[s].color;
        // Slot colours are fractions and the node's tint is in bytes, so 0.5 of a tint of 200
        // gives 100; alpha is a product of two fractions and is brought to bytes by the 255.
        quad.color = Color4B(
            static_cast<uint8_t>(color.r * tint.r), static_cast<uint8_t>(color.g * tint.g),
            static_cast<uint8_t>(color.b * tint.b), static_cast<uint8_t>(color.a * opacity * 255));
        renderer.drawTexturedQuad(quad);
    }
}

}  // namespace engine
