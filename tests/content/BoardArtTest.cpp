// The board picture's holes lie where the game puts the holes: every entry of the hole position
// table falls on a dent of "ScenePlay/HalmaJariJari.png", darker than the open board between it
// and two neighbouring holes.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "board/NuviTile.h"
#include "engine/Image.h"
#include "engine/TexturePack.h"

namespace {

// The play scene centres the board picture on frame (512, 384), which is (683, 384) in the
// 1366-wide frame of the hole table.
constexpr float BOARD_CENTRE_X = 683.0f;
constexpr float BOARD_CENTRE_Y = 384.0f;

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class BoardArt : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string tpack = std::string(HALMA_RESOURCE_DIR) + "/tpack/";
        std::string error;
        ASSERT_TRUE(engine::TexturePack::parse(readText(tpack + "HalmaNuvi-1.plist"), pack, error))
            << error;
        for (const auto& f : pack.frames)
            if (f.name == "ScenePlay/HalmaJariJari.png") frame = f;
        ASSERT_GT(frame.width, 0) << "the board frame is missing";
        ASSERT_TRUE(engine::Image::loadPng(tpack + pack.textureFileName, page));
    }

    // Brightness of the board picture over white at a point of the hole table's frame.
    float brightnessAt(float x, float y) const {
        int px = static_cast<int>(frame.x + x - BOARD_CENTRE_X + frame.width / 2);
        int py = static_cast<int>(frame.y + frame.height / 2 - (y - BOARD_CENTRE_Y));
        engine::Rgba c = page.pixelAt(px, py);
        float a = c.a / 255.0f;
        return (0.3f * c.r + 0.59f * c.g + 0.11f * c.b) * a + 255.0f * (1.0f - a);
    }

    engine::TexturePack pack;
    engine::PackFrame frame;
    engine::Image page;
};

TEST_F(BoardArt, everyHoleOfThePositionTableSitsOnADent) {
    for (int h = 0; h < NuviTile::jmlTile; ++h) {
        SCOPED_TRACE("hole " + std::to_string(h));
        // The open board: the brightest middle of a triangle this hole makes with two
        // neighbouring holes (some middles fall on the rim between a point and the centre).
        const TilePos& a = NuviTile::tPos[h];
        float open = -1;
        for (int d = 0; d < 6; ++d) {
            int b = NuviTile::nn[h][d], c = NuviTile::nn[h][(d + 1) % 6];
            if (b < 0 || c < 0) continue;
            const TilePos& pb = NuviTile::tPos[b];
            const TilePos& pc = NuviTile::tPos[c];
            open = std::max(open, brightnessAt((a.x + pb.x + pc.x) / 3, (a.y + pb.y + pc.y) / 3));
        }
        ASSERT_GE(open, 0) << "no two neighbouring holes";
        EXPECT_LT(brightnessAt(a.x, a.y), open - 20.0f);
    }
}

}  // namespace
