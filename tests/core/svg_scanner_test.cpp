#include "core/svg_scanner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <span>
#include <string>

namespace {

// The commands scan_path_data gives, written out: "M1,2 L3,4 Z", and after
// an error " | offset: message".
std::string scanned(std::string_view data) {
    std::string out;
    const auto error =
        smith::scan_path_data(data, [&out](char letter, std::span<const double> arguments) {
            if (!out.empty()) out += ' ';
            out += letter;
            for (std::size_t i = 0; i < arguments.size(); ++i) {
                char number[32];
                std::snprintf(number, sizeof number, "%s%g", i ? "," : "", arguments[i]);
                out += number;
            }
        });
    if (error) out += " | " + std::to_string(error->offset) + ": " + error->message;
    return out;
}

struct ScanCase {
    const char* name;
    const char* data;
    const char* commands;
};

class PathDataScanning : public testing::TestWithParam<ScanCase> {};

TEST_P(PathDataScanning, GivesTheCommandsUpToTheFirstError) {
    EXPECT_EQ(scanned(GetParam().data), GetParam().commands) << GetParam().data;
}

INSTANTIATE_TEST_SUITE_P(
    Table, PathDataScanning,
    testing::Values(
        ScanCase{"Empty", " \t\r\n\f", ""},
        // Pairs after a move are lines of the move's kind; other commands repeat.
        ScanCase{"ImplicitRepeats", "M1 2 3 4m5 6 7 8h1 2", "M1,2 L3,4 m5,6 l7,8 h1 h2"},
        ScanCase{"EveryArity", "M0 0C1 2 3 4 5 6S1 2 3 4Q1 2 3 4T1 2V3z",
                 "M0,0 C1,2,3,4,5,6 S1,2,3,4 Q1,2,3,4 T1,2 V3 z"},
        // A flag is one character and needs no separator after it.
        ScanCase{"PackedArcFlags", "M0 0a4 4 0 118 0", "M0,0 a4,4,0,1,1,8,0"},
        ScanCase{"ArcFlagsWithCommas", "M0 0A4,4,0,0,1,8,0", "M0,0 A4,4,0,0,1,8,0"},
        ScanCase{"CommandAfterClose", "M1 1zL2 2", "M1,1 z L2,2"},
        ScanCase{"CommaBeforeACommand", "M1 2,L3 4,", "M1,2 L3,4"},
        ScanCase{"FirstCommandNotAMove", "L1 2",
                 " | 0: path data starts with a move, M or m, not 'L'"},
        ScanCase{"UnknownCommand", "M1 2 K3", "M1,2 | 5: unknown path command 'K'"},
        ScanCase{"NumbersAfterClose", "M1 2z 3", "M1,2 z | 6: unknown path command '3'"},
        ScanCase{"CommaAfterTheLetter", "M,1 2", " | 1: expected a number, found ','"},
        ScanCase{"TwoCommas", "M1,,2", " | 3: expected a number, found ','"},
        ScanCase{"MissingNumber", "M1 2L3",
                 "M1,2 | 6: expected a number, found the end of the data"},
        ScanCase{"BadFlag", "M0 0A4 4 0 2 1 8 0",
                 "M0,0 | 11: expected an arc flag, 0 or 1, found '2'"},
        ScanCase{"NumberBeyondRange", "M0 0L1e999 0",
                 "M0,0 | 5: the number is beyond the range of numbers"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SvgSpaces, TrimAndSkip) {
    EXPECT_EQ(smith::trim(" \t\f\r\nx y\n"), "x y");
    std::string_view s = " , ,x";
    smith::skip_comma_spaces(s);
    EXPECT_EQ(s, ",x");
}

TEST(TakeNumber, AdvancesOnlyPastANumberInRange) {
    std::string_view s = "7.px";
    double v = 0;
    ASSERT_TRUE(smith::take_number(s, v));
    EXPECT_EQ(v, 7);
    EXPECT_EQ(s, "px");
    s = "1e999 2";
    EXPECT_FALSE(smith::take_number(s, v));
    EXPECT_EQ(s, "1e999 2");
    s = "-.e1";
    EXPECT_FALSE(smith::take_number(s, v));
    EXPECT_EQ(s, "-.e1");
}

}  // namespace
