/*
 * Lays out a string in a font, paints it into an image and draws that as one textured quad.
 * Changes to text, outline, box or alignment lay the text out again at once, while a new colour
 * only marks the image as out of date. Painting itself waits until the image is asked for. Drawing
 * first settles which part of a large label to paint, since a changed part also calls for a
 * repaint, and only then fetches the image and places it.
 */
#include "engine/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Renderer.h"

namespace engine {

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment horizontal,
                            TextVAlignment vertical) {
    auto* label = new Label();
    if (!label->init(text, fontFile, fontSize, dimensions, horizontal, vertical)) {
        // Not yet handed to autorelease, so it is deleted directly here.
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool Label::init(const std::string& text, const std::string& fontFile, float fontSize,
                 const Size& dimensions, TextHAlignment horizontal, TextVAlignment vertical) {
    const std::filesystem::path path = FileUtils::fullPath(fontFile);
    // The font comes before everything else because relayout dereferences it.
    font_ = path.empty() ? nullptr : Font::load(path, fontSize);
    if (!font_) {
        log("Label: no font %s", fontFile.c_str());
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    text_ = text;
    fontFile_ = fontFile;
    options_.boxWidth = dimensions.width;
    options_.boxHeight = dimensions.height;
    options_.horizontal = horizontal;
    options_.vertical = vertical;
    // Comes last, as it reads the text and options set above.
    relayout();
    return true;
}

void Label::relayout() {
    layout_ = TextLayout::make(*font_, displayedText(), options_);
    setContentSize({layout_.width(), layout_.height()});
    paintDirty_ = true;
}

void Label::setString(const std::string& text) {
    // Setting the same text again costs neither a layout nor a repaint.
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setTextColor(const Color4B& color) {
    // Colour does not move glyphs, so the layout and content size stand.
    textColor_ = color;
    paintDirty_ = true;
}

void Label::enableOutline(const Color4B& color, int width) {
    outlineColor_ = color;
    // The outline width is a layout option, so changing it needs a new layout; a negative width
    // counts as none.
    options_.outlineWidth = static_cast<float>(width > 0 ? width : 0);
    relayout();
}

void Label::setDimensions(float width, float height) {
    options_.boxWidth = width;
    options_.boxHeight = height;
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment alignment) {
    options_.horizontal = alignment;
    relayout();
}

void Label::setVerticalAlignment(TextVAlignment alignment) {
    options_.vertical = alignment;
    relayout();
}

void Label::setAlignment(TextHAlignment horizontal, TextVAlignment vertical) {
    options_.horizontal = horizontal;
    options_.vertical = vertical;
    relayout();
}

const Image& Label::getRenderedImage() {
    // Uses the clip left by the last draw; before any draw there is none and the whole text is
    // painted. Rendering also sets imageLeft_ and imageTop_, which draw needs to place the quad.
    if (paintDirty_ || !texture_) {
        const Color4B t = displayedTextColor();
        Image pixels =
            layout_.render(*font_, {t.r, t.g, t.b, t.a},
                           {outlineColor_.r, outlineColor_.g, outlineColor_.b, outlineColor_.a},
                           &imageLeft_, &imageTop_, paintClip_ ? &*paintClip_ : nullptr);
        // A repaint keeps the texture object and changes only its picture.
        if (texture_)
            texture_->replaceImage(std::move(pixels));
        else
            texture_ = Texture::create(std::move(pixels));
        paintDirty_ = false;
    }
    return texture_->image();
}

std::optional<TextClip> Label::paintClipFor(const Transform& transform) const {
    const Size& size = getContentSize();
    // Text that overflows a box of fixed size is painted past it: its lines count too.
    const float width = std::max(size.width, layout_.textWidth());
    const float height = std::max(size.height, layout_.textHeight());
    // No clip means the whole text is painted, so a small label is not repainted because it moves.
    if (width <= PAINT_WHOLE_SIDE && height <= PAINT_WHOLE_SIDE) return std::nullopt;
    // The screen in the label's own space, snapped out to a grid so that small moves keep the
    // same part: a large label that moves is painted again every GRID units of its way.
    const Size& visible = Director::shared().getVisibleSize();
    const Rect shown = transform.inverse().applyToRect({0, 0, visible.width, visible.height});
    constexpr float GRID = 64;
    const auto down = [](float v) {
        // Snaps outwards together with up: 100 becomes 64 here and 128 there, and -10 becomes -64
        // here. The clamp keeps extreme values within what the casts to int below can hold.
        return static_cast<float>(std::floor(std::clamp(v, -1e7f, 1e7f) / GRID) * GRID);
    };
    const auto up = [](float v) {
        return static_cast<float>(std::ceil(std::clamp(v, -1e7f, 1e7f) / GRID) * GRID);
    };
    // From the content's top-left, y down.
    float x0 = down(shown.getMinX()), x1 = up(shown.getMaxX());
    // The node's y runs up and the clip's runs down, so the top edge comes from getMaxY. With a
    // height of 2000 and y from 500 to 1268 shown, 732 to 1500 snaps to 704 to 1536.
    float y0 = down(size.height - shown.getMaxY()), y1 = up(size.height - shown.getMinY());
    // A label shrunk to almost nothing shows little of its text: its middle part at most.
    const auto cap = [](float& low, float& high) {
        if (high - low <= PAINT_MAX_SIDE) return;
        const float middle = std::floor((low + high) / 2);
        low = middle - PAINT_MAX_SIDE / 2;
        high = middle + PAINT_MAX_SIDE / 2;
    };
    cap(x0, x1);
    cap(y0, y1);
    return TextClip{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1),
                    static_cast<int>(y1)};
}

void Label::draw(Renderer& renderer, const Transform& transform) {
    const std::optional<TextClip> clip = paintClipFor(transform);
    // Both must be absent, or both present with equal edges.
    const bool sameClip = clip.has_value() == paintClip_.has_value() &&
                          (!clip || (clip->x0 == paintClip_->x0 && clip->y0 == paintClip_->y0 &&
                                     clip->x1 == paintClip_->x1 && clip->y1 == paintClip_->y1));
    if (!sameClip) {
        // Stored before getRenderedImage, which paints with it.
        paintClip_ = clip;
        paintDirty_ = true;
    }
    // Must run before texture_ is used, since the first call creates it.
    const Image& pixels = getRenderedImage();
    if (pixels.empty()) return;
    TexturedQuad quad;
    quad.texture = texture_->idFor(renderer);
    if (quad.texture == NO_TEXTURE) return;
    const float w = static_cast<float>(pixels.width()), h = static_cast<float>(pixels.height());
    quad.source = Rect(0, 0, w, h);
    // The painted image is whole pixels placed from the content's top-left corner; ink past the
    // content box (overhanging glyphs) is drawn too.
    const Size& size = getContentSize();
    const float x = static_cast<float>(imageLeft_);
    // Turns the offset down from the content's top into a y that runs up. With a content height of
    // 40, imageTop_ -2 and an image 46 high, the top is at 42 and the bottom at -4.
    const float top = size.height - static_cast<float>(imageTop_);
    quad.destination = Rect(x, top - h, w, h);
    quad.transform = transform;
    // The text and outline colours are already in the pixels; the node's displayed colour and
    // opacity go with the quad.
    quad.color = Color4B(getDisplayedColor(), getDisplayedOpacity());
    renderer.drawTexturedQuad(quad);
}

}  // namespace engine
