#pragma once
// Numbers as C writes them, read and written the same whatever the process's locale (a host may
// set one whose decimal separator is a comma: a Java VM sets the user's), as std::to_chars and
// std::from_chars do; done here with printf's digits and the classic locale's streams because the
// browser build's C++ library has no floating-point to_chars or from_chars. Floats in the
// settings file are the shortest text that reads back as the same float ("0.75", "1e+10", "-0",
// "inf", "nan"): the desktop's settings files stay byte-for-byte what they were
// (tests/engine/FloatTextTest.cpp compares the two on every kind of float where both exist).
#include <string>
#include <string_view>

namespace engine {

// The shortest round-trip digits, in fixed notation when that is no longer than scientific
// (an integer printed exactly), else scientific with a signed two-digit or longer exponent.
std::string floatText(float value);

// The whole of `text` as a float in from_chars's plain format: an optional minus (no plus, no
// spaces), digits with an optional point and exponent, or "inf", "infinity", "nan" and
// "nan(chars)" in any case. False for anything else and for a value out of the float's range;
// `value` is then left alone.
bool parseFloatText(std::string_view text, float& value);

// The decimal number at `first` (an optional minus, digits with an optional point and exponent;
// no plus, no spaces), read as far as it goes: answers where it ends, or `first` (value left
// alone) when none starts there or it is out of the double's range.
const char* readDecimal(const char* first, const char* last, double& value);

}  // namespace engine
