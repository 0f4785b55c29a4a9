/*
 * Breaks text into lines, places each glyph and paints the result into an image with an optional
 * outline. Layout decodes the text, wraps it paragraph by paragraph, settles the box size and then
 * walks a pen along each line to record glyph positions. Rendering reads those positions back,
 * builds a coverage mask, grows it for the outline and blends the two colours. Both stages measure
 * y downwards from the top of the box, and rendering needs the same font that the layout was made
 * with.
 */
#include "engine/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/Utf8.h"

namespace engine {

namespace {

// The width is measured once, when the line is complete, and later used for alignment and for the
// box width.
struct Line {
    std::vector<char32_t> codes;
    float width = 0;
};

// Kerning applies between neighbours, so the first glyph has none. The pen in make() must advance
// by the same sums, or centred and right-aligned lines would be off.
float measure(Font& font, const std::vector<char32_t>& codes) {
    float w = 0;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (i > 0) w += font.kerning(codes[i - 1], codes[i]);
        w += font.glyph(codes[i]).advance;
    }
    return w;
}

// Breaks one paragraph into lines no wider than maxWidth (when maxWidth > 0).
void wrap(Font& font, const std::vector<char32_t>& paragraph, float maxWidth,
          std::vector<Line>& lines) {
    // An empty paragraph also ends here and adds a line of width 0, which is how blank lines keep
    // their height.
    if (maxWidth <= 0 || measure(font, paragraph) <= maxWidth) {
        lines.push_back({paragraph, measure(font, paragraph)});
        return;
    }
    // With glyphs 10 wide, no kerning and a limit of 50, "ab cdef gh" becomes "ab", "cdef" and
    // "gh", since "ab cdef" would need 70.
    std::vector<char32_t> current;
    std::size_t i = 0;
    while (i < paragraph.size()) {
        // The next word with the spaces in front of it.
        std::size_t end = i;
        while (end < paragraph.size() && paragraph[end] == U' ') ++end;
        while (end < paragraph.size() && paragraph[end] != U' ') ++end;
        std::vector<char32_t> candidate = current;
        candidate.insert(candidate.end(), paragraph.begin() + i, paragraph.begin() + end);
        if (measure(font, candidate) <= maxWidth) {
            current = std::move(candidate);
            i = end;
            continue;
        }
        // The word did not fit behind the text so far. That line is closed and the same word is
        // tried again on an empty one, without its leading spaces.
        if (!current.empty()) {
            lines.push_back({current, measure(font, current)});
            current.clear();
            while (i < paragraph.size() && paragraph[i] == U' ') ++i;  // no leading spaces
            continue;
        }
        // A word wider than the box: as many characters as fit (at least one).
        std::size_t cut = i + 1;
        // With the same numbers, an eight-letter word gives a line of five. The other three
        // letters are then treated as a new word and may share their line with what follows.
        // Taking at least one character keeps the loop moving even if a single glyph is too wide.
        while (cut < end) {
            std::vector<char32_t> part(paragraph.begin() + i, paragraph.begin() + cut + 1);
            if (measure(font, part) > maxWidth) break;
            ++cut;
        }
        std::vector<char32_t> part(paragraph.begin() + i, paragraph.begin() + cut);
        lines.push_back({part, measure(font, part)});
        i = cut;
    }
    if (!current.empty()) lines.push_back({current, measure(font, current)});
}

}  // namespace

TextLayout TextLayout::make(Font& font, const std::string& text, const TextLayoutOptions& options) {
    TextLayout layout;
    const float outline = std::max(0.0f, options.outlineWidth);
    layout.outline_ = outline;
    std::vector<Line> lines;
    if (!text.empty()) {
        std::vector<char32_t> paragraph;
        // The outline takes room on both sides: a box of 100 with outline 3 leaves 94 for text.
        // The lower bound of 1 matters because wrap() reads 0 as "do not wrap", which a narrow box
        // must not turn into.
        const float maxWidth =
            options.boxWidth > 0 ? std::max(1.0f, options.boxWidth - 2 * outline) : 0;
        for (char32_t c : utf8::decode(text)) {
            if (c == U'\n') {
                wrap(font, paragraph, maxWidth, lines);
                paragraph.clear();
            } else if (c != U'\r') {
                // Carriage returns are dropped, so "\r\n" counts as one line break.
                paragraph.push_back(c);
            }
        }
        // The last paragraph has no line feed to close it. Text ending in a line feed therefore
        // gets a blank last line.
        wrap(font, paragraph, maxWidth, lines);
    }
    layout.lineCount_ = lines.size();
    float widest = 0;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    const float blockHeight = static_cast<float>(lines.size()) * font.lineHeight();
    // A given box size wins over the text's own. Without one the box fits the text plus its
    // outline, and empty text gives 0.
    layout.width_ =
        options.boxWidth > 0 ? options.boxWidth : (lines.empty() ? 0 : widest + 2 * outline);
    layout.height_ =
        options.boxHeight > 0 ? options.boxHeight : (lines.empty() ? 0 : blockHeight + 2 * outline);

    const float innerWidth = layout.width_ - 2 * outline;
    const float innerHeight = layout.height_ - 2 * outline;
    float top = outline;
    // Box height 100, outline 2 and a text block of 60: the inner height is 96, so the text starts
    // at 2 + 36 / 2 = 20. A block taller than the box gives a negative shift and sticks out at
    // both ends.
    if (options.vertical == TextVAlignment::CENTER) top += (innerHeight - blockHeight) / 2;
    if (options.vertical == TextVAlignment::BOTTOM) top += innerHeight - blockHeight;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        float x = outline;
        if (options.horizontal == TextHAlignment::CENTER) x += (innerWidth - line.width) / 2;
        if (options.horizontal == TextHAlignment::RIGHT) x += innerWidth - line.width;
        const float baseline = top + static_cast<float>(l) * font.lineHeight() + font.ascender();
        for (std::size_t i = 0; i < line.codes.size(); ++i) {
            if (i > 0) x += font.kerning(line.codes[i - 1], line.codes[i]);
            layout.glyphs_.push_back({line.codes[i], x, baseline});
            x += font.glyph(line.codes[i]).advance;
        }
    }
    return layout;
}

// left and top receive the image's corner relative to the layout box. They are 0, or negative when
// ink reaches past the box's left or top edge, and the caller needs them to put the picture in the
// right place.
Image TextLayout::render(Font& font, Rgba textColor, Rgba outlineColor, int* left, int* top) const {
    // The image covers the layout box and any ink that reaches past it (glyphs overhanging
    // their advance, the outline around them), so nothing is cut off.
    const int radius0 = static_cast<int>(std::ceil(outline_));
    int minX = 0, minY = 0;
    int maxX = static_cast<int>(std::ceil(width_)), maxY = static_cast<int>(std::ceil(height_));
    for (const PlacedGlyph& placed : glyphs_) {
        const Font::Glyph& g = font.glyph(placed.code);
        if (g.width == 0 || g.rows == 0) continue;
        // The position is rounded exactly as in the mask pass below, so the bounds match the
        // pixels that are written.
        const int gx = static_cast<int>(std::lround(placed.x)) + g.left;
        const int gy = static_cast<int>(std::lround(placed.baseline)) - g.top;
        minX = std::min(minX, gx - radius0);
        minY = std::min(minY, gy - radius0);
        maxX = std::max(maxX, gx + g.width + radius0);
        maxY = std::max(maxY, gy + g.rows + radius0);
    }
    if (left) *left = minX;
    if (top) *top = minY;
    const int w = maxX - minX;
    const int h = maxY - minY;
    Image image(w, h);
    if (width_ <= 0 || height_ <= 0 || w <= 0 || h <= 0) return image;

    // Coverage of the text alone.
    std::vector<uint8_t> mask(static_cast<std::size_t>(w) * h, 0);
    for (const PlacedGlyph& placed : glyphs_) {
        const Font::Glyph& g = font.glyph(placed.code);
        const int ox = static_cast<int>(std::lround(placed.x)) + g.left - minX;
        const int oy = static_cast<int>(std::lround(placed.baseline)) - g.top - minY;
        for (int y = 0; y < g.rows; ++y) {
            const int py = oy + y;
            if (py < 0 || py >= h) continue;
            for (int x = 0; x < g.width; ++x) {
                const int px = ox + x;
                if (px < 0 || px >= w) continue;
                uint8_t& m = mask[static_cast<std::size_t>(py) * w + px];
                // Where glyphs overlap, the stronger coverage stays; adding them could overflow
                // the byte.
                m = std::max(m, g.coverage[static_cast<std::size_t>(y) * g.width + x]);
            }
        }
    }

    // The outline is the text grown by a disc of the outline's radius.
    std::vector<uint8_t> grown;
    // The radius is rounded up to whole pixels: an outline of 1.5 uses radius 2, whose disc has 13
    // offsets.
    const int radius = static_cast<int>(std::ceil(outline_));
    if (radius > 0) {
        grown.assign(mask.size(), 0);
        std::vector<std::pair<int, int>> disc;
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx)
                if (dx * dx + dy * dy <= radius * radius) disc.emplace_back(dx, dy);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const uint8_t m = mask[static_cast<std::size_t>(y) * w + x];
                if (m == 0) continue;
                for (auto [dx, dy] : disc) {
                    const int px = x + dx, py = y + dy;
                    if (px < 0 || py < 0 || px >= w || py >= h) continue;
                    uint8_t& g = grown[static_cast<std::size_t>(py) * w + px];
                    // The growth goes into a second buffer. Writing into the mask would let pixels
                    // just added spread again later in the scan.
                    g = std::max(g, m);
                }
            }
        }
    }

    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            const float ta = mask[i] / 255.0f * textColor.a / 255.0f;
            const float oa = radius > 0 ? grown[i] / 255.0f * outlineColor.a / 255.0f : 0.0f;
            // The text lies over the outline, which shows only through what the text leaves open.
            // With ta 0.5 and oa 1 the pixel is fully opaque, and a red of 255 over 0 becomes
            // 127.5, rounded to 128.
            const float a = ta + oa * (1 - ta);
            // Skipping clear pixels also keeps mix() from dividing by zero.
            if (a <= 0) continue;
            const auto mix = [&](uint8_t t, uint8_t o) {
                // Dividing by the total alpha stores the plain colour, not one already multiplied
                // by its alpha.
                return static_cast<uint8_t>(std::lround((t * ta + o * oa * (1 - ta)) / a));
            };
            image.setPixel(
                x, y,
                {mix(textColor.r, outlineColor.r), mix(textColor.g, outlineColor.g),
                 mix(textColor.b, outlineColor.b), static_cast<uint8_t>(std::lround(a * 255))});
        }
    }
    return image;
}

}  // namespace engine
