#pragma once
// TextLayout: places the characters of a text in lines with a Font, and paints them into an
// RGBA Image with an optional outline. Labels and text fields use it; it needs no renderer, so
// sizes and pixels are the same headless and on screen.
//
//   engine::TextLayoutOptions options;
//   options.boxWidth = 300;                       // 0: one line per '\n', no wrapping
//   options.horizontal = engine::TextHAlignment::CENTER;
//   options.outlineWidth = 3;
//   engine::TextLayout layout = engine::TextLayout::make(*font, "input your room name", options);
//   layout.width(); layout.height();              // the label's content size
//   engine::Image pixels = layout.render(*font, {255, 204, 0, 255}, {61, 27, 5, 255});
//
// Sizes: without a box the width is the widest line and the height is the number of lines times
// the font's line spacing; the outline adds its width on every side. A box fixes the size (a box
// height of 0 keeps the measured height); text wider than the box wraps at spaces, or inside a
// word that alone is too wide.
#include <string>
#include <vector>

#include "engine/Font.h"
#include "engine/Image.h"

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

struct TextLayoutOptions {
    float boxWidth = 0;
    float boxHeight = 0;
    TextHAlignment horizontal = TextHAlignment::LEFT;
    TextVAlignment vertical = TextVAlignment::TOP;
    float outlineWidth = 0;
};

// A part of a layout's box in pixels from its top-left corner (x to the right, y down), ends
// excluded.
struct TextClip {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

class TextLayout {
  public:
    struct PlacedGlyph {
        char32_t code = 0;
        float x = 0;         // pen position from the image's left edge
        float baseline = 0;  // from the image's top edge, down
    };

    static TextLayout make(Font& font, const std::string& text, const TextLayoutOptions& options);

    float width() const { return width_; }
    float height() const { return height_; }
    // The lines' own extent, outline included, whatever the box: larger than the box when text
    // overflows a box of fixed size (its ink is painted past the box).
    float textWidth() const { return textWidth_; }
    float textHeight() const { return textHeight_; }
    std::size_t lineCount() const { return lineCount_; }
    const std::vector<PlacedGlyph>& glyphs() const { return glyphs_; }

    // The text in `textColor` over its outline in `outlineColor` (no outline when the width is
    // 0), on a transparent image that covers the ceil(width) x ceil(height) box and any ink
    // reaching past it. `left` and `top` receive where the image's top-left corner lies from
    // the box's top-left (0 or negative: further left, higher up). With a clip the image covers
    // only what lies inside it, and costs no more than its size whatever the text's length.
    Image render(Font& font, Rgba textColor, Rgba outlineColor, int* left = nullptr,
                 int* top = nullptr, const TextClip* clip = nullptr) const;

  private:
    float width_ = 0;
    float height_ = 0;
    float textWidth_ = 0;
    float textHeight_ = 0;
    float outline_ = 0;
    std::size_t lineCount_ = 0;
    std::vector<PlacedGlyph> glyphs_;
};

}  // namespace engine
