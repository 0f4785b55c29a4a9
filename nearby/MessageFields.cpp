/*
 * Cuts received text into words and reads numbers and names out of them without failing on
 * malformed input. split serves both levels, first messages and then fields, and the readers work
 * on its result.
 */
#include "nearby/MessageFields.h"

#include <cctype>
#include <limits>

namespace MessageFields {

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ' ') c = '_';
        if (c == separator || std::isspace(static_cast<unsigned char>(c))) {
            // Dropping empty words shifts later fields down: with separator '|', "5||x" has x at
            // index 1.
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

int32_t leadingInt(const std::string& field) {
    size_t i = 0;
    while (i < field.size() && std::isspace(static_cast<unsigned char>(field[i]))) ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
    int64_t value = 0;
    constexpr int64_t LIMIT = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    for (; i < field.size() && std::isdigit(static_cast<unsigned char>(field[i])); ++i) {
        // Growth stops at 2^31, so a long run of digits can't overflow the 64-bit value.
        if (value < LIMIT) value = value * 10 + (field[i] - '0');
    }
    if (value > LIMIT) value = LIMIT;
    if (negative) return static_cast<int32_t>(-value);
    return value >= LIMIT ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(value);
}

std::optional<int32_t> intField(const std::vector<std::string>& fields, size_t i) {
    if (i >= fields.size()) return std::nullopt;
    return leadingInt(fields[i]);
}

std::string playerName(const std::string& field) {
    if (field.size() <= MAX_PLAYER_NAME_BYTES) return field;
    // field[cut] is the first byte dropped: if a three-byte character starts at byte 31, cut moves
    // from 32 to 31.
    size_t cut = MAX_PLAYER_NAME_BYTES;
    // A byte 10xxxxxx continues the character before it.
    while (cut > 0 && (static_cast<unsigned char>(field[cut]) & 0xC0) == 0x80) --cut;
    return field.substr(0, cut);
}

}  // namespace MessageFields
