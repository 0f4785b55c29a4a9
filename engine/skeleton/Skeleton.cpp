/*
 * Builds a pose in two stages: local bone values and slot contents first, world matrices second.
 * The setup pose and applyAnimation() write the local values, updateWorldTransform() derives the
 * matrices, and attachmentCorners() and bounds() read those matrices, so they show a change of
 * bones only after updateWorldTransform() has run. bones_ and slots_ run parallel to the lists in
 * the shared data, with the same index meaning the same bone or slot.
 */
#include "engine/skeleton/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr float DEGREES = 3.14159265358979323846f / 180.0f;

// The keys' index just before `time`: the last key whose time is <= time, or -1.
template <class Key>
int keyBefore(const std::vector<Key>& keys, float time) {
    // The binary search needs the keys sorted by time. For keys at 0, 0.5 and 1 and a time of 0.5
    // it stops at index 2, so the result is 1; of several keys with the same time the last one
    // counts.
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Key& k) { return t < k.time; });
    return static_cast<int>(it - keys.begin()) - 1;
}

// Progress from key i to key i+1 at `time`: 0 when stepped or at the last key.
template <class Key>
float progress(const std::vector<Key>& keys, int i, float time) {
    if (i + 1 >= static_cast<int>(keys.size()) || keys[i].curve == CurveType::STEPPED) return 0;
    const float span = keys[i + 1].time - keys[i].time;
    // Keys at 1 s and 2 s give 0.25 at 1.25 s. A span of zero counts as finished instead of being
    // divided by.
    return span <= 0 ? 1 : std::clamp((time - keys[i].time) / span, 0.0f, 1.0f);
}

float wrapDegrees(float degrees) {
    // fmod keeps the sign and leaves less than a full turn, so one correction is enough: 340
    // becomes -20, and -340 becomes 20.
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180) degrees -= 360;
    if (degrees < -180) degrees += 360;
    return degrees;
}

}  // namespace

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    bones_.resize(data_->bones.size());
    slots_.resize(data_->slots.size());
    // The matrices are computed from the local values, so the setup pose has to be in place first.
    setToSetupPose();
    updateWorldTransform();
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        const BoneData& setup = data_->bones[i];
        Bone& bone = bones_[i];
        bone.x = setup.x;
        bone.y = setup.y;
        bone.rotation = setup.rotation;
        bone.scaleX = setup.scaleX;
        bone.scaleY = setup.scaleY;
    }
}

void Skeleton::setSlotsToSetupPose() {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].color = data_->slots[i].color;
        setAttachment(static_cast<int>(i), data_->slots[i].attachment);
    }
}

void Skeleton::setAttachment(int slot, const std::string& name) {
    if (slot < 0 || slot >= static_cast<int>(slots_.size())) return;
    slots_[slot].attachment = name.empty() ? nullptr : data_->findAttachment(slot, name);
}

// Values are worked out from the setup pose and the keys, not from what the bone holds now.
// Applying a second animation therefore replaces the first one's value for a bone both of them
// key, rather than adding to it.
void Skeleton::applyAnimation(const SkeletonAnimationData& animation, float time) {
    for (const BoneTimeline& timeline : animation.boneTimelines) {
        const int i = keyBefore(timeline.keys, time);
        if (i < 0) continue;
        const BoneKey& from = timeline.keys[i];
        const float t = progress(timeline.keys, i, time);
        // progress() gives 0 at the last key, so the key after it is read only when there is one.
        const BoneKey& to = t > 0 ? timeline.keys[i + 1] : from;
        const BoneData& setup = data_->bones[timeline.bone];
        Bone& bone = bones_[timeline.bone];
        switch (timeline.kind) {
            case BoneTimeline::Kind::ROTATE:
                // The short way round between the two angles.
                bone.rotation = setup.rotation + from.x + wrapDegrees(to.x - from.x) * t;
                break;
            case BoneTimeline::Kind::TRANSLATE:
                bone.x = setup.x + from.x + (to.x - from.x) * t;
                bone.y = setup.y + from.y + (to.y - from.y) * t;
                break;
            case BoneTimeline::Kind::SCALE:
                // Scale keys are factors on the setup scale, so a key of 1 leaves it alone;
                // rotation and translation keys are offsets, where 0 does that.
                bone.scaleX = setup.scaleX * (from.x + (to.x - from.x) * t);
                bone.scaleY = setup.scaleY * (from.y + (to.y - from.y) * t);
                break;
        }
    }
    for (const AttachmentTimeline& timeline : animation.attachmentTimelines) {
        const int i = keyBefore(timeline.keys, time);
        // Attachments can't be blended: the name of the last key reached stays in force until the
        // next key.
        if (i >= 0) setAttachment(timeline.slot, timeline.keys[i].name);
    }
    for (const ColorTimeline& timeline : animation.colorTimelines) {
        const int i = keyBefore(timeline.keys, time);
        if (i < 0) continue;
        const float t = progress(timeline.keys, i, time);
        const SkeletonColor& from = timeline.keys[i].color;
        const SkeletonColor& to = t > 0 ? timeline.keys[i + 1].color : from;
        SkeletonColor& c = slots_[timeline.slot].color;
        // Colour keys replace the slot's setup colour outright, unlike the bone keys, which build
        // on the setup values.
        c.r = from.r + (to.r - from.r) * t;
        c.g = from.g + (to.g - from.g) * t;
        c.b = from.b + (to.b - from.b) * t;
        c.a = from.a + (to.a - from.a) * t;
    }
}

// One pass is enough only because a parent stands before its children in the data: its matrix must
// already be this pose's when a child reads it.
void Skeleton::updateWorldTransform() {
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        Bone& bone = bones_[i];
        const float cosR = std::cos(bone.rotation * DEGREES);
        const float sinR = std::sin(bone.rotation * DEGREES);
        // Rotation times scale, with the bone's x axis in la and lc. At 90 degrees and a scaleX of
        // 2 they are about 0 and 2: the axis points up and is twice as long.
        const float la = cosR * bone.scaleX, lb = -sinR * bone.scaleY;
        const float lc = sinR * bone.scaleX, ld = cosR * bone.scaleY;
        const int parent = data_->bones[i].parent;
        if (parent < 0) {
            bone.a = la;
            bone.b = lb;
            bone.c = lc;
            bone.d = ld;
            bone.worldX = bone.x;
            bone.worldY = bone.y;
            continue;
        }
        const Bone& p = bones_[parent];
        bone.a = p.a * la + p.b * lc;
        bone.b = p.a * lb + p.b * ld;
        bone.c = p.c * la + p.d * lc;
        bone.d = p.c * lb + p.d * ld;
        // The bone's own position goes through the parent's whole matrix, so a turned or scaled
        // parent also moves where its children sit.
        bone.worldX = p.a * bone.x + p.b * bone.y + p.worldX;
        bone.worldY = p.c * bone.x + p.d * bone.y + p.worldY;
    }
}

bool Skeleton::attachmentCorners(int slot, const AtlasRegion* region, float corners[8]) const {
    if (slot < 0 || slot >= static_cast<int>(slots_.size())) return false;
    const RegionAttachment* a = slots_[slot].attachment;
    if (!a) return false;
    // The rectangle in the attachment's own space, centred, trimmed to the region's packed part.
    float left = -a->width / 2, bottom = -a->height / 2;
    float right = a->width / 2, top = a->height / 2;
    if (region && region->originalWidth > 0 && region->originalHeight > 0) {
        // Units of the attachment per pixel of the untrimmed picture. For a width of 100, an
        // original width of 50, an offset of 5 and a packed width of 30, sx is 2, left is -50 + 10
        // = -40 and right is -40 + 60 = 20.
        const float sx = a->width / static_cast<float>(region->originalWidth);
        const float sy = a->height / static_cast<float>(region->originalHeight);
        left += static_cast<float>(region->offsetX) * sx;
        bottom += static_cast<float>(region->offsetY) * sy;
        right = left + static_cast<float>(region->width) * sx;
        top = bottom + static_cast<float>(region->height) * sy;
    }
    const float cosR = std::cos(a->rotation * DEGREES), sinR = std::sin(a->rotation * DEGREES);
    const float local[8] = {left, bottom, right, bottom, right, top, left, top};
    const Bone& bone = bones_[data_->slots[slot].bone];
    for (int k = 0; k < 4; ++k) {
        // The order matters: the attachment's own scale, then its rotation, then its offset, and
        // last the bone's world matrix.
        const float px = local[2 * k] * a->scaleX, py = local[2 * k + 1] * a->scaleY;
        const float ax = px * cosR - py * sinR + a->x;
        const float ay = px * sinR + py * cosR + a->y;
        corners[2 * k] = bone.a * ax + bone.b * ay + bone.worldX;
        corners[2 * k + 1] = bone.c * ax + bone.d * ay + bone.worldY;
    }
    return true;
}

SkeletonBounds Skeleton::bounds() const {
    // Starting from the opposite extremes makes the first corner set all four limits.
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    bool any = false;
    for (std::size_t s = 0; s < slots_.size(); ++s) {
        float c[8];
        // Without a region the untrimmed rectangle is measured, so the box doesn't depend on how
        // the atlas was packed.
        if (!attachmentCorners(static_cast<int>(s), nullptr, c)) continue;
        any = true;
        for (int k = 0; k < 4; ++k) {
            minX = std::min(minX, c[2 * k]);
            maxX = std::max(maxX, c[2 * k]);
            minY = std::min(minY, c[2 * k + 1]);
            maxY = std::max(maxY, c[2 * k + 1]);
        }
    }
    // With nothing shown the limits still hold their extreme start values, so an empty box is
    // returned instead.
    if (!any) return {};
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine
