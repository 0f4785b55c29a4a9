/*
 * Reads an atlas description line by line into pages and their regions, then drops the regions
 * that can't be drawn from their page. A blank line ends a page, the next line names a new one,
 * and further names open regions, to which the "key: value" lines after them belong. The result is
 * built in a local object and handed over only on success, so a failed parse leaves the caller's
 * atlas as it was.
 */
#include "engine/skeleton/SkeletonAtlas.h"

#include <cstdlib>
#include <sstream>

#include "engine/Log.h"

namespace engine {

namespace {

std::string trim(const std::string& s) {
    // Stripping the carriage return as well lets files with Windows line ends parse the same way.
    std::size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    std::size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// "12, 34" -> {12, 34}
std::vector<int> integers(const std::string& value) {
    std::vector<int> out;
    std::stringstream in(value);
    std::string part;
    while (std::getline(in, part, ',')) out.push_back(std::atoi(trim(part).c_str()));
    return out;
}

}  // namespace

const AtlasRegion* SkeletonAtlas::findRegion(const std::string& name) const {
    // When two regions share a name, the first one in the file is found.
    for (const AtlasRegion& region : regions)
        if (region.name == name) return &region;
    return nullptr;
}

bool SkeletonAtlas::parse(const std::string& text, SkeletonAtlas& out, std::string& error) {
    SkeletonAtlas atlas;
    std::stringstream in(text);
    std::string raw;
    bool expectPage = true;  // the next name line after a blank line names a page
    AtlasRegion* region = nullptr;
    int lineNumber = 0;
    while (std::getline(in, raw)) {
        ++lineNumber;
        const std::string line = trim(raw);
        if (line.empty()) {
            expectPage = true;
            region = nullptr;
            continue;
        }
        const std::size_t colon = line.find(':');
        const bool indented = raw[0] == ' ' || raw[0] == '\t';
        // A colon alone doesn't make a property. After a blank line the text is a page name even
        // with a colon in it, and once a region is open only indented lines are its properties, so
        // an unindented one starts a new region.
        if (colon != std::string::npos && (indented || region == nullptr) && !expectPage) {
            const std::string key = trim(line.substr(0, colon));
            const std::string value = trim(line.substr(colon + 1));
            // Text values pass through here too: "true" becomes a single 0, which the keys that
            // want two numbers don't accept.
            const std::vector<int> numbers = integers(value);
            if (region) {
                if (key == "rotate")
                    region->rotated = value == "true" || value == "90";
                else if (key == "xy" && numbers.size() == 2) {
                    region->x = numbers[0];
                    region->y = numbers[1];
                } else if (key == "size" && numbers.size() == 2) {
                    region->width = numbers[0];
                    region->height = numbers[1];
                } else if (key == "orig" && numbers.size() == 2) {
                    region->originalWidth = numbers[0];
                    region->originalHeight = numbers[1];
                } else if (key == "offset" && numbers.size() == 2) {
                    region->offsetX = numbers[0];
                    region->offsetY = numbers[1];
                }
            } else if (key == "size" && numbers.size() == 2 && !atlas.pages.empty()) {
                atlas.pages.back().width = numbers[0];
                atlas.pages.back().height = numbers[1];
            }
            continue;
        }
        if (expectPage) {
            // The size stays 0 until a size line gives it, and the check at the end doesn't test a
            // region against a size of 0.
            atlas.pages.push_back({line, 0, 0});
            expectPage = false;
            region = nullptr;
            continue;
        }
        if (atlas.pages.empty()) {
            error = "region before any page at line " + std::to_string(lineNumber);
            return false;
        }
        atlas.regions.push_back({});
        // Adding a region may move the vector's storage, so the pointer is taken anew after each
        // one.
        region = &atlas.regions.back();
        region->name = line;
        region->page = static_cast<int>(atlas.pages.size()) - 1;
    }
    if (atlas.pages.empty()) {
        error = "no page";
        return false;
    }
    std::vector<AtlasRegion> kept;
    for (AtlasRegion& r : atlas.regions) {
        // Without an original size the region counts as untrimmed, and its packed size serves for
        // both.
        if (r.originalWidth == 0 && r.originalHeight == 0) {
            r.originalWidth = r.width;
            r.originalHeight = r.height;
        }
        const AtlasPage& page = atlas.pages[r.page];
        // The space on the page is tested with the sides as packed: a rotated region of 30 by 50
        // at x = 100 needs a page at least 150 wide.
        const int pageW = r.rotated ? r.height : r.width;
        const int pageH = r.rotated ? r.width : r.height;
        const bool outside = r.x < 0 || r.y < 0 || (page.width > 0 && r.x + pageW > page.width) ||
                             (page.height > 0 && r.y + pageH > page.height);
        // One bad region costs only itself: it is logged and left out, and the rest of the atlas
        // stays usable.
        if (r.width <= 0 || r.height <= 0 || outside) {
            log("SkeletonAtlas: region %s lies outside its page, skipped", r.name.c_str());
            continue;
        }
        kept.push_back(std::move(r));
    }
    atlas.regions = std::move(kept);
    out = std::move(atlas);
    return true;
}

}  // namespace engine
