/*
 * Keeps an editable label in step with the keyboard and with a delegate that may refuse each step.
 * Typed characters arrive from TextInput, pass the delegate and then change the label's string,
 * while the placeholder and cursor are added only to the displayed text. The field's attached flag
 * and TextInput's pointer to the field must agree, so attaching and detaching change both.
 */
#include "engine/TextField.h"

#include "engine/TextInput.h"
#include "engine/Utf8.h"

namespace engine {

TextFieldTTF* TextFieldTTF::create(const std::string& placeholder, const std::string& fontFile,
                                   float fontSize) {
    auto* field = new TextFieldTTF();
    field->placeholder_ = placeholder;
    if (!field->init("", fontFile, fontSize, Size(), TextHAlignment::LEFT, TextVAlignment::TOP)) {
        // The field has not been handed to autorelease yet, so it is deleted directly.
        delete field;
        return nullptr;
    }
    field->autorelease();
    return field;
}

TextFieldTTF::~TextFieldTTF() {
    // TextInput holds a plain pointer, which must not outlive the field. The call does nothing if
    // another field is attached.
    TextInput::shared().detach(this);
}

void TextFieldTTF::cleanup() {
    // Leaving this way cannot be refused: the delegate is not asked.
    if (attached_) {
        attached_ = false;
        TextInput::shared().detach(this);
    }
    Label::cleanup();
}

void TextFieldTTF::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    relayout();
}

void TextFieldTTF::setPlaceholderColor(const Color4B& color) {
    placeholderColor_ = color;
    relayout();
}

void TextFieldTTF::setCursorEnabled(bool enabled) {
    cursorEnabled_ = enabled;
    relayout();
}

void TextFieldTTF::setCursorChar(char32_t cursor) {
    cursor_ = cursor;
    relayout();
}

bool TextFieldTTF::attachWithIME() {
    if (attached_) return true;
    if (delegate_ && delegate_->onTextFieldAttachWithIME(this)) return false;
    attached_ = true;
    // This may call dropAttachment() on the field attached before, so that field's delegate has no
    // say in the switch.
    TextInput::shared().attach(this);
    relayout();
    return true;
}

bool TextFieldTTF::detachWithIME() {
    if (!attached_) return true;
    if (delegate_ && delegate_->onTextFieldDetachWithIME(this)) return false;
    attached_ = false;
    TextInput::shared().detach(this);
    relayout();
    return true;
}

// TextInput is already replacing its pointer when it calls this, so there is no detach() call back
// to it.
void TextFieldTTF::dropAttachment() {
    attached_ = false;
    relayout();
}

bool TextFieldTTF::insertText(const std::string& character) {
    if (character.empty()) return false;
    if (delegate_ && delegate_->onTextFieldInsertText(this, character)) return false;
    if (character == "\n") {
        // Enter closes the keyboard; the field never holds a line feed.
        detachWithIME();
        return true;
    }
    setString(getString() + character);
    if (attached_) relayout();
    return true;
}

bool TextFieldTTF::deleteBackward() {
    const std::string& text = getString();
    if (text.empty()) return false;
    // Counts characters, not bytes: for "aé", three bytes long, the kept part is "a" and the
    // deleted part is the two bytes of "é".
    const std::size_t count = utf8::length(text);
    const std::string kept = utf8::prefix(text, count - 1);
    const std::string deleted = text.substr(kept.size());
    if (delegate_ && delegate_->onTextFieldDeleteBackward(this, deleted)) return false;
    setString(kept);
    return true;
}

std::size_t TextFieldTTF::getCharCount() const {
    return utf8::length(getString());
}

std::string TextFieldTTF::displayedText() const {
    std::string shown = getString().empty() ? placeholder_ : getString();
    if (attached_ && cursorEnabled_) {
        if (getString().empty()) shown.clear();
        utf8::append(shown, cursor_);
        if (getString().empty()) shown += placeholder_;
    }
    return shown;
}

Color4B TextFieldTTF::displayedTextColor() const {
    // The cursor of an empty field takes the placeholder's colour too, as one colour serves the
    // whole text.
    return getString().empty() ? placeholderColor_ : getTextColor();
}

}  // namespace engine
