#pragma once
// TextInput: the keyboard's side of text entry. At most one text field is attached at a time;
// the backend sends what the player types here, and learns here when to show the keyboard.
//
//   engine::TextInput::shared().setKeyboardListener([](bool shown) { ...start/stop IME... });
//   engine::TextInput::shared().insertText("abc");   // typed text (UTF-8), one character at a time
//   engine::TextInput::shared().deleteBackward();    // the backspace key
//
// Text goes to the field character by character, so a field's delegate decides on each one;
// a line feed closes the keyboard instead of being typed (if the delegate lets it through).
#include <functional>
#include <string>

namespace engine {

class TextFieldTTF;

class TextInput {
  public:
    static TextInput& shared();

    // Answers whether a field took the text (false when none is attached).
    bool insertText(const std::string& utf8);
    bool deleteBackward();
    TextFieldTTF* getAttachedField() const { return attached_; }
    void setKeyboardListener(std::function<void(bool shown)> listener) {
        keyboardListener_ = std::move(listener);
    }

    // Used by TextFieldTTF.
    void attach(TextFieldTTF* field);
    void detach(TextFieldTTF* field);

  private:
    TextFieldTTF* attached_ = nullptr;
    std::function<void(bool)> keyboardListener_;
};

}  // namespace engine
