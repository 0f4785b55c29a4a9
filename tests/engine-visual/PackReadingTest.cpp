// Texture-pack descriptions, the property-list reader under them, and PNG pictures.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Image.h"
#include "engine/PropertyList.h"
#include "engine/TextureCache.h"
#include "engine/TexturePack.h"
#include "tests/engine-visual/VisualFixtures.h"

namespace {

// Checks the steps from stored text and bytes to usable pictures: property-list text becomes a
// tree of values, a pack description becomes frames, PNG data becomes an image, and a shared cache
// hands out textures by key. The parsers return success and fill a result and an error text passed
// in by the caller. Parsing is tested on strings in memory, while the image and cache tests first
// write their own files to disk.
const char* PACK = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
  <!-- written by a packer -->
  <key>frames</key><dict>
    <key>ScenePlay/HalmaTile.png</key><dict>
      <key>frame</key><string>{{2,4},{30,20}}</string>
      <key>offset</key><string>{-1.5,2}</string>
      <key>rotated</key><true/>
      <key>sourceColorRect</key><string>{{0,0},{30,20}}</string>
      <key>sourceSize</key><string>{34,26}</string>
      <key>aliases</key><array/>
    </dict>
    <key>Tom &amp; Jerry.png</key><dict>
      <key>frame</key><string>{{40,0},{10,10}}</string>
      <key>rotated</key><false/>
    </dict>
    <key>Outside.png</key><dict>
      <key>frame</key><string>{{60,60},{10,10}}</string>
    </dict>
  </dict>
  <key>metadata</key><dict>
    <key>format</key><integer>2</integer>
    <key>realTest</key><real>1.5</real>
    <key>textureFileName</key><string>HalmaNuvi-0.png</string>
    <key>size</key><string>{64,64}</string>
  </dict>
</dict></plist>)";

TEST(TexturePack, ReadsFramesAndDropsOnesOutsideThePage) {
    enginetest::LogCapture log;
    engine::TexturePack pack;
    std::string error;
    ASSERT_TRUE(engine::TexturePack::parse(PACK, pack, error)) << error;
    EXPECT_EQ(pack.textureFileName, "HalmaNuvi-0.png");
    EXPECT_EQ(pack.width, 64);
    // Three frames are described and two kept: Outside.png starts at 60 and is 10 wide, so it
    // would end at 70 on a page of 64. Such a frame costs only itself and a log line; the parse
    // still succeeds.
    ASSERT_EQ(pack.frames.size(), 2u);
    const engine::PackFrame& tile = pack.frames[0];
    EXPECT_EQ(tile.name, "ScenePlay/HalmaTile.png");
    EXPECT_EQ(tile.x, 2);
    EXPECT_EQ(tile.y, 4);
    // The size stays as written, 30 by 20, even though the frame is marked as rotated.
    EXPECT_EQ(tile.width, 30);
    EXPECT_EQ(tile.height, 20);
    EXPECT_TRUE(tile.rotated);
    EXPECT_FLOAT_EQ(tile.offsetX, -1.5f);
    EXPECT_FLOAT_EQ(tile.offsetY, 2.0f);
    EXPECT_EQ(tile.sourceWidth, 34);
    EXPECT_EQ(tile.sourceHeight, 26);
    EXPECT_EQ(pack.frames[1].name, "Tom & Jerry.png");
    EXPECT_EQ(pack.frames[1].sourceWidth, 10);  // no sourceSize: the frame's own size
    EXPECT_TRUE(log.contains("Outside.png"));
}

TEST(TexturePack, RefusesDamagedDocuments) {
    // The cases fail at different depths: no element at all, unclosed elements, a well-formed list
    // whose frames have the wrong type, an unknown entity, and a foreign root element.
    const char* cases[] = {
        "",
        "<plist><dict><key>frames</key><dict>",                             // cut short
        "<plist><dict><key>frames</key><string>x</string></dict></plist>",  // frames not a dict
        "<plist><dict><key>a</key><string>&bogus;</string></dict></plist>",
        "<notplist/>",
    };
    for (const char* text : cases) {
        engine::TexturePack pack;
        // Declared anew for each case, so a message left by an earlier one cannot satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(engine::TexturePack::parse(text, pack, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(PropertyList, ReadsEveryValueKind) {
    engine::PlistValue root;
    std::string error;
    ASSERT_TRUE(engine::PropertyList::parse(
        "<plist><dict><key>i</key><integer>-7</integer><key>r</key><real>2.5</real>"
        "<key>t</key><true/><key>s</key><string>&#65;&#x42;&lt;</string>"
        "<key>a</key><array><string>x</string><false/></array><key>e</key><string/></dict></plist>",
        root, error))
        << error;
    EXPECT_EQ(root.find("i")->integer, -7);
    EXPECT_DOUBLE_EQ(root.find("r")->number(), 2.5);
    EXPECT_TRUE(root.find("t")->truth());
    // Decimal 65 and hexadecimal 42 are the character codes of A and B, so both numeric forms are
    // covered beside the named entity.
    EXPECT_EQ(root.find("s")->text, "AB<");
    ASSERT_EQ(root.find("a")->array.size(), 2u);
    EXPECT_FALSE(root.find("a")->array[1].truth());
    // An empty element is present with empty text, unlike a key that is absent, for which find
    // gives null.
    EXPECT_EQ(root.find("e")->text, "");
    EXPECT_EQ(root.find("missing"), nullptr);
}

// The numbers of a frame's braces, as texture packers write them, whatever the locale.
TEST(PropertyList, NumbersInBracesAreReadAsCWritesThem) {
    struct Case {
        const char* braces;
        std::vector<double> numbers;
    };
    // The result is one flat list: nested braces only separate numbers, so two pairs give four
    // values in reading order.
    const Case cases[] = {
        {"{{2,4},{30,40}}", {2, 4, 30, 40}},
        {"{-1.5,+2e2}", {-1.5, 200}},
        {"{.5,3.}", {0.5, 3}},
        {"{1e,2E-1}", {1, 0.2}},  // an exponent without digits is not part of the number
        {"{-,+,.}", {}},          // signs and points alone are no numbers
    };
    for (const Case& c : cases) {
        // The doubles are compared exactly, so 2E-1 must yield the very same value as the literal
        // 0.2.
        EXPECT_EQ(engine::PropertyList::numbersIn(c.braces), c.numbers) << c.braces;
    }
}

TEST(Image, PngSurvivesARoundTripAndJunkIsRefused) {
    enginetest::TempDir dir;
    engine::Image image(3, 2, {10, 20, 30, 255});
    // The odd pixel sits in the far corner of an image that is not square, so swapped axes would
    // show. Full red with alpha 128 would also reveal colour scaled by alpha on the way.
    image.setPixel(2, 1, {255, 0, 0, 128});
    ASSERT_TRUE(image.savePng(dir.path() / "a.png"));
    engine::Image back;
    ASSERT_TRUE(engine::Image::loadPng(dir.path() / "a.png", back));
    EXPECT_EQ(back.width(), 3);
    EXPECT_EQ(back.height(), 2);
    EXPECT_EQ(back.pixelAt(0, 0), (engine::Rgba{10, 20, 30, 255}));
    EXPECT_EQ(back.pixelAt(2, 1), (engine::Rgba{255, 0, 0, 128}));

    enginetest::LogCapture log;
    engine::Image junk;
    EXPECT_FALSE(engine::Image::decodePng("not a png at all", junk));
    EXPECT_FALSE(engine::Image::loadPng(dir.path() / "missing.png", junk));
    // Neither failed read may leave anything in the image passed in.
    EXPECT_TRUE(junk.empty());
}

TEST(TextureCache, LoadsOnceAndDropsWhatNobodyUses) {
    visualtest::ResourceRoot root;
    visualtest::writePack(root.path(), "P", {{"a.png", 0, 0, 4, 4, false, {1, 2, 3, 255}}});
    auto& cache = engine::TextureCache::shared();
    // The cache is shared by the whole process, so it is emptied first; an entry left from
    // elsewhere could otherwise answer for the same key.
    cache.removeAllTextures();
    engine::TexturePtr first = cache.addImage("tpack/P.png");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width(), 32);
    EXPECT_EQ(first->image().pixelAt(1, 1), (engine::Rgba{1, 2, 3, 255}));
    // This compares handles, not pixels: the second request must return the same texture.
    EXPECT_EQ(cache.addImage("tpack/P.png"), first);
    {
        enginetest::LogCapture log;
        EXPECT_EQ(cache.addImage("tpack/none.png"), nullptr);
        EXPECT_TRUE(log.contains("tpack/none.png"));
    }
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.getTextureForKey("tpack/P.png"), first);  // still held here
    // The handle has to go before the next sweep, because a texture still held outside the cache
    // is kept.
    first.reset();
    cache.removeUnusedTextures();
    // The lookup must find nothing here, although the picture's file is still on disk.
    EXPECT_EQ(cache.getTextureForKey("tpack/P.png"), nullptr);
}

}  // namespace
