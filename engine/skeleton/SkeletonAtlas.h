#pragma once
// SkeletonAtlas: the text atlas that comes with a skeleton (".atlas"): pages (picture files) and
// the named regions packed in them.
//
//   engine::SkeletonAtlas atlas;
//   std::string error;
//   if (engine::SkeletonAtlas::parse(atlasText, atlas, error)) {
//       const engine::AtlasRegion* body = atlas.findRegion("body");
//       atlas.pages[body->page].name;        // "Viri.png", relative to the atlas file
//   }
//
// A page starts after a blank line with its file name; its "key: value" lines follow, then the
// regions, each a name line and indented "key: value" lines. Region rectangles are in page
// pixels from the top-left; "rotate: true" means stored turned 90 degrees clockwise, and "size"
// is then still the unrotated size. Regions outside their page are dropped with a log line.
#include <string>
#include <vector>

namespace engine {

struct AtlasPage {
    std::string name;
    int width = 0;
    int height = 0;
};

struct AtlasRegion {
    std::string name;
    int page = 0;
    int x = 0, y = 0, width = 0, height = 0;  // packed part in the page; width/height unrotated
    bool rotated = false;
    int originalWidth = 0, originalHeight = 0;  // before trimming
    int offsetX = 0, offsetY = 0;               // trimmed part's lower-left inside the original
};

struct SkeletonAtlas {
    std::vector<AtlasPage> pages;
    std::vector<AtlasRegion> regions;

    const AtlasRegion* findRegion(const std::string& name) const;
    static bool parse(const std::string& text, SkeletonAtlas& out, std::string& error);
};

}  // namespace engine
