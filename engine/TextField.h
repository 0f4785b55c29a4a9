#pragma once
// TextFieldTTF: a label the player types into, with a placeholder shown while it is empty and a
// delegate that may refuse attaching, detaching, each inserted character and each deletion.
//
//   auto* field = engine::TextFieldTTF::create("room name here..", "fonts/comicbd.ttf", 35);
//   field->setDelegate(this);                          // a TextFieldDelegate
//   field->setPlaceholderColor({255, 255, 255, 90});
//   field->setTextColor({255, 255, 255, 255});
//   field->setCursorEnabled(true); field->setCursorChar('|');
//   field->attachWithIME();                            // keyboard up; typing goes here
//   field->detachWithIME();
//   field->getString(); field->getCharCount();         // characters, not bytes
//
// Delegate answers are "refuse?": true refuses the step. setString() sets the text without
// asking the delegate. While the field is attached the cursor character is drawn after the
// text (before the placeholder when the field is empty).
#include <string>

#include "engine/Label.h"

namespace engine {

class TextFieldTTF;

class TextFieldDelegate {
  public:
    virtual ~TextFieldDelegate() = default;
    virtual bool onTextFieldAttachWithIME(TextFieldTTF*) { return false; }
    virtual bool onTextFieldDetachWithIME(TextFieldTTF*) { return false; }
    // `text` is one character (UTF-8), "\n" for the enter key.
    virtual bool onTextFieldInsertText(TextFieldTTF*, const std::string& text) {
        (void)text;
        return false;
    }
    // `deleted` is the character that would go.
    virtual bool onTextFieldDeleteBackward(TextFieldTTF*, const std::string& deleted) {
        (void)deleted;
        return false;
    }
};

class TextFieldTTF : public Label {
  public:
    // nullptr (and a log line) when the font cannot be read.
    static TextFieldTTF* create(const std::string& placeholder, const std::string& fontFile,
                                float fontSize);
    ~TextFieldTTF() override;

    void setDelegate(TextFieldDelegate* delegate) { delegate_ = delegate; }
    TextFieldDelegate* getDelegate() const { return delegate_; }

    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setPlaceholderColor(const Color4B& color);
    const Color4B& getPlaceholderColor() const { return placeholderColor_; }
    void setCursorEnabled(bool enabled);
    void setCursorChar(char32_t cursor);

    // Answer whether the field is attached afterwards (or detached, for detach).
    bool attachWithIME();
    bool detachWithIME();
    bool isAttachedWithIME() const { return attached_; }

    // One character typed (or "\n"); answers whether it was taken.
    bool insertText(const std::string& character);
    bool deleteBackward();
    std::size_t getCharCount() const;

    void cleanup() override;

  protected:
    TextFieldTTF() = default;
    std::string displayedText() const override;
    Color4B displayedTextColor() const override;

  private:
    friend class TextInput;
    void dropAttachment();  // detached from outside, without asking the delegate

    TextFieldDelegate* delegate_ = nullptr;
    std::string placeholder_;
    Color4B placeholderColor_{127, 127, 127, 255};
    bool cursorEnabled_ = false;
    char32_t cursor_ = U'|';
    bool attached_ = false;
};

}  // namespace engine
