/*
 * Text goes through two stages: relayout() measures it at once and sets the content size, while
 * painting waits until getRenderedImage() finds paintDirty_ set. Setters that affect the measure
 * call relayout(); a change of text colour only marks the paint as stale. draw() places the cached
 * texture relative to the content box and lets the renderer apply tint and opacity.
 */
#include "engine/Label.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Renderer.h"

namespace engine {

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment horizontal,
                            TextVAlignment vertical) {
    auto* label = new Label();
    // Until init() succeeds the label is owned here and deleted directly; only a usable label
    // reaches the autorelease pool.
    if (!label->init(text, fontFile, fontSize, dimensions, horizontal, vertical)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool Label::init(const std::string& text, const std::string& fontFile, float fontSize,
                 const Size& dimensions, TextHAlignment horizontal, TextVAlignment vertical) {
    const std::filesystem::path path = FileUtils::fullPath(fontFile);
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
    // Must come after font_, text_ and options_ are set, because the layout reads all three.
    relayout();
    return true;
}

void Label::relayout() {
    layout_ = TextLayout::make(*font_, displayedText(), options_);
    setContentSize({layout_.width(), layout_.height()});
    paintDirty_ = true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

// Colour does not change the measure, so the layout and content size stay as they are.
void Label::setTextColor(const Color4B& color) {
    textColor_ = color;
    paintDirty_ = true;
}

void Label::enableOutline(const Color4B& color, int width) {
    outlineColor_ = color;
    // The outline width is a layout option, hence the new layout; negative widths count as 0.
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
    if (paintDirty_ || !texture_) {
        // The text and outline colours are baked into the pixels here. A subclass whose
        // displayedTextColor() changes its answer needs relayout() or setTextColor() before the
        // new colour shows.
        const Color4B t = displayedTextColor();
        Image pixels =
            layout_.render(*font_, {t.r, t.g, t.b, t.a},
                           {outlineColor_.r, outlineColor_.g, outlineColor_.b, outlineColor_.a},
                           &imageLeft_, &imageTop_);
        if (texture_)
            texture_->replaceImage(std::move(pixels));
        else
            texture_ = Texture::create(std::move(pixels));
        paintDirty_ = false;
    }
    return texture_->image();
}

void Label::draw(Renderer& renderer, const Transform& transform) {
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
    // imageTop_ counts downwards from the content's top, while node space counts upwards. With a
    // content height of 40, imageTop_ -3 and an image 46 high, top is 43 and the lower edge -3:
    // three units of ink beyond the box on either side.
    const float top = size.height - static_cast<float>(imageTop_);
    quad.destination = Rect(x, top - h, w, h);
    quad.transform = transform;
    // Tint and fade are applied by the renderer, so changing them needs no repaint.
    quad.color = Color4B(getDisplayedColor(), getDisplayedOpacity());
    renderer.drawTexturedQuad(quad);
}

}  // namespace engine
