#pragma once
// UTF-8 helpers for text that players type and labels show. Malformed bytes decode as U+FFFD,
// one per bad byte, so counting and erasing never split or lose a valid character.
#include <cstddef>
#include <string>
#include <vector>

namespace engine::utf8 {

std::vector<char32_t> decode(const std::string& text);
std::string encode(const std::vector<char32_t>& codepoints);
void append(std::string& out, char32_t codepoint);
// True when the bytes are well-formed UTF-8 (text from outside: a host, a peer).
bool isValid(const std::string& text);
// The number of characters (not bytes).
std::size_t length(const std::string& text);
// Removes the last `count` characters (all of them when there are fewer).
void eraseLast(std::string& text, std::size_t count = 1);
// The first `count` characters.
std::string prefix(const std::string& text, std::size_t count);

}  // namespace engine::utf8
