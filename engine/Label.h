#pragma once
// Label: a line or a box of TrueType text, with its own text colour and an optional outline.
//
//   engine::Label* l = engine::Label::createWithTTF("Music", "fonts/SNAPHAND-V1-FREE.ttf", 40);
//   engine::Label* boxed = engine::Label::createWithTTF("room", "fonts/comicbd.ttf", 20,
//       {200, 40}, engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
//   l->setTextColor({255, 204, 0, 255});
//   l->enableOutline({61, 27, 5, 255}, 3);
//   l->setString("Sound Effect");                 // lays out again; content size follows
//
// The content size is measured from the font's real metrics at once (no renderer needed): see
// TextLayout. The anchor starts at the centre. The font is a resource name; a font that cannot
// be read logs its name and gives nullptr from createWithTTF. The node's colour tints the
// painted text, its opacity fades it.
//
// A label's cost is bounded whatever text it is given (a name from a peer, a host's notice):
// laying out is in proportion to the text's length, and a label larger than PAINT_WHOLE_SIDE
// in either side (its text's lines counted, when they overflow its box) paints only the part of
// it that lies on the screen (snapped out to a grid of 64,
// so that a label that moves a little is not painted again), never more than PAINT_MAX_SIDE a
// side.
#include <memory>
#include <optional>
#include <string>

#include "engine/Font.h"
#include "engine/Node.h"
#include "engine/TextLayout.h"
#include "engine/Texture.h"

namespace engine {

class Label : public Node {
  public:
    static Label* createWithTTF(const std::string& text, const std::string& fontFile,
                                float fontSize, const Size& dimensions = Size(),
                                TextHAlignment horizontal = TextHAlignment::LEFT,
                                TextVAlignment vertical = TextVAlignment::TOP);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    // An outline of `width` pixels around every character (width 0: none).
    void enableOutline(const Color4B& color, int width);
    void disableOutline() { enableOutline(outlineColor_, 0); }
    // A box size (0 in a side: measured); text wider than the box wraps.
    void setDimensions(float width, float height);
    void setHorizontalAlignment(TextHAlignment alignment);
    void setVerticalAlignment(TextVAlignment alignment);
    void setAlignment(TextHAlignment horizontal, TextVAlignment vertical);
    float getFontSize() const { return font_->pixelSize(); }
    const std::string& getFontFile() const { return fontFile_; }
    std::size_t getLineCount() const { return layout_.lineCount(); }

    void draw(Renderer& renderer, const Transform& transform) override;
    // The painted text as drawn (painted on demand): for tests and the text field.
    const Image& getRenderedImage();

    static constexpr float PAINT_WHOLE_SIDE = 2048;
    static constexpr int PAINT_MAX_SIDE = 4096;

  protected:
    Label() = default;
    bool init(const std::string& text, const std::string& fontFile, float fontSize,
              const Size& dimensions, TextHAlignment horizontal, TextVAlignment vertical);
    // Lays the text out again (content size changes at once; pixels on the next draw).
    void relayout();
    // What is drawn: the label's own text; a text field shows its placeholder or cursor.
    virtual std::string displayedText() const { return text_; }
    virtual Color4B displayedTextColor() const { return textColor_; }

  private:
    std::string text_;
    std::string fontFile_;
    std::shared_ptr<Font> font_;
    TextLayoutOptions options_;
    TextLayout layout_;
    Color4B textColor_{255, 255, 255, 255};
    Color4B outlineColor_{0, 0, 0, 255};
    TexturePtr texture_;
    // The part of a large label to paint for a drawing by `transform`; nullopt: all of it.
    std::optional<TextClip> paintClipFor(const Transform& transform) const;

    int imageLeft_ = 0;  // the painted image's top-left from the content's top-left (pixels)
    int imageTop_ = 0;
    bool paintDirty_ = true;
    std::optional<TextClip> paintClip_;  // what the painted image covers; nullopt: all
};

}  // namespace engine
