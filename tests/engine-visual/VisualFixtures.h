/*
 * Builds the files the visual tests load and points the engine at them. For as long as it lives, a
 * ResourceRoot makes a temporary directory the engine's resource root, filled with the font and
 * the skeleton's files; writePack can then add texture packs under its path(). The engine has one
 * resource root, which each ResourceRoot saves and puts back, so nested ones must be destroyed in
 * reverse order of creation.
 */
#pragma once
// Fixtures of the visual tests: texture packs written into a private resource root, the test
// font copied beside them, and the hand-written skeleton.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "tests/engine/ServiceTestSupport.h"

namespace visualtest {

struct FixtureFrame {
    std::string name;
    int x, y, width, height;  // unrotated size; a rotated frame covers height x width in the page
    bool rotated;
    engine::Rgba color;
};

// Creates missing parent directories and replaces an existing file. Binary mode keeps line ends
// exactly as given.
inline void writeText(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// tpack/<name>.plist and tpack/<name>.png: each frame's area of the page painted in its colour.
inline void writePack(const std::filesystem::path& root, const std::string& name,
                      const std::vector<FixtureFrame>& frames, int pageSize = 32) {
    engine::Image page(pageSize, pageSize);
    std::string plist =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"x\">\n"
        "<plist version=\"1.0\"><dict><key>frames</key><dict>\n";
    for (const FixtureFrame& f : frames) {
        // A rotated frame lies on its side in the page: one of 10 x 4 covers 4 across and 10 down.
        const int w = f.rotated ? f.height : f.width, h = f.rotated ? f.width : f.height;
        for (int y = f.y; y < f.y + h; ++y)
            for (int x = f.x; x < f.x + w; ++x) page.setPixel(x, y, f.color);
        // The unrotated size serves as frame, colour rectangle and source size alike, so together
        // with the zero offset each frame counts as untrimmed.
        const std::string size = std::to_string(f.width) + "," + std::to_string(f.height);
        plist += "<key>" + f.name +
                 "</key><dict>\n"
                 "  <key>frame</key><string>{{" +
                 std::to_string(f.x) + "," + std::to_string(f.y) + "},{" + size +
                 "}}</string>\n"
                 "  <key>offset</key><string>{0,0}</string>\n"
                 "  <key>rotated</key>" +
                 (f.rotated ? "<true/>" : "<false/>") +
                 "\n"
                 "  <key>sourceColorRect</key><string>{{0,0},{" +
                 size +
                 "}}</string>\n"
                 "  <key>sourceSize</key><string>{" +
                 size +
                 "}</string>\n"
                 "</dict>\n";
    }
    plist +=
        "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
        "<key>textureFileName</key><string>" +
        name +
        ".png</string>"
        "<key>size</key><string>{" +
        std::to_string(pageSize) + "," + std::to_string(pageSize) +
        "}</string></dict></dict></plist>\n";
    // Written first because writeText creates the tpack directory that the picture is then saved
    // into.
    writeText(root / "tpack" / (name + ".plist"), plist);
    page.savePng(root / "tpack" / (name + ".png"));
}

// A resource root for one test: the packs it writes, fonts/test.ttf and spine/Tiny.*.
class ResourceRoot {
  public:
    ResourceRoot() {
        // Has to be read before the next line replaces it, or the destructor would have nothing to
        // restore.
        previous_ = engine::FileUtils::resourceRoot();
        engine::FileUtils::setResourceRoot(dir_.path());
        std::filesystem::create_directories(dir_.path() / "fonts");
        std::filesystem::copy_file(HALMA_TEST_FONT, dir_.path() / "fonts" / "test.ttf");
        std::filesystem::create_directories(dir_.path() / "spine");
        for (const char* file : {"Tiny.json", "Tiny.atlas"})
            std::filesystem::copy_file(std::filesystem::path(HALMA_FIXTURES) / "skeleton" / file,
                                       dir_.path() / "spine" / file);
        // The atlas page: the body region white, the arm region red.
        engine::Image page(64, 64);
        // The rectangles and the page size have to agree with the regions in Tiny.atlas: 20 x 16
        // at the origin, then 4 x 8 starting at x = 20.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 20; ++x) page.setPixel(x, y, {255, 255, 255, 255});
        for (int y = 0; y < 8; ++y)
            for (int x = 20; x < 24; ++x) page.setPixel(x, y, {255, 0, 0, 255});
        page.savePng(dir_.path() / "spine" / "Tiny.png");
    }
    // The body runs before the members are destroyed, so the engine is already back on the old
    // root when the temporary directory goes.
    ~ResourceRoot() { engine::FileUtils::setResourceRoot(previous_); }
    const std::filesystem::path& path() const { return dir_.path(); }

  private:
    enginetest::TempDir dir_;
    std::filesystem::path previous_;
};

// Reads from the fixture directory itself, not from a ResourceRoot. A file that cannot be opened
// gives an empty string, not an error.
inline std::string readFixture(const std::string& relative) {
    std::ifstream in(std::filesystem::path(HALMA_FIXTURES) / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace visualtest
