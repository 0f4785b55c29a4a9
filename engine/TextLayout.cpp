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

float measure(Font& font, const std::vector<char32_t>& codes) {
    float w = 0;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (i > 0) w += font.kerning(codes[i - 1], codes[i]);
        w += font.advance(codes[i]);
    }
    return w;
}

// The width of a line `width` wide, ending in codes[from - 1] when `joined`, once codes[from,
// to) are set after it: the additions measure() makes, in its order, so the sums are the same.
// It stops once past `limit`: whether a word fits costs no more than a line's width.
float extend(Font& font, float width, bool joined, const std::vector<char32_t>& codes,
             std::size_t from, std::size_t to, float limit) {
    for (std::size_t i = from; i < to && width <= limit; ++i) {
        if (joined || i > from) width += font.kerning(codes[i - 1], codes[i]);
        width += font.advance(codes[i]);
    }
    return width;
}

// Breaks one paragraph into lines no wider than maxWidth (when maxWidth > 0). Each character is
// measured a bounded number of times, so a long text costs in proportion to its length.
void wrap(Font& font, const std::vector<char32_t>& paragraph, float maxWidth,
          std::vector<Line>& lines) {
    const float whole = measure(font, paragraph);
    if (maxWidth <= 0 || whole <= maxWidth) {
        lines.push_back({paragraph, whole});
        return;
    }
    std::vector<char32_t> current;
    float currentWidth = 0;
    std::size_t i = 0;
    while (i < paragraph.size()) {
        // The next word with the spaces in front of it.
        std::size_t end = i;
        while (end < paragraph.size() && paragraph[end] == U' ') ++end;
        while (end < paragraph.size() && paragraph[end] != U' ') ++end;
        // The line so far ends just before i: its words are taken whole, spaces and all.
        const float candidate =
            extend(font, currentWidth, !current.empty(), paragraph, i, end, maxWidth);
        if (candidate <= maxWidth) {
            current.insert(current.end(), paragraph.begin() + i, paragraph.begin() + end);
            currentWidth = candidate;
            i = end;
            continue;
        }
        if (!current.empty()) {
            lines.push_back({current, currentWidth});
            current.clear();
            currentWidth = 0;
            while (i < paragraph.size() && paragraph[i] == U' ') ++i;  // no leading spaces
            continue;
        }
        // A word wider than the box: as many characters as fit (at least one).
        std::size_t cut = i + 1;
        float partWidth = extend(font, 0, false, paragraph, i, cut, maxWidth);
        while (cut < end) {
            const float longer = extend(font, partWidth, true, paragraph, cut, cut + 1, maxWidth);
            if (longer > maxWidth) break;
            partWidth = longer;
            ++cut;
        }
        lines.push_back(
            {std::vector<char32_t>(paragraph.begin() + i, paragraph.begin() + cut), partWidth});
        i = cut;
    }
    if (!current.empty()) lines.push_back({current, currentWidth});
}

}  // namespace

TextLayout TextLayout::make(Font& font, const std::string& text, const TextLayoutOptions& options) {
    TextLayout layout;
    const float outline = std::max(0.0f, options.outlineWidth);
    layout.outline_ = outline;
    std::vector<Line> lines;
    if (!text.empty()) {
        std::vector<char32_t> paragraph;
        const float maxWidth =
            options.boxWidth > 0 ? std::max(1.0f, options.boxWidth - 2 * outline) : 0;
        for (char32_t c : utf8::decode(text)) {
            if (c == U'\n') {
                wrap(font, paragraph, maxWidth, lines);
                paragraph.clear();
            } else if (c != U'\r') {
                paragraph.push_back(c);
            }
        }
        wrap(font, paragraph, maxWidth, lines);
    }
    layout.lineCount_ = lines.size();
    float widest = 0;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    const float blockHeight = static_cast<float>(lines.size()) * font.lineHeight();
    layout.textWidth_ = lines.empty() ? 0 : widest + 2 * outline;
    layout.textHeight_ = lines.empty() ? 0 : blockHeight + 2 * outline;
    layout.width_ =
        options.boxWidth > 0 ? options.boxWidth : (lines.empty() ? 0 : widest + 2 * outline);
    layout.height_ =
        options.boxHeight > 0 ? options.boxHeight : (lines.empty() ? 0 : blockHeight + 2 * outline);

    const float innerWidth = layout.width_ - 2 * outline;
    const float innerHeight = layout.height_ - 2 * outline;
    float top = outline;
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
            x += font.advance(line.codes[i]);
        }
    }
    return layout;
}

Image TextLayout::render(Font& font, Rgba textColor, Rgba outlineColor, int* left, int* top,
                         const TextClip* clip) const {
    // The image covers the layout box and any ink that reaches past it (glyphs overhanging
    // their advance, the outline around them), so nothing is cut off; with a clip, only the
    // part inside it, and glyphs wholly outside it are never looked at.
    const int radius0 = static_cast<int>(std::ceil(outline_));
    int minX = 0, minY = 0;
    int maxX = static_cast<int>(std::ceil(width_)), maxY = static_cast<int>(std::ceil(height_));
    // No glyph's ink lies further than this from its pen position.
    const float reach = 2 * font.pixelSize() + font.lineHeight() + static_cast<float>(radius0);
    const auto outside = [&](const PlacedGlyph& placed) {
        return clip != nullptr && (placed.x + reach < static_cast<float>(clip->x0) ||
                                   placed.x - reach > static_cast<float>(clip->x1) ||
                                   placed.baseline + reach < static_cast<float>(clip->y0) ||
                                   placed.baseline - reach > static_cast<float>(clip->y1));
    };
    for (const PlacedGlyph& placed : glyphs_) {
        if (outside(placed)) continue;
        const Font::Glyph& g = font.glyph(placed.code);
        if (g.width == 0 || g.rows == 0) continue;
        const int gx = static_cast<int>(std::lround(placed.x)) + g.left;
        const int gy = static_cast<int>(std::lround(placed.baseline)) - g.top;
        minX = std::min(minX, gx - radius0);
        minY = std::min(minY, gy - radius0);
        maxX = std::max(maxX, gx + g.width + radius0);
        maxY = std::max(maxY, gy + g.rows + radius0);
    }
    // The image covers `shown`; the text is laid down over `work`, which reaches an outline's
    // width further (where it lies inside the ink), so that the outline at the clip's edge is
    // the one of the whole.
    int x0 = minX, y0 = minY, x1 = maxX, y1 = maxY;
    if (clip != nullptr) {
        x0 = std::max(minX, clip->x0);
        y0 = std::max(minY, clip->y0);
        x1 = std::max(x0, std::min(maxX, clip->x1));
        y1 = std::max(y0, std::min(maxY, clip->y1));
    }
    if (left) *left = x0;
    if (top) *top = y0;
    const int w = x1 - x0;
    const int h = y1 - y0;
    Image image(w, h);
    if (width_ <= 0 || height_ <= 0 || w <= 0 || h <= 0) return image;
    const int radius = radius0;
    const int wx0 = std::max(minX, x0 - radius), wy0 = std::max(minY, y0 - radius);
    const int ww = std::min(maxX, x1 + radius) - wx0, wh = std::min(maxY, y1 + radius) - wy0;

    // Coverage of the text alone.
    std::vector<uint8_t> mask(static_cast<std::size_t>(ww) * wh, 0);
    for (const PlacedGlyph& placed : glyphs_) {
        if (outside(placed)) continue;
        const Font::Glyph& g = font.glyph(placed.code);
        const int ox = static_cast<int>(std::lround(placed.x)) + g.left - wx0;
        const int oy = static_cast<int>(std::lround(placed.baseline)) - g.top - wy0;
        for (int y = 0; y < g.rows; ++y) {
            const int py = oy + y;
            if (py < 0 || py >= wh) continue;
            for (int x = 0; x < g.width; ++x) {
                const int px = ox + x;
                if (px < 0 || px >= ww) continue;
                uint8_t& m = mask[static_cast<std::size_t>(py) * ww + px];
                m = std::max(m, g.coverage[static_cast<std::size_t>(y) * g.width + x]);
            }
        }
    }

    // The outline is the text grown by a disc of the outline's radius.
    std::vector<uint8_t> grown;
    if (radius > 0) {
        grown.assign(mask.size(), 0);
        std::vector<std::pair<int, int>> disc;
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx)
                if (dx * dx + dy * dy <= radius * radius) disc.emplace_back(dx, dy);
        for (int y = 0; y < wh; ++y) {
            for (int x = 0; x < ww; ++x) {
                const uint8_t m = mask[static_cast<std::size_t>(y) * ww + x];
                if (m == 0) continue;
                for (auto [dx, dy] : disc) {
                    const int px = x + dx, py = y + dy;
                    if (px < 0 || py < 0 || px >= ww || py >= wh) continue;
                    uint8_t& g = grown[static_cast<std::size_t>(py) * ww + px];
                    g = std::max(g, m);
                }
            }
        }
    }

    if (radius == 0) {
        // Text alone: its colour with the coverage as alpha, the same values as the mix below
        // gives without an outline, looked up once per coverage level.
        uint8_t alphaOf[256];
        for (int m = 0; m < 256; ++m) {
            const float ta = static_cast<float>(m) / 255.0f * textColor.a / 255.0f;
            alphaOf[m] = static_cast<uint8_t>(std::lround(ta * 255));
        }
        for (int y = 0; y < h; ++y) {
            const uint8_t* row = &mask[static_cast<std::size_t>(y + y0 - wy0) * ww +
                                       static_cast<std::size_t>(x0 - wx0)];
            for (int x = 0; x < w; ++x) {
                if (alphaOf[row[x]] == 0) continue;
                image.setPixel(x, y, {textColor.r, textColor.g, textColor.b, alphaOf[row[x]]});
            }
        }
        return image;
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y + y0 - wy0) * ww +
                                  static_cast<std::size_t>(x + x0 - wx0);
            const float ta = mask[i] / 255.0f * textColor.a / 255.0f;
            const float oa = radius > 0 ? grown[i] / 255.0f * outlineColor.a / 255.0f : 0.0f;
            const float a = ta + oa * (1 - ta);
            if (a <= 0) continue;
            const auto mix = [&](uint8_t t, uint8_t o) {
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
