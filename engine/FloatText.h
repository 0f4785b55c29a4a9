#pragma once
// Floats as the settings file writes and reads them: the shortest text that reads back as the
// same float, as std::to_chars and std::from_chars without a format give it ("0.75", "1e+10",
// "-0", "inf", "nan"). They are written here with the C library's printf and strtof because
// the browser build's C++ library has no floating-point to_chars or from_chars; the desktop's
// settings files stay byte-for-byte what they were (tests/engine/FloatTextTest.cpp compares the
// two on every kind of float where both exist).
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

}  // namespace engine
