// The engine's own readers accept everything the content build makes: every texture pack keeps
// all its frames, every skeleton reads, and each of its attachments finds its atlas region.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/TexturePack.h"
#include "engine/skeleton/SkeletonAtlas.h"
#include "engine/skeleton/SkeletonJson.h"

namespace {

// Binary mode hands the bytes over unchanged. A file that cannot be opened yields an empty string,
// so the failure shows up in whatever uses the text.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One manifest line, split at white space, so no field can contain a space. For a frame, where is
// its pack; for a skeleton, what is the comma-separated list of its animations.
struct ManifestEntry {
    std::string kind, where, name, what;
};

std::vector<ManifestEntry> readManifest() {
    std::vector<ManifestEntry> entries;
    std::istringstream lines(readText(HALMA_MANIFEST));
    std::string line;
    while (std::getline(lines, line)) {
        // Blank lines and those starting with # carry no entry. Shorter lines are still kept, with
        // their last fields empty.
        if (line.empty() || line[0] == '#') continue;
        ManifestEntry e;
        std::istringstream words(line);
        words >> e.kind >> e.where >> e.name >> e.what;
        entries.push_back(e);
    }
    return entries;
}

const std::string RESOURCES = HALMA_RESOURCE_DIR;

TEST(ContentReads, everyPackKeepsAllItsFramesAndItsPageDecodes) {
    // The manifest gives the expected count for each pack, so a frame lost in packing shows as a
    // difference.
    std::map<std::string, int> framesPerPack;
    for (const auto& e : readManifest())
        if (e.kind == "frame") ++framesPerPack[e.where];
    // The exact number also stops an empty manifest from passing, since the loop below would then
    // check nothing.
    ASSERT_EQ(framesPerPack.size(), 3u);
    for (const auto& [pack, count] : framesPerPack) {
        engine::TexturePack parsed;
        std::string error;
        ASSERT_TRUE(engine::TexturePack::parse(readText(RESOURCES + "/tpack/" + pack + ".plist"),
                                               parsed, error))
            << pack << ": " << error;
        EXPECT_EQ(static_cast<int>(parsed.frames.size()), count) << pack;
        engine::Image page;
        // The page is opened under the name the pack file itself gives, so a wrong texture name
        // fails here too.
        ASSERT_TRUE(engine::Image::loadPng(RESOURCES + "/tpack/" + parsed.textureFileName, page));
        EXPECT_EQ(page.width(), parsed.width) << pack;
        EXPECT_EQ(page.height(), parsed.height) << pack;
    }
}

// Every frame's pixels in its page are exactly the rasterised picture the packer was given.
TEST(ContentReads, everyFrameInItsPageIsItsPicture) {
    // Parsed packs and decoded pages are kept by pack name, so each is read once however many
    // frames it has.
    std::map<std::string, engine::TexturePack> packs;
    std::map<std::string, engine::Image> pages;
    int compared = 0;
    for (const auto& e : readManifest()) {
        if (e.kind != "frame") continue;
        // Indexing packs below creates the entry while it is being filled. A failed parse or load
        // ends the whole test, so a half-filled entry is never used for a later frame.
        if (!packs.count(e.where)) {
            std::string error;
            ASSERT_TRUE(engine::TexturePack::parse(
                readText(RESOURCES + "/tpack/" + e.where + ".plist"), packs[e.where], error));
            ASSERT_TRUE(engine::Image::loadPng(
                RESOURCES + "/tpack/" + packs[e.where].textureFileName, pages[e.where]));
        }
        // The pointer stays valid through this pass, as the pack's frame list is not changed after
        // parsing.
        const engine::PackFrame* frame = nullptr;
        for (const auto& f : packs[e.where].frames)
            if (f.name == e.name) frame = &f;
        ASSERT_NE(frame, nullptr) << e.name;
        engine::Image picture;
        ASSERT_TRUE(engine::Image::loadPng(
            std::string(HALMA_RASTER_DIR) + "/" + e.where + "/" + e.name, picture))
            << e.name;
        // The sizes must agree first: the loops run over the picture's bounds, so a frame larger
        // than its picture would otherwise leave pixels uncompared.
        ASSERT_EQ(picture.width(), static_cast<int>(frame->width)) << e.name;
        ASSERT_EQ(picture.height(), static_cast<int>(frame->height)) << e.name;
        const engine::Image& page = pages[e.where];
        // Differences are counted and reported once per frame; an expectation on each pixel could
        // print thousands of lines for one misplaced picture.
        int differing = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (!(page.pixelAt(static_cast<int>(frame->x) + x,
                                   static_cast<int>(frame->y) + y) == picture.pixelAt(x, y)))
                    ++differing;
        EXPECT_EQ(differing, 0) << e.name;
        ++compared;
    }
    // Without this, a manifest with no frames would pass having compared nothing.
    EXPECT_GT(compared, 0);
}

TEST(ContentReads, everySkeletonReadsWithItsAnimationsAndAtlasRegions) {
    int skeletons = 0;
    for (const auto& e : readManifest()) {
        if (e.kind != "skeleton") continue;
        ++skeletons;
        SCOPED_TRACE(e.name);
        engine::SkeletonData data;
        std::string error;
        // The manifest's skeleton name already includes its folder, so only the resource root and
        // the extension are added.
        ASSERT_TRUE(engine::SkeletonJson::read(readText(RESOURCES + "/" + e.name + ".json"), 1.0f,
                                               data, error))
            << error;
        // A list such as "Idle,Senang" gives two lookups, each reported by name when missing.
        std::istringstream animations(e.what);
        std::string animation;
        while (std::getline(animations, animation, ','))
            EXPECT_NE(data.findAnimation(animation), nullptr) << animation;
        engine::SkeletonAtlas atlas;
        ASSERT_TRUE(engine::SkeletonAtlas::parse(readText(RESOURCES + "/" + e.name + ".atlas"),
                                                 atlas, error))
            << error;
        ASSERT_EQ(atlas.pages.size(), 1u);
        // Attachments are grouped by slot and then by name, but the atlas is searched by the
        // attachment's path, which is what must match a region.
        for (const auto& [slot, attachments] : data.attachments)
            for (const auto& [name, attachment] : attachments)
                EXPECT_NE(atlas.findRegion(attachment.path), nullptr) << attachment.path;
        for (const auto& slot : data.slots) {
            // A slot may start with nothing in it; only a named setup attachment has to exist.
            if (slot.attachment.empty()) continue;
            EXPECT_NE(data.findAttachment(data.findSlot(slot.name), slot.attachment), nullptr)
                << slot.name;
        }
    }
    // An exact count, so adding a skeleton to the manifest or removing one means changing this
    // number.
    EXPECT_EQ(skeletons, 15);
}

}  // namespace
