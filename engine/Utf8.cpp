/*
 * Converts between UTF-8 bytes and code points, and counts or cuts text by whole characters. The
 * reading functions all step through next(), which consumes at least one byte, so their loops end
 * on malformed input too. A bad byte counts as one character, U+FFFD, and decoding resumes at the
 * byte after it.
 */
#include "engine/Utf8.h"

namespace engine::utf8 {

namespace {

// Decodes one character at `i`; returns its byte length (at least 1).
std::size_t next(const std::string& text, std::size_t i, char32_t& out) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    std::size_t size = lead < 0x80           ? 1
                       : (lead >> 5) == 0x6  ? 2
                       : (lead >> 4) == 0xE  ? 3
                       : (lead >> 3) == 0x1E ? 4
                                             : 0;
    // Size 0 means a stray continuation byte or an impossible lead; the second test catches a
    // sequence cut short by the end of the text.
    if (size == 0 || i + size > text.size()) {
        out = 0xFFFD;
        return 1;
    }
    if (size == 1) {
        out = lead;
        return 1;
    }
    // The mask keeps the lead's payload bits. For E2 82 AC it leaves 2, then the loop makes 0x82
    // and finally 0x20AC.
    char32_t code = lead & (0x7F >> size);
    for (std::size_t k = 1; k < size; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            out = 0xFFFD;
            return 1;
        }
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Indexed by byte length: a smaller code is an overlong form. Surrogates and codes above
    // 0x10FFFF are rejected as well.
    static const char32_t MIN_FOR_SIZE[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < MIN_FOR_SIZE[size] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        out = 0xFFFD;
        return 1;
    }
    out = code;
    return size;
}

}  // namespace

std::vector<char32_t> decode(const std::string& text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        char32_t c;
        i += next(text, i, c);
        out.push_back(c);
    }
    return out;
}

void append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // U+00E9 becomes C3 A9: 0xE9 >> 6 is 3, and its low six bits are 0x29.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string encode(const std::vector<char32_t>& codepoints) {
    std::string out;
    for (char32_t c : codepoints) append(out, c);
    return out;
}

bool isValid(const std::string& text) {
    // Malformed bytes decode as U+FFFD one byte at a time; the character itself takes three.
    for (std::size_t i = 0; i < text.size();) {
        char32_t c;
        const std::size_t size = next(text, i, c);
        if (c == 0xFFFD && size == 1) return false;
        i += size;
    }
    return true;
}

std::size_t length(const std::string& text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        char32_t c;
        i += next(text, i, c);
    }
    return count;
}

// Cuts only between characters; a count past the end returns the whole text.
std::string prefix(const std::string& text, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < count && i < text.size(); ++n) {
        char32_t c;
        i += next(text, i, c);
    }
    return text.substr(0, i);
}

void eraseLast(std::string& text, std::size_t count) {
    std::size_t total = length(text);
    // Comparing first keeps the unsigned subtraction from wrapping; a count of at least the total
    // empties the text.
    text = prefix(text, total > count ? total - count : 0);
}

}  // namespace engine::utf8
