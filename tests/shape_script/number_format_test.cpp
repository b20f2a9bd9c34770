#include "shape_script/number_format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>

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
