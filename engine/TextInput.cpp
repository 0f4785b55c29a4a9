/*
 * Passes typed text to the one attached field and tells the listener when the keyboard should show
 * or hide. Fields attach and detach themselves here, and the pointer kept is a plain one.
 */
#include "engine/TextInput.h"

#include "engine/RefPtr.h"
#include "engine/TextField.h"
#include "engine/Utf8.h"

namespace engine {

TextInput& TextInput::shared() {
    static TextInput input;
    return input;
}

void TextInput::attach(TextFieldTTF* field) {
    if (attached_ == field) return;
    // Moving from one field to another leaves the keyboard up, so the listener hears nothing.
    if (attached_) attached_->dropAttachment();
    const bool wasShown = attached_ != nullptr;
    attached_ = field;
    if (!wasShown && keyboardListener_) keyboardListener_(true);
}

void TextInput::detach(TextFieldTTF* field) {
    if (attached_ != field || !field) return;
    attached_ = nullptr;
    if (keyboardListener_) keyboardListener_(false);
}

bool TextInput::insertText(const std::string& utf8) {
    if (!attached_) return false;
    bool any = false;
    for (char32_t c : utf8::decode(utf8)) {
        // A character may detach the field (enter) or a delegate may remove it.
        if (!attached_) break;
        // Keeps the field alive until its delegate has finished with this character.
        RefPtr<TextFieldTTF> field(attached_);
        std::string one;
        utf8::append(one, c);
        // The insert stands first so that an earlier success cannot short-circuit it.
        any = field->insertText(one) || any;
    }
    return any;
}

bool TextInput::deleteBackward() {
    if (!attached_) return false;
    RefPtr<TextFieldTTF> field(attached_);
    return field->deleteBackward();
}

}  // namespace engine
