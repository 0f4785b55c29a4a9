// Text measured and painted from the font's real metrics, no renderer needed.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Font.h"
#include "engine/TextLayout.h"
#include "engine/Utf8.h"
#include "tests/engine/ServiceTestSupport.h"

namespace {

// A failed load is reported here, at its cause, rather than only through the measurements that
// follow.
std::shared_ptr<engine::Font> testFont(float size = 20) {
    auto font = engine::Font::load(HALMA_TEST_FONT, size);
    EXPECT_TRUE(font);
    return font;
}

// Works out a line's width without TextLayout, so the tests have a second reckoning to compare
// with: each character's advance plus the kerning of each neighbouring pair. It knows nothing of
// line breaks, so pass it a single line.
float advances(engine::Font& font, const std::string& text) {
    float w = 0;
    char32_t previous = 0;
    for (char32_t c : engine::utf8::decode(text)) {
        // Zero marks the start of the line: the first character has no left neighbour to kern
        // against.
        if (previous) w += font.kerning(previous, c);
        w += font.glyph(c).advance;
        previous = c;
    }
    return w;
}

TEST(TextLayout, SizeComesFromTheFontsMetrics) {
    auto font = testFont();
    ASSERT_GT(font->lineHeight(), 18.0f);  // DejaVu's spacing is a bit over its size
    engine::TextLayoutOptions plain;
    auto one = engine::TextLayout::make(*font, "Music", plain);
    EXPECT_FLOAT_EQ(one.width(), advances(*font, "Music"));
    EXPECT_FLOAT_EQ(one.height(), font->lineHeight());
    auto two = engine::TextLayout::make(*font, "Music\nSound Effect", plain);
    // The widest line sets the width, so the shorter "Music" above it adds only height.
    EXPECT_FLOAT_EQ(two.width(), advances(*font, "Sound Effect"));
    EXPECT_FLOAT_EQ(two.height(), 2 * font->lineHeight());
    EXPECT_GT(engine::TextLayout::make(*font, "WWW", plain).width(),
              engine::TextLayout::make(*font, "iii", plain).width());

    engine::TextLayoutOptions outlined;
    outlined.outlineWidth = 3;
    auto withOutline = engine::TextLayout::make(*font, "Music", outlined);
    // The outline surrounds the text, so a width of 3 adds 3 on both sides: 6 across and 6 down.
    EXPECT_FLOAT_EQ(withOutline.width(), one.width() + 6);
    EXPECT_FLOAT_EQ(withOutline.height(), one.height() + 6);

    EXPECT_EQ(engine::TextLayout::make(*font, "", plain).width(), 0);
    auto bigger = testFont(40);
    // Twice the font size need not give exactly twice the advances, hence the tolerance of 2.
    EXPECT_NEAR(engine::TextLayout::make(*bigger, "Music", plain).width(), 2 * one.width(), 2.0);
}

TEST(TextLayout, BoxFixesTheSizeWrapsAndAligns) {
    auto font = testFont();
    engine::TextLayoutOptions box;
    box.boxWidth = 80;
    box.boxHeight = 100;
    box.horizontal = engine::TextHAlignment::RIGHT;
    box.vertical = engine::TextVAlignment::BOTTOM;
    auto layout = engine::TextLayout::make(*font, "one two three four", box);
    EXPECT_EQ(layout.width(), 80);
    EXPECT_EQ(layout.height(), 100);
    EXPECT_GE(layout.lineCount(), 2u);
    for (const auto& g : layout.glyphs()) {
        EXPECT_GE(g.x, 0);
        // The pen's end is what must stay inside the box of 80, with half a pixel of slack.
        EXPECT_LE(g.x + font->glyph(g.code).advance, 80.5f);
    }
    // Bottom alignment: the last line's baseline sits a descender above the bottom.
    EXPECT_NEAR(layout.glyphs().back().baseline, 100 - font->lineHeight() + font->ascender(), 0.01);
    // Right alignment: the last glyph ends at the right edge.
    const auto& last = layout.glyphs().back();
    EXPECT_NEAR(last.x + font->glyph(last.code).advance, 80, 0.01);

    // A single word wider than the box breaks inside the word; nothing is lost.
    engine::TextLayoutOptions narrow;
    // boxHeight is left unset, so the height follows the number of lines instead of being fixed as
    // above.
    narrow.boxWidth = 30;
    auto broken = engine::TextLayout::make(*font, "abcdefghij", narrow);
    EXPECT_GT(broken.lineCount(), 1u);
    EXPECT_EQ(broken.glyphs().size(), 10u);
    EXPECT_FLOAT_EQ(broken.height(), broken.lineCount() * font->lineHeight());

    engine::TextLayoutOptions centred;
    centred.boxWidth = 200;
    centred.horizontal = engine::TextHAlignment::CENTER;
    auto mid = engine::TextLayout::make(*font, "ab", centred);
    // The space left over is halved: advances adding up to 24 would start the first glyph at (200
    // - 24) / 2 = 88.
    EXPECT_NEAR(mid.glyphs()[0].x, (200 - advances(*font, "ab")) / 2, 0.01);
}

TEST(TextLayout, PaintsTextOverItsOutline) {
    auto font = testFont(40);
    engine::TextLayoutOptions options;
    options.outlineWidth = 3;
    auto layout = engine::TextLayout::make(*font, "I", options);
    engine::Image image = layout.render(*font, {255, 204, 0, 255}, {61, 27, 5, 255});
    // The layout's width can be fractional while an image has whole pixels, so it is rounded up to
    // keep the last partial column.
    ASSERT_EQ(image.width(), static_cast<int>(std::ceil(layout.width())));
    // Along the middle row: transparent, then outline, then the bar of the I in text colour.
    const int y = static_cast<int>(layout.glyphs()[0].baseline - font->ascender() / 3);
    bool sawOutline = false, sawText = false;
    for (int x = 0; x < image.width(); ++x) {
        engine::Rgba p = image.pixelAt(x, y);
        // Outline counts only until the first text pixel, which proves the order from the left;
        // the outline on the far side of the bar cannot satisfy it. Blended edge pixels equal
        // neither colour and are passed over.
        if (p == engine::Rgba{61, 27, 5, 255} && !sawText) sawOutline = true;
        if (p == engine::Rgba{255, 204, 0, 255}) sawText = true;
    }
    EXPECT_TRUE(sawOutline);
    EXPECT_TRUE(sawText);
    EXPECT_EQ(image.pixelAt(0, 0).a, 0);
}

TEST(TextLayout, InkPastTheBoxIsPaintedNotCut) {
    // In DejaVu Sans "j" reaches left of its pen: a label starting with it keeps its whole hook.
    auto font = testFont(60);
    // A precondition on the font: were the hook not left of the pen, the checks below would prove
    // nothing.
    ASSERT_LT(font->glyph(U'j').left, 0);
    auto layout = engine::TextLayout::make(*font, "j", {});
    // Both start at 1, a value the checks below refuse, so render must really write them.
    int left = 1, top = 1;
    engine::Image image = layout.render(*font, {0, 0, 0, 255}, {}, &left, &top);
    // left is the layout x of the image's first column: at -3, the pen's x of 0 would fall in
    // column 3.
    EXPECT_EQ(left, font->glyph(U'j').left);
    EXPECT_LE(top, 0);
    int painted = 0, covered = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) painted += image.pixelAt(x, y).a > 0;
    // Without an outline, each inked pixel comes from the glyph's own coverage, so equal counts
    // mean that no edge was cut off.
    for (uint8_t c : font->glyph(U'j').coverage) covered += c > 0;
    EXPECT_EQ(painted, covered);
}

TEST(TextLayout, AClipPaintsThatPartOfTheWholeAndNoMoreHoweverLongTheText) {
    auto font = testFont(40);
    engine::TextLayoutOptions options;
    options.outlineWidth = 2;
    auto layout = engine::TextLayout::make(*font, "Sound jumps\nEffect", options);
    int wholeLeft = 0, wholeTop = 0;
    const engine::Image whole =
        layout.render(*font, {255, 204, 0, 255}, {61, 27, 5, 255}, &wholeLeft, &wholeTop);
    // The far edges are exclusive: 120 - 30 by 70 - 10 gives an image of 90 x 60.
    const engine::TextClip clip{30, 10, 120, 70};
    int left = 0, top = 0;
    const engine::Image part =
        layout.render(*font, {255, 204, 0, 255}, {61, 27, 5, 255}, &left, &top, &clip);
    EXPECT_EQ(left, clip.x0);
    EXPECT_EQ(top, clip.y0);
    ASSERT_EQ(part.width(), clip.x1 - clip.x0);
    ASSERT_EQ(part.height(), clip.y1 - clip.y0);
    int inked = 0;
    for (int y = 0; y < part.height(); ++y) {
        for (int x = 0; x < part.width(); ++x) {
            const engine::Rgba p = part.pixelAt(x, y);
            // Both images are compared in layout coordinates. With wholeLeft at -2, column 0 of
            // the part is layout x 30 and so column 32 of the whole. ASSERT stops at the first
            // difference instead of reporting thousands.
            ASSERT_EQ(p, whole.pixelAt(x + left - wholeLeft, y + top - wholeTop)) << x << "," << y;
            inked += p.a > 0;
        }
    }
    // Two blank areas would match as well, so the clip must be shown to hold real ink.
    EXPECT_GT(inked, 200);

    // A line of thousands of characters, far wider than any screen: only the clip is painted.
    const auto wide = engine::TextLayout::make(*font, std::string(4096, 'W'), {});
    EXPECT_GT(wide.width(), 100000);
    // Lies well inside the line, whose width was just found to be above 100000, so the full 500
    // columns are expected; the height may come out below 60.
    const engine::TextClip middle{60000, 0, 60500, 60};
    const engine::Image shown = wide.render(*font, {0, 0, 0, 255}, {}, &left, &top, &middle);
    EXPECT_EQ(shown.width(), 500);
    EXPECT_LE(shown.height(), 60);
    // Laid out in the same lines as one measured piece by piece.
    engine::TextLayoutOptions wrapped;
    wrapped.boxWidth = 333;
    std::string words;
    // Every fifth word is the whole alphabet, starting with the first, so long and short words
    // meet the wrapping at varying places in a line.
    for (int i = 0; i < 400; ++i) words += i % 5 ? "ab " : "abcdefghijklmnopqrstuvwxyz ";
    const auto lines = engine::TextLayout::make(*font, words, wrapped);
    EXPECT_GT(lines.lineCount(), 40u);
    for (const auto& g : lines.glyphs()) EXPECT_LE(g.x + font->glyph(g.code).advance, 333.5f);
}

TEST(Font, MissingFileGivesNoFont) {
    enginetest::LogCapture log;
    EXPECT_EQ(engine::Font::load("/nonexistent/font.ttf", 20), nullptr);
    // The font file exists here; the size of 0 alone makes the load fail.
    EXPECT_EQ(engine::Font::load(HALMA_TEST_FONT, 0), nullptr);
    EXPECT_TRUE(log.contains("font.ttf"));
}

TEST(Utf8, CountsAndErasesCharactersNotBytes) {
    // The accented letter takes two bytes, so six bytes count as five characters.
    EXPECT_EQ(engine::utf8::length("h\xC3\xA9llo"), 5u);
    std::string text = "ab\xE2\x82\xAC";  // "ab€"
    engine::utf8::eraseLast(text);
    EXPECT_EQ(text, "ab");
    // Two characters here are four bytes; cutting by bytes would keep just the first.
    EXPECT_EQ(engine::utf8::prefix("\xC3\xA9\xC3\xA9x", 2), "\xC3\xA9\xC3\xA9");
    EXPECT_EQ(engine::utf8::length("\xFF\xFE"), 2u);  // bad bytes count one each
    EXPECT_EQ(engine::utf8::encode(engine::utf8::decode("\xF0\x9F\x98\x80")), "\xF0\x9F\x98\x80");
    // The replacement character itself is text; bytes that decode to it are not.
    EXPECT_TRUE(engine::utf8::isValid("a\xEF\xBF\xBD\xF0\x9F\x98\x80"));
    // In order: a byte UTF-8 never uses, a lead byte with nothing after it, an overlong zero, a
    // surrogate (U+D800), and U+110000, one past the last code point.
    for (const char* bad : {"\xFF", "a\xC3", "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80"})
        EXPECT_FALSE(engine::utf8::isValid(bad)) << bad;
}

}  // namespace
