/*
 * Turns the text of a property list into checked frame rectangles. parse reads the tree, takes the
 * page size from the metadata, then has readFrame fill each frame and keeps those that have an
 * area and fit the page. The result grows in a local pack and is moved to the caller only at the
 * end, so a failed parse leaves `out` as it was.
 */
#include "engine/TexturePack.h"

#include "engine/Log.h"
#include "engine/PropertyList.h"

namespace engine {

namespace {

// A missing or non-string value gives an empty list, so the size checks in the callers treat an
// absent key and a malformed one alike.
std::vector<double> numbersOf(const PlistValue* value) {
    if (!value || value->type != PlistValue::Type::STRING) return {};
    return PropertyList::numbersIn(value->text);
}

bool readFrame(const std::string& name, const PlistValue& entry, PackFrame& frame) {
    frame.name = name;
    std::vector<double> rect = numbersOf(entry.find("frame"));
    if (rect.size() != 4) {
        // The oldest format keeps the rectangle in separate keys.
        const PlistValue* x = entry.find("x");
        const PlistValue* w = entry.find("width");
        // x and width are required here; a missing y or height counts as 0, and a height of 0
        // makes parse drop the frame.
        if (!x || !w) return false;
        rect = {x->number(), entry.find("y") ? entry.find("y")->number() : 0.0, w->number(),
                entry.find("height") ? entry.find("height")->number() : 0.0};
    }
    frame.x = static_cast<float>(rect[0]);
    frame.y = static_cast<float>(rect[1]);
    frame.width = static_cast<float>(rect[2]);
    frame.height = static_cast<float>(rect[3]);
    std::vector<double> offset = numbersOf(entry.find("offset"));
    if (offset.size() == 2) {
        frame.offsetX = static_cast<float>(offset[0]);
        frame.offsetY = static_cast<float>(offset[1]);
    }
    if (const PlistValue* rotated = entry.find("rotated")) frame.rotated = rotated->truth();
    std::vector<double> source = numbersOf(entry.find("sourceSize"));
    if (source.size() == 2) {
        frame.sourceWidth = static_cast<float>(source[0]);
        frame.sourceHeight = static_cast<float>(source[1]);
    } else {
        // Without a usable source size the frame counts as untrimmed and its own size stands in.
        frame.sourceWidth = frame.width;
        frame.sourceHeight = frame.height;
    }
    return true;
}

}  // namespace

bool TexturePack::parse(const std::string& plistText, TexturePack& out, std::string& error) {
    PlistValue root;
    if (!PropertyList::parse(plistText, root, error)) return false;
    const PlistValue* frames = root.find("frames");
    if (!frames || frames->type != PlistValue::Type::DICT) {
        error = "no frames dictionary";
        return false;
    }
    TexturePack pack;
    if (const PlistValue* metadata = root.find("metadata")) {
        if (const PlistValue* file = metadata->find("textureFileName"))
            pack.textureFileName = file->text;
        std::vector<double> size = numbersOf(metadata->find("size"));
        if (size.size() == 2) {
            pack.width = static_cast<int>(size[0]);
            pack.height = static_cast<int>(size[1]);
        }
    }
    for (const auto& [name, entry] : frames->dict) {
        PackFrame frame;
        if (!readFrame(name, entry, frame)) {
            log("TexturePack: frame %s has no rectangle, skipped", name.c_str());
            continue;
        }
        // In the page a rotated frame covers height x width.
        float pageW = frame.rotated ? frame.height : frame.width;
        float pageH = frame.rotated ? frame.width : frame.height;
        // A 30 x 50 frame at x = 60 on a page 100 wide ends at 90 and fits across; rotated it ends
        // at 60 + 50 = 110 and is dropped. A page size of 0 means unknown and skips the upper
        // bound.
        bool outside = frame.x < 0 || frame.y < 0 ||
                       (pack.width > 0 && frame.x + pageW > pack.width) ||
                       (pack.height > 0 && frame.y + pageH > pack.height);
        if (frame.width <= 0 || frame.height <= 0 || outside) {
            log("TexturePack: frame %s lies outside its page, skipped", name.c_str());
            continue;
        }
        pack.frames.push_back(std::move(frame));
    }
    out = std::move(pack);
    return true;
}

}  // namespace engine
