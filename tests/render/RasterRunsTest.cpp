// The painting runs of every width this CPU has against the one-pixel walk they stand for
// (Texels::at or the column table, then blendInto): runs of every length from every start, so
// that each width's groups, its last partial group and the pixels just outside the run are all
// seen; plain and tinted, turned in the pack or not, mirrored, magnified and shrunk, and rows at
// the texture's end, whose texels a wide read past them must not take; through stencil masks and
// into them; and fills.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/PixelBlend.h"
#include "engine/RasterRuns.h"
#include "tests/render/RunWidths.h"

namespace {

using engine::raster::RunWidth;
using engine::raster::Texels;

constexpr int ROW = 80;  // frame pixels in the row painted

// Clear, opaque and see-through texels in stretches, so that groups of each kind and mixed ones
// all occur.
engine::Image texture(int w, int h, std::mt19937& random) {
    engine::Image image(w, h);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int kind = (x / 9 + y / 4) % 4;
            const int alpha = kind == 0 ? 0 : kind == 1 ? 255 : byte(random);
            image.setPixel(x, y,
                           {uint8_t(byte(random)), uint8_t(byte(random)), uint8_t(byte(random)),
                            uint8_t(alpha)});
        }
    }
    return image;
}

engine::DrawCommand quad(const engine::Image& image, bool rotated, engine::Color4B tint) {
    engine::DrawCommand c;
    c.image = &image;
    c.source = {3, 2, 31, 25};
    c.sourceRotated = rotated;
    c.color = tint;
    return c;
}

std::vector<uint8_t> frameRow(std::mt19937& random) {
    std::vector<uint8_t> row(ROW * 4);
    for (std::size_t i = 0; i < row.size(); ++i) row[i] = i % 4 == 3 ? 255 : uint8_t(random());
    return row;
}

// The same pixels in both rows, or where they part.
::testing::AssertionResult samePixels(const std::vector<uint8_t>& row,
                                      const std::vector<uint8_t>& expected) {
    for (std::size_t i = 0; i < row.size(); i += 4) {
        if (std::equal(row.begin() + i, row.begin() + i + 4, expected.begin() + i)) continue;
        return ::testing::AssertionFailure()
               << "pixel " << i / 4 << " is " << int(row[i]) << "," << int(row[i + 1]) << ","
               << int(row[i + 2]) << "," << int(row[i + 3]) << " instead of " << int(expected[i])
               << "," << int(expected[i + 1]) << "," << int(expected[i + 2]) << ","
               << int(expected[i + 3]);
    }
    return ::testing::AssertionSuccess();
}

const engine::Color4B PLAIN{255, 255, 255, 255}, TINTED{200, 90, 255, 140};

TEST(RasterRuns, turnedRunsOfEveryWidthPaintTheOnePixelWalk) {
    std::mt19937 random(5);
    const engine::Image image = texture(40, 30, random);
    std::uniform_real_distribution<float> step(-1.0f / 70, 1.0f / 70);
    for (const RunWidth width : {RunWidth::NARROW, RunWidth::AVX2, RunWidth::AVX512}) {
        if (width > engine::raster::widestRunWidth()) continue;
        const rendertest::RunWidthChoice choice(width);
        for (const bool rotated : {false, true}) {
            for (const engine::Color4B tint : {PLAIN, TINTED}) {
                const Texels texels(quad(image, rotated, tint));
                for (int length = 0; length <= 50; ++length) {
                    const int x0 = 3, from = x0 + length % 9, to = from + length;
                    // A direction through the picture and a start that keep the run inside.
                    const float dsdx = step(random), dtdx = step(random);
                    const float s0 = 0.5f - dsdx * (from - x0 + length / 2.0f);
                    const float t0 = 0.5f - dtdx * (from - x0 + length / 2.0f);
                    std::vector<uint8_t> row = frameRow(random), expected = row;
                    for (int x = from; x < to; ++x) {
                        const float s = s0 + dsdx * static_cast<float>(x - x0);
                        const float t = t0 + dtdx * static_cast<float>(x - x0);
                        engine::raster::blendInto(expected.data() + x * 4, texels.at(s, t));
                    }
                    engine::raster::paintTurnedRun(row.data(), from, to, x0, s0, dsdx, t0, dtdx,
                                                   texels);
                    ASSERT_TRUE(samePixels(row, expected))
                        << rendertest::name(width) << ", rotated " << rotated << ", plain "
                        << texels.plain << ", length " << length;
                }
            }
        }
    }
}

// The rows of a picture turned and scaled onto the frame as the renderer walks them (s and t at
// the pixel centres from the parallelogram origin + s * u + t * v): whole quarter turns and
// scales such as the game's make many texel coordinates land on whole numbers, where a coordinate
// rounded differently from the one-pixel walk's takes the neighbouring texel.
struct TurnedRow {
    int from, to;
    float s0, dsdx, t0, dtdx;
};

std::vector<TurnedRow> turnedRows(float degrees, float scale, float w, float h) {
    const float r = degrees * 3.14159265f / 180.0f;
    const bool quarter = std::fmod(degrees, 90.0f) == 0;
    const float c = quarter ? std::round(std::cos(r)) : std::cos(r);
    const float sn = quarter ? std::round(std::sin(r)) : std::sin(r);
    const engine::Vec2 u{c * w * scale, sn * w * scale}, v{-sn * h * scale, c * h * scale};
    const engine::Vec2 origin{ROW / 2.0f - (u.x + v.x) / 2 + 0.5f, 40.0f - (u.y + v.y) / 2};
    const float det = u.x * v.y - u.y * v.x;
    const float dsdx = v.y / det, dtdx = -u.y / det;
    std::vector<TurnedRow> rows;
    for (int y = 0; y < 80; ++y) {
        const float py = y + 0.5f - origin.y, px0 = 0.5f - origin.x;
        TurnedRow row{0,   ROW, (px0 * v.y - py * v.x) / det, dsdx, (u.x * py - u.y * px0) / det,
                      dtdx};
        const auto inside = [&](int x) {
            const float s = row.s0 + dsdx * static_cast<float>(x);
            const float t = row.t0 + dtdx * static_cast<float>(x);
            return !(s < 0 || s >= 1 || t < 0 || t >= 1);
        };
        while (row.from < row.to && !inside(row.from)) ++row.from;
        while (row.to > row.from && !inside(row.to - 1)) --row.to;
        if (row.from < row.to) rows.push_back(row);
    }
    return rows;
}

TEST(RasterRuns, turnedRowsAtTheGamesAnglesAndScalesTakeTheWalksTexels) {
    std::mt19937 random(7);
    const engine::Image image = texture(40, 30, random);
    for (const RunWidth width : {RunWidth::NARROW, RunWidth::AVX2, RunWidth::AVX512}) {
        if (width > engine::raster::widestRunWidth()) continue;
        const rendertest::RunWidthChoice choice(width);
        for (const bool rotated : {false, true}) {
            const Texels texels(quad(image, rotated, PLAIN));
            for (const float degrees : {90.0f, 180.0f, 270.0f, 33.0f, 45.0f}) {
                for (const float scale : {1.2f, 1.5f, 0.8f, 1.0f / 1.2f}) {
                    for (const TurnedRow& r : turnedRows(degrees, scale, 31, 25)) {
                        std::vector<uint8_t> row = frameRow(random), expected = row;
                        for (int x = r.from; x < r.to; ++x) {
                            const float s = r.s0 + r.dsdx * static_cast<float>(x);
                            const float t = r.t0 + r.dtdx * static_cast<float>(x);
                            engine::raster::blendInto(expected.data() + x * 4, texels.at(s, t));
                        }
                        engine::raster::paintTurnedRun(row.data(), r.from, r.to, 0, r.s0, r.dsdx,
                                                       r.t0, r.dtdx, texels);
                        ASSERT_TRUE(samePixels(row, expected))
                            << rendertest::name(width) << ", rotated " << rotated << ", " << degrees
                            << " degrees, scale " << scale << ", run from " << r.from;
                    }
                }
            }
        }
    }
}

// A column table of an upright quad over [from, to): `scale` pixels per texel from the start of
// the texture's row (or column), from its end when mirrored.
std::vector<std::ptrdiff_t> columnTable(int from, int to, float scale, bool rotated) {
    const int lines = rotated ? 30 : 40;
    const std::size_t texRow = 40 * 4;
    std::vector<std::ptrdiff_t> table(ROW);
    for (int x = from; x < to; ++x) {
        const float at = (scale > 0 ? 0.0f : lines - 0.01f) + (x - from + 0.5f) / scale;
        const int i = std::clamp(static_cast<int>(std::floor(at)), 0, lines - 1);
        table[x] =
            rotated ? static_cast<std::ptrdiff_t>(i * texRow) : static_cast<std::ptrdiff_t>(i) * 4;
    }
    return table;
}

// The start of the texels of the last texel row (or column) and of one inside.
std::vector<const uint8_t*> rowsOf(const engine::Image& image, bool rotated) {
    const std::size_t texRow = 40 * 4;
    const uint8_t* p = image.pixels().data();
    return rotated ? std::vector{p + 39 * 4, p + 11 * 4}
                   : std::vector{p + 29 * texRow, p + 11 * texRow};
}

TEST(RasterRuns, uprightRunsOfEveryWidthPaintTheirColumns) {
    std::mt19937 random(6);
    const engine::Image image = texture(40, 30, random);
    // Texels per pixel: shown at its size, magnified, shrunk (a little, and past what one wide
    // read holds), mirrored.
    const float scales[] = {1.0f, 0.73f, 0.9f, 0.4f, 1.6f, 2.5f, -1.0f, -0.8f, -1.7f};
    for (const RunWidth width : {RunWidth::NARROW, RunWidth::AVX2, RunWidth::AVX512}) {
        if (width > engine::raster::widestRunWidth()) continue;
        const rendertest::RunWidthChoice choice(width);
        for (const bool rotated : {false, true}) {
            for (const engine::Color4B tint : {PLAIN, TINTED}) {
                const Texels texels(quad(image, rotated, tint));
                for (const float scale : scales) {
                    for (const uint8_t* rowTexels : rowsOf(image, rotated)) {
                        for (int length = 1; length <= 50; ++length) {
                            const int from = 2 + length % 7, to = from + length;
                            const std::vector<std::ptrdiff_t> table =
                                columnTable(from, to, scale, rotated);
                            std::vector<uint8_t> row = frameRow(random), expected = row;
                            for (int x = from; x < to; ++x)
                                engine::raster::blendInto(expected.data() + x * 4,
                                                          texels.tinted(rowTexels + table[x]));
                            engine::raster::UprightRuns runs;
                            runs.plan(table.data(), from, to);
                            runs.paint(row.data(), rowTexels, texels);
                            ASSERT_TRUE(samePixels(row, expected))
                                << rendertest::name(width) << ", rotated " << rotated << ", plain "
                                << texels.plain << ", scale " << scale << ", length " << length;
                        }
                    }
                }
            }
        }
    }
}

// Through a stencil mask only the pixels it lets through change; into a mask being made, only
// the bytes of texels whose alpha exceeds the threshold are set, and none is cleared.
TEST(RasterRuns, uprightRunsOfEveryWidthPaintThroughMasksAndMakeThem) {
    std::mt19937 random(9);
    const engine::Image image = texture(40, 30, random);
    std::bernoulli_distribution open(0.6);
    for (const RunWidth width : {RunWidth::NARROW, RunWidth::AVX2, RunWidth::AVX512}) {
        if (width > engine::raster::widestRunWidth()) continue;
        const rendertest::RunWidthChoice choice(width);
        for (const bool rotated : {false, true}) {
            for (const engine::Color4B tint : {PLAIN, TINTED}) {
                const Texels texels(quad(image, rotated, tint));
                for (const float scale : {1.0f, 0.4f, 1.6f, -0.8f}) {
                    for (const uint8_t* rowTexels : rowsOf(image, rotated)) {
                        for (int length = 1; length <= 40; ++length) {
                            const int from = 2 + length % 7, to = from + length;
                            const std::vector<std::ptrdiff_t> table =
                                columnTable(from, to, scale, rotated);
                            engine::raster::UprightRuns runs;
                            runs.plan(table.data(), from, to);
                            std::vector<uint8_t> mask(ROW);
                            for (uint8_t& m : mask) m = open(random);
                            std::vector<uint8_t> row = frameRow(random), expected = row;
                            for (int x = from; x < to; ++x)
                                if (mask[x])
                                    engine::raster::blendInto(expected.data() + x * 4,
                                                              texels.tinted(rowTexels + table[x]));
                            runs.paintThrough(row.data(), mask.data(), rowTexels, texels);
                            ASSERT_TRUE(samePixels(row, expected))
                                << rendertest::name(width) << ", through a mask, rotated "
                                << rotated << ", plain " << texels.plain << ", scale " << scale
                                << ", length " << length;
                            for (const float threshold : {0.0f, 76.5f, 120.0f, 254.5f, 255.0f}) {
                                std::vector<uint8_t> made = mask, wanted = mask;
                                for (int x = from; x < to; ++x)
                                    if (texels.tinted(rowTexels + table[x]).a > threshold)
                                        wanted[x] = 1;
                                runs.mark(made.data(), rowTexels, texels, threshold);
                                ASSERT_EQ(made, wanted)
                                    << rendertest::name(width) << ", into a mask, threshold "
                                    << threshold << ", rotated " << rotated << ", plain "
                                    << texels.plain << ", scale " << scale << ", length " << length;
                            }
                        }
                    }
                }
            }
        }
    }
}

TEST(RasterRuns, fillRunsOfEveryWidthBlendTheirColourIntoEachPixel) {
    std::mt19937 random(8);
    for (const RunWidth width : {RunWidth::NARROW, RunWidth::AVX2, RunWidth::AVX512}) {
        if (width > engine::raster::widestRunWidth()) continue;
        const rendertest::RunWidthChoice choice(width);
        for (const uint8_t alpha : {0, 1, 77, 128, 254, 255}) {
            const engine::Rgba color{200, 31, 129, alpha};
            for (int length = 0; length <= 50; ++length) {
                const int from = 1 + length % 11, to = from + length;
                std::vector<uint8_t> row = frameRow(random), expected = row;
                for (int x = from; x < to; ++x)
                    engine::raster::blendInto(expected.data() + x * 4, color);
                engine::raster::paintFillRun(row.data(), from, to, color);
                ASSERT_TRUE(samePixels(row, expected))
                    << rendertest::name(width) << ", alpha " << int(alpha) << ", length " << length;
            }
        }
    }
}

}  // namespace
