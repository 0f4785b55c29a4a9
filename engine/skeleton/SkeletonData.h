#pragma once
// SkeletonData: the shared, read-only description of a skeleton (bones, slots, the default
// skin's region attachments and the animations), as read from a ".json" file by SkeletonJson.
// Poses live in Skeleton; many Skeletons can share one SkeletonData.
//
// Units: y up, degrees counter-clockwise, seconds. Timeline values are offsets from the setup
// pose: rotate and translate add, scale multiplies.
#include <map>
#include <string>
#include <vector>

namespace engine {

struct SkeletonColor {
    float r = 1, g = 1, b = 1, a = 1;
};

struct BoneData {
    std::string name;
    int parent = -1;  // index into SkeletonData::bones, before this bone
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, length = 0;
};

struct SlotData {
    std::string name;
    int bone = 0;
    std::string attachment;  // shown in the setup pose; empty: none
    SkeletonColor color;
};

struct RegionAttachment {
    std::string name;
    std::string path;  // the atlas region's name (the attachment's name unless given)
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
};

enum class CurveType { LINEAR, STEPPED };

struct BoneKey {
    float time = 0;
    float x = 0;  // rotate: the angle; translate/scale: x
    float y = 0;
    CurveType curve = CurveType::LINEAR;  // how to go from this key to the next
};

struct BoneTimeline {
    enum class Kind { ROTATE, TRANSLATE, SCALE };
    Kind kind = Kind::ROTATE;
    int bone = 0;
    std::vector<BoneKey> keys;  // by time
};

struct AttachmentKey {
    float time = 0;
    std::string name;  // empty: hide the slot's attachment
};

struct AttachmentTimeline {
    int slot = 0;
    std::vector<AttachmentKey> keys;
};

struct ColorKey {
    float time = 0;
    SkeletonColor color;
    CurveType curve = CurveType::LINEAR;
};

struct ColorTimeline {
    int slot = 0;
    std::vector<ColorKey> keys;
};

struct SkeletonAnimationData {
    std::string name;
    float duration = 0;  // the largest key time
    std::vector<BoneTimeline> boneTimelines;
    std::vector<AttachmentTimeline> attachmentTimelines;
    std::vector<ColorTimeline> colorTimelines;
};

struct SkeletonData {
    float width = 0;
    float height = 0;
    std::vector<BoneData> bones;  // parents first
    std::vector<SlotData> slots;  // draw order
    // The default skin: slot index -> attachment name -> attachment.
    std::map<int, std::map<std::string, RegionAttachment>> attachments;
    std::map<std::string, SkeletonAnimationData> animations;

    int findBone(const std::string& name) const;
    int findSlot(const std::string& name) const;
    const SkeletonAnimationData* findAnimation(const std::string& name) const;
    const RegionAttachment* findAttachment(int slot, const std::string& name) const;
};

}  // namespace engine
