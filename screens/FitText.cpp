/*
 * Decodes text to code points, replaces the ones that cannot be shown, and shortens it from the
 * end until a throwaway label measures it as narrow enough. Cutting whole code points keeps a
 * multi-byte character from being split.
 */
#include "screens/FitText.h"

#include <vector>

#include "engine/Label.h"
#include "engine/Utf8.h"

namespace {

// Longer texts are cut to this many characters before they are measured at all.
constexpr std::size_t LONGEST_MEASURED = 64;
constexpr const char* CUT_MARK = "..";

std::vector<char32_t> readableChars(const std::string& text) {
    std::vector<char32_t> chars = engine::utf8::decode(text);
    for (char32_t& c : chars) {
        if (c == 0xFFFD || c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) c = U'?';
    }
    return chars;
}

float widthOf(const std::string& text, const std::string& font, float fontSize) {
    engine::Label* probe = engine::Label::createWithTTF(text, font, fontSize);
    // A label that cannot be made counts as 0 wide, so fitText takes that text as fitting for a
    // maxWidth of 0 or more.
    return probe != nullptr ? probe->getContentSize().width : 0.0f;
}

}  // namespace

std::string readableText(const std::string& text) {
    return engine::utf8::encode(readableChars(text));
}

std::string fitText(const std::string& text, const std::string& font, float fontSize,
                    float maxWidth) {
    std::vector<char32_t> chars = readableChars(text);
    bool cut = false;
    // A 70-character text drops to 64 and skips the uncut test below, so it gets the mark even if
    // those 64 would fit.
    if (chars.size() > LONGEST_MEASURED) {
        chars.resize(LONGEST_MEASURED);
        cut = true;
    }
    if (!cut) {
        const std::string whole = engine::utf8::encode(chars);
        if (widthOf(whole, font, fontSize) <= maxWidth) return whole;
    }
    while (!chars.empty()) {
        const std::string shortened = engine::utf8::encode(chars) + CUT_MARK;
        if (widthOf(shortened, font, fontSize) <= maxWidth) return shortened;
        chars.pop_back();
    }
    return CUT_MARK;
}
