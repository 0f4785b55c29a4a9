#pragma once
// TexturePack: the frame description (.plist) of a texture pack, as packers write it.
//
//   engine::TexturePack pack;
//   std::string error;
//   if (engine::TexturePack::parse(plistText, pack, error))
//       for (const engine::PackFrame& f : pack.frames) ... f.name, f.x, f.y, f.rotated ...
//
// Rectangles are in pixels of the page with the origin at its top-left; a rotated frame is
// stored turned 90 degrees clockwise and keeps its unrotated width and height here. Frames that
// lie outside the page or have no area are dropped with a log line, so a damaged description
// can never make a sprite read outside its picture.
#include <string>
#include <vector>

namespace engine {

struct PackFrame {
    std::string name;
    float x = 0, y = 0, width = 0, height = 0;  // in the page; width/height unrotated
    float offsetX = 0, offsetY = 0;             // trimmed centre minus source centre, y up
    bool rotated = false;
    float sourceWidth = 0, sourceHeight = 0;  // untrimmed size = the sprite's content size
};

struct TexturePack {
    std::string textureFileName;  // the page picture, relative to the description's folder
    int width = 0;                // page size from the metadata (0 when not given)
    int height = 0;
    std::vector<PackFrame> frames;  // in name order

    static bool parse(const std::string& plistText, TexturePack& out, std::string& error);
};

}  // namespace engine
