// The settings file's float text against the C++ library's to_chars and from_chars, which the
// desktop wrote and read it with before: the same characters for every kind of float (powers of
// two, whose lower neighbour is nearer, integers beyond the float's exact digits, subnormals,
// signed zeros, infinities), and the same verdict on text; and the texture packs' numbers read
// as far as from_chars reads them.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/FloatText.h"

namespace {

std::string library(float value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(error, std::errc());
    return std::string(buffer, end);
}

void expectSame(float value) {
    const std::string expected = library(value);
    ASSERT_EQ(engine::floatText(value), expected) << "bits " << std::bit_cast<uint32_t>(value);
    float back = 0.0f;
    ASSERT_TRUE(engine::parseFloatText(expected, back)) << expected;
    if (std::isnan(value)) {
        EXPECT_TRUE(std::isnan(back));
    } else {
        EXPECT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(value)) << expected;
    }
}

TEST(FloatText, writesWhatToCharsWrites) {
    const float inf = std::numeric_limits<float>::infinity();
    for (float value :
         {0.0f,        -0.0f,       1.0f,          -1.0f,
          0.5f,        0.75f,       0.1f,          1.5f,
          100.0f,      1e10f,       1e-5f,         123456.0f,
          16777216.0f, 16777217.0f, 3.4028235e38f, 1.17549435e-38f,
          1.4e-45f,    inf,         -inf,          std::numeric_limits<float>::quiet_NaN()})
        expectSame(value);
    // Every power of two and its neighbours, both signs.
    for (uint32_t exponent = 0; exponent < 255; ++exponent)
        for (uint32_t offset : {0u, 1u, 2u, 0x7FFFFFu}) {
            const uint32_t bits = (exponent << 23) + offset;
            expectSame(std::bit_cast<float>(bits));
            expectSame(std::bit_cast<float>(bits | 0x80000000u));
        }
    // Integers and simple fractions as settings hold them.
    for (int i = -2000; i <= 2000; ++i) {
        expectSame(static_cast<float>(i));
        expectSame(static_cast<float>(i) / 100.0f);
    }
    // Any float at all (seeded).
    std::mt19937 random(31);
    for (int i = 0; i < 300000; ++i) {
        const float value = std::bit_cast<float>(static_cast<uint32_t>(random()));
        if (!std::isnan(value)) expectSame(value);
    }
}

TEST(FloatText, readsWhatFromCharsReads) {
    const std::vector<std::string> texts = {
        "0",        "-0",       "1",       "+1",    " 1",    "1 ",           "1.",
        ".5",       "-.5",      ".",       "-",     "",      "e5",           "1e",
        "1e+",      "1e5",      "1E-5",    "1e+05", "0x10",  "1,5",          "inf",
        "-INF",     "Infinity", "infinit", "nan",   "NaN",   "nan(123)",     "nan(",
        "nan(x y)", "1e39",     "-1e39",   "1e-50", "1e-40", "3.4028235e38", "3.4028236e38",
        "00012",    "1.2.3",    "12abc",   "--1",
    };
    for (const std::string& text : texts) {
        float expected = 42.0f;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), expected);
        const bool whole = error == std::errc() && end == text.data() + text.size();
        float ours = 42.0f;
        EXPECT_EQ(engine::parseFloatText(text, ours), whole) << '"' << text << '"';
        if (whole && !std::isnan(expected)) EXPECT_EQ(ours, expected) << text;
        if (!whole) EXPECT_EQ(ours, 42.0f) << text;
    }
}

TEST(FloatText, readsANumberAsFarAsFromCharsReadsIt) {
    const std::vector<std::string> texts = {
        "0",
        "0.5",
        "-3",
        "12.75,3",
        "1e2}",
        "1e+2 ",
        "1e",
        "1e-",
        "2.5e-3x",
        ".5",
        "-.25",
        "1.",
        "5.e1",
        "-",
        "",
        "x1",
        "+1",
        "1e400",
        "-1e400",
        "1e-400",
        "4.9e-324",
        "123456789012345678901234567890",
        "0.1000000000000000055511151231257827",
        "00012",
        "1..2",
        "7e1.5",
    };
    for (const std::string& text : texts) {
        const char* first = text.data();
        const char* last = text.data() + text.size();
        double expected = 42.0;
        const auto [end, error] = std::from_chars(first, last, expected);
        const char* expectedEnd = error == std::errc() ? end : first;
        if (expectedEnd == first) expected = 42.0;
        double ours = 42.0;
        const char* ourEnd = engine::readDecimal(first, last, ours);
        EXPECT_EQ(ourEnd - first, expectedEnd - first) << '"' << text << '"';
        EXPECT_EQ(ours, expected) << '"' << text << '"';
    }
}

}  // namespace
