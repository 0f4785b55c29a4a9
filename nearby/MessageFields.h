#pragma once
// Splitting deliveries into messages and messages into fields, as every device of a room does,
// and reading the fields strictly: a message whose fields do not fit its code is dropped whole,
// never read in part (`501:3:5:7:9` is not the move 501:3:5, `501:abc:def` not 501:0:0).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace MessageFields {

// text with every space turned into '_' and every `separator` into a break, cut into words at
// whitespace; empty words vanish.
std::vector<std::string> split(const std::string& text, char separator);

// The whole field as a decimal integer (an optional '-', then digits, nothing else), or nothing
// when it is not one or lies outside the 32-bit range.
std::optional<int32_t> strictInt(const std::string& field);

// Field i read as a strictInt, or nothing when the message has no such field or it is not a
// number.
std::optional<int32_t> intField(const std::vector<std::string>& fields, size_t i);

// What the message of a code carries after the code: `numbers` integer fields, then a text
// field when `text`. Every device sends exactly these.
struct Shape {
    size_t numbers = 1;
    bool text = false;
};
// The shape of a code this game sends or answers; nothing for an unknown code.
std::optional<Shape> shapeOf(int32_t code);

// Why `fields` (the code first) do not fit the shape of `code`, or nullptr when they do (or the
// code has no known shape, which its handler then refuses on its own).
const char* misfit(int32_t code, const std::vector<std::string>& fields);

// The longest player name a room keeps, in bytes: a name the game makes is a first name and a
// three-digit number, and a name is drawn in a box about ten characters wide.
constexpr size_t MAX_PLAYER_NAME_BYTES = 32;

// A name field as the roster keeps it: cut to MAX_PLAYER_NAME_BYTES, never inside a UTF-8
// character, so that a device cannot push pages of text to every other one.
std::string playerName(const std::string& field);

}  // namespace MessageFields
