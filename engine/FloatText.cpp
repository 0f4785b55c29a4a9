#include "engine/FloatText.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// A float's decimal digits (no leading or trailing zeros) and the power of ten of the first.
struct Digits {
    std::string digits;
    int exponent = 0;
};

std::string scientific(const Digits& d) {
    std::string text(1, d.digits[0]);
    if (d.digits.size() > 1) text += "." + d.digits.substr(1);
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "e%c%02d", d.exponent < 0 ? '-' : '+',
                  std::abs(d.exponent));
    return text + exponent;
}

bool readsBackAs(const Digits& d, float value) {
    return std::strtof(scientific(d).c_str(), nullptr) == value;
}

// `count` significant digits of a positive finite value, rounded to nearest by printf.
Digits rounded(float value, int count) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*e", count - 1, static_cast<double>(value));
    Digits d;
    const char* p = text;
    for (; *p != 'e'; ++p)
        if (*p != '.') d.digits += *p;
    d.exponent = std::atoi(p + 1);
    return d;
}

// The digits one unit in the last place up or down (with the carry or borrow that changes the
// exponent), trailing zeros dropped.
Digits neighbour(const Digits& d, int step) {
    Digits n = d;
    std::string& s = n.digits;
    int i = static_cast<int>(s.size()) - 1;
    if (step > 0) {
        while (i >= 0 && s[i] == '9') s[i--] = '0';
        if (i < 0) {
            s.insert(s.begin(), '1');
            s.pop_back();
            ++n.exponent;
        } else {
            ++s[i];
        }
    } else {
        while (i >= 0 && s[i] == '0') s[i--] = '9';
        if (i < 0) return {};
        --s[i];
        if (s[0] == '0') {
            s.erase(s.begin());
            s += '9';
            --n.exponent;
        }
    }
    if (s.empty() || s[0] == '0') return {};
    return n;
}

void trim(Digits& d) {
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
}

// The shortest digits that read back as `value` (positive, finite, not zero). Of the digits of
// one length, the value rounded to that length is the nearest; when it misses (the interval of
// a float that is a power of two is narrower below it), the neighbour on the wide side may
// still hit.
Digits shortest(float value) {
    for (int count = 1; count < 9; ++count) {
        const Digits near = rounded(value, count);
        for (const Digits& candidate : {near, neighbour(near, 1), neighbour(near, -1)}) {
            if (candidate.digits.empty() || candidate.digits.size() != near.digits.size()) continue;
            if (readsBackAs(candidate, value)) {
                Digits found = candidate;
                trim(found);
                return found;
            }
        }
    }
    Digits all = rounded(value, 9);  // nine digits always read back
    trim(all);
    return all;
}

std::string fixed(const Digits& d, float value) {
    const int count = static_cast<int>(d.digits.size());
    if (d.exponent >= count - 1) {
        // An integer: printed exactly, which the digits padded with zeros may not be.
        char text[64];
        std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
        return text;
    }
    if (d.exponent >= 0)
        return d.digits.substr(0, d.exponent + 1) + "." + d.digits.substr(d.exponent + 1);
    return "0." + std::string(-d.exponent - 1, '0') + d.digits;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool sameLetters(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i]) return false;
    }
    return true;
}

// from_chars's plain grammar after the optional minus.
bool wellFormed(std::string_view s) {
    if (sameLetters(s, "inf") || sameLetters(s, "infinity") || sameLetters(s, "nan")) return true;
    if (s.size() >= 5 && sameLetters(s.substr(0, 4), "nan(") && s.back() == ')') {
        for (char c : s.substr(4, s.size() - 5))
            if (!(isDigit(c) || c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
                return false;
        return true;
    }
    std::size_t i = 0, digits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        const std::size_t start = i;
        while (i < s.size() && isDigit(s[i])) ++i;
        if (i == start) return false;
    }
    return i == s.size();
}

}  // namespace

std::string floatText(float value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isinf(value)) return sign + "inf";
    if (value == 0.0f) return sign + "0";
    const Digits d = shortest(std::fabs(value));
    const std::string inFixed = fixed(d, std::fabs(value));
    const std::string inScientific = scientific(d);
    return sign + (inFixed.size() <= inScientific.size() ? inFixed : inScientific);
}

bool parseFloatText(std::string_view text, float& value) {
    const std::string_view body = !text.empty() && text[0] == '-' ? text.substr(1) : text;
    if (!wellFormed(body)) return false;
    const std::string copy(text);
    errno = 0;
    char* end = nullptr;
    const float parsed = std::strtof(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return false;
    // strtof also says ERANGE for a subnormal result, which from_chars takes; beyond the range
    // (rounded to zero or infinity) both refuse.
    if (errno == ERANGE && (parsed == 0.0f || std::isinf(parsed))) return false;
    value = parsed;
    return true;
}

}  // namespace engine
