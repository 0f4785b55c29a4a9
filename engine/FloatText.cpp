#include "engine/FloatText.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale>
#include <sstream>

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

// The whole of `text` (digits with a point and an exponent, as C writes them) as a T, read in the
// classic "C" locale whatever locale the process runs in (a Java VM sets the user's, whose
// decimal separator may be a comma). False when it does not read whole or is out of T's range.
template <typename T>
bool readClassic(const std::string& text, T& value) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    T read{};
    in >> read;
    if (in.fail() || in.peek() != std::char_traits<char>::eof() || std::isinf(read)) return false;
    // Rounded to zero from digits that are not all zeros: below the range, as from_chars says.
    if (read == 0) {
        for (char c : text) {
            if (c == 'e' || c == 'E') break;
            if (c >= '1' && c <= '9') return false;
        }
    }
    value = read;
    return true;
}

bool readsBackAs(const Digits& d, float value) {
    float back = 0.0f;
    return readClassic(scientific(d), back) && back == value;
}

// `count` significant digits of a positive finite value, rounded to nearest by printf.
Digits rounded(float value, int count) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*e", count - 1, static_cast<double>(value));
    // The digits only: the point between them is the locale's, and may be a comma.
    Digits d;
    const char* p = text;
    for (; *p != 'e' && *p != '\0'; ++p)
        if (*p >= '0' && *p <= '9') d.digits += *p;
    d.exponent = *p == 'e' ? std::atoi(p + 1) : 0;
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

// "inf", "infinity", "nan" or "nan(chars)", in any case.
bool notANumberOrInfinity(std::string_view s, bool& infinity) {
    infinity = sameLetters(s, "inf") || sameLetters(s, "infinity");
    if (infinity || sameLetters(s, "nan")) return true;
    if (s.size() >= 5 && sameLetters(s.substr(0, 4), "nan(") && s.back() == ')') {
        for (char c : s.substr(4, s.size() - 5))
            if (!(isDigit(c) || c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
                return false;
        return true;
    }
    return false;
}

// How long the decimal number at the start of `s` is in from_chars's plain grammar (digits with
// an optional point and exponent, no sign); 0 when none starts there.
std::size_t decimalLength(std::string_view s) {
    std::size_t i = 0, digits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        const std::size_t start = j;
        while (j < s.size() && isDigit(s[j])) ++j;
        if (j > start) i = j;  // an exponent without digits is not part of the number
    }
    return i;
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
    const bool negative = !text.empty() && text[0] == '-';
    const std::string_view body = negative ? text.substr(1) : text;
    bool infinity = false;
    if (notANumberOrInfinity(body, infinity)) {
        const float special = infinity ? std::numeric_limits<float>::infinity()
                                       : std::numeric_limits<float>::quiet_NaN();
        value = negative ? -special : special;
        return true;
    }
    if (body.empty() || decimalLength(body) != body.size()) return false;
    return readClassic(std::string(text), value);
}

const char* readDecimal(const char* first, const char* last, double& value) {
    const char* digits = first < last && *first == '-' ? first + 1 : first;
    const std::size_t length = decimalLength(std::string_view(digits, last - digits));
    if (length == 0) return first;
    const char* end = digits + length;
    return readClassic(std::string(first, end), value) ? end : first;
}

}  // namespace engine
