// Hostile text for the faithful conversion: each row is a document built to
// make text layout do far more work than its size warrants, and the bound it
// must keep instead.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "faithful/faithful_reader.h"

namespace {

std::string repeat(const std::string& text, int count) {
    std::string out;
    out.reserve(text.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) out += text;
    return out;
}

std::string svg(const std::string& content) {
    return "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>" + content + "</svg>";
}

struct hostile_text_case {
    const char* name;
    std::string document;
    std::size_t left_out;  // text characters the report counts as left out
};

class HostileText : public testing::TestWithParam<hostile_text_case> {};

TEST_P(HostileText, ConvertsWithinItsBounds) {
    const auto d = smith::faithful::read_faithfully(GetParam().document, {});
    EXPECT_EQ(d.report.text_left_out, GetParam().left_out);
    std::size_t coordinates = 0;
    for (const smith::drawn_path& p : d.picture.paths) {
        coordinates += p.outline.coordinates.size();
        for (double c : p.outline.coordinates) ASSERT_TRUE(std::isfinite(c));
    }
    EXPECT_LE(coordinates, smith::faithful::max_drawing_coordinates + 1000);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, HostileText,
    testing::Values(
        // A megabyte of letters: the first 65,536 are set, the rest counted.
        hostile_text_case{
            "MillionCharacters",
            svg("<text y='10' font-size='1'>" + std::string(1000000, 'i') + "</text>"),
            1000000 - 65536},
        // 10^4 nested spans: the tree keeps 256 levels, the rest is cut off.
        hostile_text_case{"TenThousandNestedSpans",
                          svg("<text y='10'>" + repeat("<tspan>a", 10000) +
                              repeat("</tspan>", 10000) + "</text>"),
                          0},
        hostile_text_case{"HugeFontSize",
                          svg("<text y='10' font-size='1e308'>W</text>"
                              "<text y='10' style='font-size:1e39em'>W</text>"),
                          0},
        // A position per character for a long text, and a long rotate list.
        hostile_text_case{"LongPositionLists",
                          svg("<text rotate='" + repeat("7 ", 100000) + "' dx='" +
                              repeat("0.1 ", 100000) + "'>" + std::string(100000, 'x') + "</text>"),
                          100000 - 65536},
        // Every span reversed, isolated and given a length of its own.
        hostile_text_case{"NestedOverridesAndLengths",
                          svg("<text y='10'>" +
                              repeat("<tspan direction='rtl' unicode-bidi='isolate-override' "
                                     "textLength='1000' alignment-baseline='middle'>a",
                                     10000) +
                              repeat("</tspan>", 10000) + "</text>"),
                          0},
        // Every glyph of a long text bent along a wavy path as long as the
        // text, underlined and struck through, and the same text standing
        // in a vertical column.
        hostile_text_case{
            "BentAndVerticalText",
            svg("<text text-decoration='underline line-through'><textPath "
                "method='stretch' path='M0 50 " +
                repeat("c 5 -20 10 20 15 0 ", 70000) + "'>" + std::string(100000, 'W') +
                "</textPath></text><text writing-mode='tb' "
                "text-decoration='overline' glyph-orientation-vertical='0'>" +
                std::string(100000, 'W') + "</text>"),
            2 * (100000 - 65536)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
