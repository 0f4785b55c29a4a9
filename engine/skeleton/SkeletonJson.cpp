/*
 * Turns skeleton JSON text into a SkeletonData. SkeletonJson::read parses the text and fills a
 * local SkeletonData in the order bones, slots, skin attachments, animations, because later
 * sections name items of earlier ones and findBone and findSlot turn those names into indices.
 * Small helpers read optional values with a fallback, so an absent or wrongly typed number or
 * string counts as not given. An unknown parent, slot bone or default skin slot fails the whole
 * read, while an animation's unknown bones and slots are logged and skipped.
 */
#include "engine/skeleton/SkeletonJson.h"

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// A value of the wrong type counts as absent: "x": "12" is a string, so it gives the fallback and
// not 12.
float number(const Json& object, const char* key, float fallback) {
    if (!object.is_object()) return fallback;
    auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return fallback;
    return it->get<float>();
}

std::string text(const Json& object, const char* key, const std::string& fallback = {}) {
    if (!object.is_object()) return fallback;
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return fallback;
    return it->get<std::string>();
}

// The result points into the parsed document, so it is valid only while the root held by read()
// lives.
const Json* member(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// "rrggbbaa" (alpha optional) -> 0..1 channels; a malformed string keeps white.
SkeletonColor color(const std::string& hex) {
    SkeletonColor c;
    if (hex.size() != 6 && hex.size() != 8) return c;
    // strtol stops quietly at a bad digit and would give a wrong channel, so the digits are
    // checked before any conversion.
    if (hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return c;
    // Two hex digits from position i become 0..1. "ff8000" gives r = 255/255 = 1, g = 128/255,
    // about 0.502, b = 0, and alpha 1 because there are only six digits.
    auto channel = [&](std::size_t i) {
        return static_cast<float>(std::strtol(hex.substr(i, 2).c_str(), nullptr, 16)) / 255.0f;
    };
    c.r = channel(0);
    c.g = channel(2);
    c.b = channel(4);
    c.a = hex.size() == 8 ? channel(6) : 1.0f;
    return c;
}

CurveType curve(const Json& key) {
    // Only the string "stepped" changes the result. A curve given as an array of numbers is not a
    // string, so it reads as empty text and the key becomes linear.
    return text(key, "curve") == "stepped" ? CurveType::STEPPED : CurveType::LINEAR;
}

void readAttachment(SkeletonData& data, int slot, const std::string& name, const Json& json,
                    float scale) {
    const std::string type = text(json, "type", "region");
    if (type != "region") {
        log("SkeletonJson: attachment %s of type %s skipped", name.c_str(), type.c_str());
        return;
    }
    RegionAttachment a;
    a.name = text(json, "name", name);
    // The names fall back in a chain: the path defaults to the attachment's own name, which
    // defaults to the key used in the skin.
    a.path = text(json, "path", a.name);
    a.x = number(json, "x", 0) * scale;
    a.y = number(json, "y", 0) * scale;
    a.rotation = number(json, "rotation", 0);
    a.scaleX = number(json, "scaleX", 1);
    a.scaleY = number(json, "scaleY", 1);
    // The default size is scaled like a given one: with scale 0.5 a missing width becomes 16. The
    // scale factors and the rotation above are no lengths and stay as read.
    a.width = number(json, "width", 32) * scale;
    a.height = number(json, "height", 32) * scale;
    // Stored under the skin's key even when "name" differs, since that key is what findAttachment
    // searches by.
    data.attachments[slot][name] = a;
}

// slot name -> attachment name -> attachment
bool readSkin(SkeletonData& data, const Json& skin, float scale, std::string& error) {
    if (!skin.is_object()) return true;
    for (auto& [slotName, entries] : skin.items()) {
        const int slot = data.findSlot(slotName);
        // Slots must already be in data when this runs, or every name would fail here.
        if (slot < 0) {
            error = "skin names unknown slot " + slotName;
            return false;
        }
        if (!entries.is_object()) continue;
        for (auto& [name, attachment] : entries.items())
            readAttachment(data, slot, name, attachment, scale);
    }
    return true;
}

void sortKeys(auto& keys) {
    // Later users can rely on rising times whatever the order in the file. The stable sort keeps
    // keys with equal times in file order.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
}

void readAnimation(SkeletonData& data, const std::string& name, const Json& json, float scale) {
    SkeletonAnimationData animation;
    animation.name = name;
    float duration = 0;
    if (const Json* bones = member(json, "bones"); bones && bones->is_object()) {
        for (auto& [boneName, timelines] : bones->items()) {
            const int bone = data.findBone(boneName);
            if (bone < 0 || !timelines.is_object()) {
                log("SkeletonJson: animation %s names unknown bone %s", name.c_str(),
                    boneName.c_str());
                continue;
            }
            for (auto& [kindName, keys] : timelines.items()) {
                BoneTimeline timeline;
                timeline.bone = bone;
                // Preset for translate: a missing coordinate is offset 0 and values are lengths,
                // so x = 10 with scale 0.5 is stored as 5. Scale keys change both presets, because
                // a missing factor must mean 1 (no change) and factors are not lengths.
                float fallback = 0, factor = scale;
                if (kindName == "rotate") {
                    timeline.kind = BoneTimeline::Kind::ROTATE;
                    factor = 1;
                } else if (kindName == "translate") {
                    timeline.kind = BoneTimeline::Kind::TRANSLATE;
                } else if (kindName == "scale") {
                    timeline.kind = BoneTimeline::Kind::SCALE;
                    fallback = 1;
                    factor = 1;
                } else {
                    // Other timeline kinds are passed over without a log line, and the bone's
                    // remaining timelines are still read.
                    continue;
                }
                if (!keys.is_array()) continue;
                for (const Json& key : keys) {
                    BoneKey k;
                    k.time = number(key, "time", 0);
                    if (timeline.kind == BoneTimeline::Kind::ROTATE) {
                        // The angle may be stored under "value" or "angle". "value" wins when both
                        // are numbers, and with neither the key is 0, the setup pose. y stays
                        // unused for rotation.
                        k.x = number(key, "value", number(key, "angle", 0));
                    } else {
                        k.x = number(key, "x", fallback) * factor;
                        k.y = number(key, "y", fallback) * factor;
                    }
                    k.curve = curve(key);
                    // One running maximum is shared by the bone, attachment and colour timelines,
                    // so the animation lasts until the latest key of any of them. Keys at 0.5 for
                    // a bone and 1.2 for a slot give 1.2.
                    duration = std::max(duration, k.time);
                    timeline.keys.push_back(k);
                }
                sortKeys(timeline.keys);
                // A timeline in boneTimelines therefore has at least one key.
                if (!timeline.keys.empty()) animation.boneTimelines.push_back(std::move(timeline));
            }
        }
    }
    if (const Json* slots = member(json, "slots"); slots && slots->is_object()) {
        for (auto& [slotName, timelines] : slots->items()) {
            const int slot = data.findSlot(slotName);
            if (slot < 0) {
                log("SkeletonJson: animation %s names unknown slot %s", name.c_str(),
                    slotName.c_str());
                continue;
            }
            if (const Json* keys = member(timelines, "attachment"); keys && keys->is_array()) {
                AttachmentTimeline timeline{slot, {}};
                for (const Json& key : *keys) {
                    // A "name" that is null or absent reads as empty text, which is the key that
                    // hides the slot's attachment.
                    AttachmentKey k{number(key, "time", 0), text(key, "name")};
                    duration = std::max(duration, k.time);
                    timeline.keys.push_back(k);
                }
                sortKeys(timeline.keys);
                animation.attachmentTimelines.push_back(std::move(timeline));
            }
            const Json* keys = member(timelines, "rgba");
            // "color" is looked at only when there is no "rgba" member at all.
            if (!keys) keys = member(timelines, "color");
            if (keys && keys->is_array()) {
                ColorTimeline timeline{slot, {}};
                for (const Json& key : *keys) {
                    // A key without a colour is opaque white, as is one whose string is malformed.
                    ColorKey k{number(key, "time", 0), color(text(key, "color", "ffffffff")),
                               curve(key)};
                    duration = std::max(duration, k.time);
                    timeline.keys.push_back(k);
                }
                sortKeys(timeline.keys);
                animation.colorTimelines.push_back(std::move(timeline));
            }
        }
    }
    // Stays 0 when the animation has no keys.
    animation.duration = duration;
    data.animations[name] = std::move(animation);
}

}  // namespace

bool SkeletonJson::read(const std::string& json, float scale, SkeletonData& out,
                        std::string& error) {
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // which is tested next, so syntax errors are reported through the return value.
    const Json root = Json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = "not a JSON object";
        return false;
    }
    // Everything is built in this local, so a failed read leaves the caller's `out` as it was.
    SkeletonData data;
    if (const Json* skeleton = member(root, "skeleton")) {
        data.width = number(*skeleton, "width", 0) * scale;
        data.height = number(*skeleton, "height", 0) * scale;
    }
    const Json* bones = member(root, "bones");
    if (!bones || !bones->is_array() || bones->empty()) {
        error = "no bones";
        return false;
    }
    for (const Json& b : *bones) {
        BoneData bone;
        bone.name = text(b, "name");
        if (bone.name.empty()) {
            error = "a bone has no name";
            return false;
        }
        const std::string parent = text(b, "parent");
        if (!parent.empty()) {
            // Only bones already added can be found, so a parent must stand earlier in the file
            // and a bone cannot name itself. This is what keeps the parents-first order of
            // SkeletonData::bones. A bone without a parent keeps -1 and is a root.
            bone.parent = data.findBone(parent);
            if (bone.parent < 0) {
                error = "bone " + bone.name + " has unknown parent " + parent;
                return false;
            }
        }
        bone.x = number(b, "x", 0) * scale;
        bone.y = number(b, "y", 0) * scale;
        bone.rotation = number(b, "rotation", 0);
        bone.scaleX = number(b, "scaleX", 1);
        bone.scaleY = number(b, "scaleY", 1);
        bone.length = number(b, "length", 0) * scale;
        data.bones.push_back(bone);
    }
    if (const Json* slots = member(root, "slots"); slots && slots->is_array()) {
        for (const Json& s : *slots) {
            SlotData slot;
            slot.name = text(s, "name");
            // A missing "bone" is looked up as empty text. Nameless bones were refused above, so
            // this gives -1 and fails like an unknown name.
            slot.bone = data.findBone(text(s, "bone"));
            if (slot.bone < 0) {
                error = "slot " + slot.name + " has unknown bone";
                return false;
            }
            slot.attachment = text(s, "attachment");
            slot.color = color(text(s, "color", "ffffffff"));
            // File order is kept, since the position in this vector is both the draw order and the
            // index that attachments and timelines use.
            data.slots.push_back(slot);
        }
    }
    if (const Json* skins = member(root, "skins")) {
        // Two layouts are accepted: an array of skins with "name" and "attachments" members, or an
        // object whose "default" member holds the slots directly. Skins with other names are
        // ignored, so a slot unknown to them does no harm.
        if (skins->is_array()) {
            for (const Json& skin : *skins) {
                if (text(skin, "name") != "default") continue;
                if (const Json* attachments = member(skin, "attachments"))
                    if (!readSkin(data, *attachments, scale, error)) return false;
            }
        } else if (const Json* skin = member(*skins, "default")) {
            if (!readSkin(data, *skin, scale, error)) return false;
        }
    }
    if (const Json* animations = member(root, "animations");
        animations && animations->is_object()) {
        // Runs last because timelines refer to bones and slots by index.
        for (auto& [name, animation] : animations->items())
            readAnimation(data, name, animation, scale);
    }
    out = std::move(data);
    return true;
}

}  // namespace engine
