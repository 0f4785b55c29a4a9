#pragma once
// Text that came from another device, made fit to show: bytes that are not valid UTF-8 and
// control characters become '?', and a text too wide for its place is cut and ends in "..", so
// that it stays on one line of a label of that font.
#include <string>

// The text as it is shown: '?' for every bad byte and control character.
std::string readableText(const std::string& text);
// readableText(text), cut so that one line of it at that font and size is at most maxWidth wide.
std::string fitText(const std::string& text, const std::string& font, float fontSize,
                    float maxWidth);
