#pragma once
// Splitting deliveries into messages and messages into fields, as every device of a room does.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace MessageFields {

// text with every space turned into '_' and every `separator` into a break, cut into words at
// whitespace; empty words vanish.
std::vector<std::string> split(const std::string& text, char separator);

// The integer a field starts with, read like C atoi (optional sign, leading digits, 0 when there
// are none), except that a value beyond the 32-bit range saturates at its bound instead of being
// undefined.
int32_t leadingInt(const std::string& field);

// Field i read as a leadingInt, or nothing when the message has no such field.
std::optional<int32_t> intField(const std::vector<std::string>& fields, size_t i);

// The longest player name a room keeps, in bytes: a name the game makes is a first name and a
// three-digit number, and a name is drawn in a box about ten characters wide.
constexpr size_t MAX_PLAYER_NAME_BYTES = 32;

// A name field as the roster keeps it: cut to MAX_PLAYER_NAME_BYTES, never inside a UTF-8
// character, so that a device cannot push pages of text to every other one.
std::string playerName(const std::string& field);

}  // namespace MessageFields
