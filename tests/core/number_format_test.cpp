#include "core/number_format.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "support/comma_locale.h"

namespace {

struct NumberCase {
    double value;
    const char* general;
    const char* fixed;
};

class NumberFormat : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberFormat, MatchesPrintfWithThreeDigitExponent) {
    EXPECT_EQ(smith::format_general(GetParam().value), GetParam().general);
    EXPECT_EQ(smith::format_fixed(GetParam().value), GetParam().fixed);
}

INSTANTIATE_TEST_SUITE_P(Values, NumberFormat,
                         testing::Values(NumberCase{100, "100", "100.000000"},
                                         NumberCase{12.5, "12.5", "12.500000"},
                                         NumberCase{1.0 / 3, "0.333333", "0.333333"},
                                         NumberCase{1234567, "1.23457e+006", "1234567.000000"},
                                         NumberCase{-0.00001, "-1e-005", "-0.000010"},
                                         NumberCase{0, "0", "0.000000"},
                                         NumberCase{999999.5, "1e+006", "999999.500000"}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(NumberFormatLocale, IgnoresTheProcessLocale) {
    SMITH_USE_COMMA_LOCALE();
    EXPECT_EQ(smith::format_general(2.5), "2.5");
    EXPECT_EQ(smith::format_fixed(2.5), "2.500000");
}

}  // namespace

namespace {

std::string to_chars_text(double v, std::chars_format format) {
    char buf[400];
    const auto result = std::to_chars(buf, buf + sizeof buf, v, format, 6);
    std::string text(buf, result.ptr);
    const std::size_t e = text.find('e');
    if (e != std::string::npos && text.size() - (e + 2) < 3)
        text.insert(e + 2, 3 - (text.size() - (e + 2)), '0');
    return text;
}

// Numbers take an exact integer path unless they are out of its ranges: it
// must give to_chars' text exactly, ties and carries (9.999995 to 10) included.
TEST(NumberFormatFastPath, MatchesToCharsEverywhere) {
    std::mt19937_64 random(20261214);
    std::vector<double> values = {
        1.015625, 11.65625,   4.859375,          -0.046875,      9.999995,     999999.5,
        99999.95, 0.0001,     0.00009765625,     1e6 - 1.0 / 64, 123456.5,     0.5,
        -2.5,     1.0 / 1024, 65535.984375,      327.71,         0.1,          0.0,
        -0.0,     1e9,        999999999.9999999, 5e-7,           4.9999995e-7, 1e-300};
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 200000; ++i) {
        // dyadic values such as glyph points, at every scale
        const int shift = static_cast<int>(random() % 17);
        const double whole = static_cast<double>(random() % (1ull << 36)) /
                             static_cast<double>(1ull << (random() % 36));
        values.push_back(std::ldexp(std::floor(std::ldexp(whole, shift)), -shift));
        // decimals as drawings write them, and arbitrary doubles of every magnitude
        values.push_back(static_cast<double>(random() % 100000000) / 100.0);
        values.push_back(std::ldexp(unit(random), static_cast<int>(random() % 80) - 40));
        if (random() % 2) values.back() = -values.back();
    }
    for (const double v : values) {
        ASSERT_EQ(smith::format_general(v), to_chars_text(v, std::chars_format::general)) << v;
        ASSERT_EQ(smith::format_fixed(v), to_chars_text(v, std::chars_format::fixed)) << v;
    }
}

}  // namespace
