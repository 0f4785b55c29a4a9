#pragma once
// Skeleton: one pose of a SkeletonData — each bone's local values and world transform, each
// slot's current attachment and colour.
//
//   engine::Skeleton skeleton(data);            // starts in the setup pose
//   skeleton.applyAnimation(*data->findAnimation("Idle"), 0.25f);
//   skeleton.updateWorldTransform();
//   float corners[8];
//   skeleton.attachmentCorners(slot, region, corners);   // where a slot's picture goes
//   engine::SkeletonBounds box = skeleton.bounds();      // for hit tests
//
// Skeleton space: the root bone's parent space, y up, in the units of the data (already scaled
// by the reader).
#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/SkeletonAtlas.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

struct SkeletonBounds {
    float x = 0, y = 0, width = 0, height = 0;  // lower-left corner and size
    bool empty() const { return width <= 0 && height <= 0; }
};

class Skeleton {
  public:
    struct Bone {
        float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;  // local
        float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;  // world: x' = a*x + b*y + wx
    };
    struct Slot {
        const RegionAttachment* attachment = nullptr;
        SkeletonColor color;
    };

    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }
    const std::vector<Bone>& bones() const { return bones_; }
    const std::vector<Slot>& slots() const { return slots_; }

    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    // Shows an attachment of the slot by name (empty: none). Unknown names hide the slot.
    void setAttachment(int slot, const std::string& name);

    // Poses the skeleton as the animation at `time` (seconds into it, already wrapped or
    // clamped by the caller). Only what the animation keys changes; before a timeline's first
    // key its bone or slot keeps what it had.
    void applyAnimation(const SkeletonAnimationData& animation, float time);

    void updateWorldTransform();

    // The four corners (lower-left, lower-right, upper-right, upper-left; x,y pairs) of the
    // slot's attachment in skeleton space. With an atlas region the corners cover only the
    // region's trimmed part. False when the slot shows nothing.
    bool attachmentCorners(int slot, const AtlasRegion* region, float corners[8]) const;
    // The box around every shown attachment (after updateWorldTransform).
    SkeletonBounds bounds() const;

  private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
};

}  // namespace engine
