/*
 * Resolves names to bones, slots, animations and attachments. Bones and slots are scanned from the
 * front, so the first of equal names wins and the result is its vector index, or -1.
 */
#include "engine/skeleton/SkeletonData.h"

namespace engine {

int SkeletonData::findBone(const std::string& name) const {
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return -1;
}

int SkeletonData::findSlot(const std::string& name) const {
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == name) return static_cast<int>(i);
    return -1;
}

const SkeletonAnimationData* SkeletonData::findAnimation(const std::string& name) const {
    auto it = animations.find(name);
    return it == animations.end() ? nullptr : &it->second;
}

// The pointer refers into the map, so it must not outlive this SkeletonData.
const RegionAttachment* SkeletonData::findAttachment(int slot, const std::string& name) const {
    auto s = attachments.find(slot);
    if (s == attachments.end()) return nullptr;
    auto a = s->second.find(name);
    return a == s->second.end() ? nullptr : &a->second;
}

}  // namespace engine
