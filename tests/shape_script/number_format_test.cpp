#include "shape_script/number_format.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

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
    // de_DE may be missing; any locale with a decimal comma shows the fault.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no comma locale here";
    EXPECT_EQ(smith::format_general(2.5), "2.5");
    EXPECT_EQ(smith::format_fixed(2.5), "2.500000");
    std::setlocale(LC_NUMERIC, saved.c_str());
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

// Glyph points (1/64 pixel) and most drawing coordinates are dyadic values,
// which take a faster path: it must give to_chars' text exactly, ties and
// carries (9.999995 to 10) included.
TEST(NumberFormatDyadic, MatchesToCharsEverywhere) {
    std::mt19937_64 random(20261214);
    std::vector<double> values = {1.015625, 11.65625, 4.859375, -0.046875,     9.999995,
                                  999999.5, 99999.95, 0.0001,   0.00009765625, 1e6 - 1.0 / 64,
                                  123456.5, 0.5,      -2.5,     1.0 / 1024,    65535.984375};
    for (int i = 0; i < 200000; ++i) {
        const int shift = static_cast<int>(random() % 17);  // 1/2^0 .. 1/2^16
        const double whole = static_cast<double>(random() % (1ull << 36)) /
                             static_cast<double>(1ull << (random() % 36));
        const double v = std::ldexp(std::floor(std::ldexp(whole, shift)), -shift);
        values.push_back(random() % 2 ? v : -v);
    }
    for (const double v : values) {
        ASSERT_EQ(smith::format_general(v), to_chars_text(v, std::chars_format::general)) << v;
        ASSERT_EQ(smith::format_fixed(v), to_chars_text(v, std::chars_format::fixed)) << v;
    }
}

}  // namespace
