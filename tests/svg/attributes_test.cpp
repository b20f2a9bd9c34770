#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "store_dump.h"
#include "svg/colours.h"
#include "svg_document.h"

using agg::rgba8;
using smith::line_cap;
using smith::line_join;
using smith::svg::parse_color;
using svg_test::document;
using svg_test::error_of;
using svg_test::read_error;
using svg_test::read_svg;
using svg_test::svg;

struct colour_case {
    const char* text;
    rgba8 colour;
};

class ParseColor : public testing::TestWithParam<colour_case> {};

TEST_P(ParseColor, GivesTheBytes) {
    EXPECT_EQ(parse_color(GetParam().text), GetParam().colour);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParseColor,
    testing::Values(
        colour_case{"#f00", rgba8(255, 0, 0, 255)}, colour_case{"#ff0000", rgba8(255, 0, 0, 255)},
        colour_case{"red", rgba8(255, 0, 0, 255)}, colour_case{"  red", rgba8(255, 0, 0, 255)},
        colour_case{"#F0F", rgba8(255, 0, 255, 255)},
        colour_case{"#ff00ff", rgba8(255, 0, 255, 255)},
        colour_case{"#1a2B3c", rgba8(0x1a, 0x2b, 0x3c, 255)},
        // Any length but three is one hexadecimal number; higher bits drop.
        colour_case{"#", rgba8(0, 0, 0, 255)}, colour_case{"#12", rgba8(0, 0, 0x12, 255)},
        colour_case{"#12345", rgba8(0x01, 0x23, 0x45, 255)},
        colour_case{"#ffcc00zz", rgba8(255, 0xcc, 0, 255)},
        colour_case{"#123456789abcdef01", rgba8(0xcd, 0xef, 0x01, 255)},
        colour_case{"#xyz", rgba8(0, 0, 0, 255)},
        colour_case{"rgb(255,128,0)", rgba8(255, 128, 0, 255)},
        colour_case{"rgb( 255, 128, 0)", rgba8(255, 128, 0, 255)},
        // Each byte is the low 8 bits of its number.
        colour_case{"rgb(300,-1,256)", rgba8(44, 255, 0, 255)},
        colour_case{"rgb(99999999999,0,0)", rgba8(255, 0, 0, 255)},
        // Components that cannot be read are 0.
        colour_case{"rgb(", rgba8(0, 0, 0, 255)},
        colour_case{"rgb(10%,20%,30%)", rgba8(10, 0, 0, 255)},
        colour_case{"rgb(1 ,2,3)", rgba8(1, 0, 0, 255)},
        colour_case{"royalblue", rgba8(65, 105, 225, 255)},
        colour_case{"rosybrown", rgba8(188, 143, 143, 255)},
        colour_case{"aliceblue", rgba8(240, 248, 255, 255)},
        colour_case{"yellowgreen", rgba8(154, 205, 50, 255)},
        colour_case{"lightgoldenrodyellow", rgba8(250, 250, 210, 255)},
        colour_case{"grey", rgba8(128, 128, 128, 255)},
        colour_case{"darkslategray", rgba8(47, 79, 79, 255)},
        colour_case{"darkslategrey", rgba8(47, 79, 79, 255)},
        colour_case{"zzzzzzzzzzz", rgba8(0, 0, 0, 0)}));

class ParseColorErrors : public testing::TestWithParam<std::string> {};

TEST_P(ParseColorErrors, UnknownNamesFail) {
    const std::string& text = GetParam();
    std::string shown = text.substr(text.find_first_not_of(' '));
    const std::string expected =
        ("parse_color: Invalid color name '" + shown + "'").substr(0, 4095);
    EXPECT_EQ(error_of([&] { parse_color(text.c_str()); }), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ParseColorErrors,
                         testing::Values("Red", "currentColor", "inherit", "transparent", "red ",
                                         "  bluish", "rgb", "lightgoldenrodyellowx", "zzzzzzzzzzzz",
                                         "rebeccapurple", std::string(10000, 'q')));

namespace {

// The record of the only path of a document whose path element carries attrs.
smith::svg::path_attributes path_record(const std::string& attrs) {
    const document d = read_svg(svg("<path d=\"M0 0\" " + attrs + "/>"));
    EXPECT_EQ(d.store->attribute_count(), 1u);
    return d.store->attribute(0);
}

}  // namespace

TEST(PresentationAttributes, OpacityAndColourActInOrder) {
    EXPECT_EQ(path_record("fill-opacity=\"0.5\" fill=\"blue\"").fill_color, rgba8(0, 0, 255, 255));
    EXPECT_EQ(path_record("fill=\"blue\" fill-opacity=\"0.5\"").fill_color, rgba8(0, 0, 255, 128));
    EXPECT_EQ(path_record("stroke=\"blue\" stroke-opacity=\"25%\"").stroke_color,
              rgba8(0, 0, 255, 64));
    EXPECT_EQ(path_record("fill-opacity=\"150%\"").fill_color.a, 255);
    EXPECT_EQ(path_record("fill-opacity=\"-1\"").fill_color.a, 0);
}

TEST(PresentationAttributes, NumbersIgnoreUnitsAndReadPercentAsFraction) {
    EXPECT_EQ(path_record("stroke-width=\"2px\"").stroke_width, 2);
    EXPECT_EQ(path_record("stroke-width=\"50%\"").stroke_width, 0.5);
    EXPECT_EQ(path_record("stroke-width=\"  3em\"").stroke_width, 3);
    EXPECT_EQ(path_record("stroke-width=\"wide\"").stroke_width, 0);
    EXPECT_EQ(path_record("stroke-miterlimit=\"8\"").miter_limit, 8);
    EXPECT_EQ(path_record("opacity=\"0.5\" style=\"opacity:0.5\"").opacity, 0.25);
    // Out-of-range numbers are read as C does, to infinity.
    EXPECT_TRUE(std::isinf(path_record("stroke-width=\"1e999\"").stroke_width));
}

TEST(PresentationAttributes, FillRuleCapsAndJoins) {
    EXPECT_TRUE(path_record("").even_odd_flag);
    EXPECT_FALSE(path_record("fill-rule=\"nonzero\"").even_odd_flag);
    EXPECT_FALSE(path_record("fill-rule=\"EvenOdd\"").even_odd_flag);
    EXPECT_TRUE(path_record("fill-rule=\"nonzero\" style=\"fill-rule:evenodd\"").even_odd_flag);
    EXPECT_EQ(path_record("stroke-linecap=\"round\"").line_cap, line_cap::round);
    EXPECT_EQ(path_record("stroke-linecap=\"square\"").line_cap, line_cap::square);
    EXPECT_EQ(path_record("stroke-linecap=\"square\" style=\"stroke-linecap:butt\"").line_cap,
              line_cap::butt);
    EXPECT_EQ(path_record("stroke-linecap=\"square\" style=\"stroke-linecap:Round\"").line_cap,
              line_cap::square);
    EXPECT_EQ(path_record("stroke-linejoin=\"round\"").line_join, line_join::round);
    EXPECT_EQ(path_record("stroke-linejoin=\"bevel\"").line_join, line_join::bevel);
    EXPECT_EQ(path_record("stroke-linejoin=\"bevel\" style=\"stroke-linejoin:miter\"").line_join,
              line_join::miter);
    EXPECT_EQ(path_record("stroke-linejoin=\"arcs\"").line_join, line_join::miter);
}

TEST(PresentationAttributes, PaintNoneAndGradientReferences) {
    const auto none = path_record("fill=\"none\" stroke=\"none\"");
    EXPECT_FALSE(none.fill_flag);
    EXPECT_FALSE(none.stroke_flag);
    EXPECT_STREQ(path_record("fill=\"url(#grad)\"").fill_gradient_id, "grad");
    // Nothing is trimmed: this id has a trailing blank.
    EXPECT_STREQ(path_record("fill=\"url( #grad )\"").fill_gradient_id, "grad ");
    const auto stroke = path_record("fill=\"red\" stroke=\"url(#s)\"");
    EXPECT_STREQ(stroke.stroke_gradient_id, "s");
    EXPECT_FALSE(stroke.fill_flag);
    EXPECT_TRUE(stroke.stroke_flag);
}

// A reference without '#' or ')' names no gradient and leaves the paint as it was.
class MalformedGradientReference : public testing::TestWithParam<const char*> {};

TEST_P(MalformedGradientReference, LeavesThePaintAsItWas) {
    const auto r =
        path_record(std::string("fill=\"red\" stroke=\"blue\" style=\"fill:") + GetParam() + "\"");
    EXPECT_STREQ(r.fill_gradient_id, "");
    EXPECT_TRUE(r.stroke_flag);
    EXPECT_EQ(r.fill_color, rgba8(255, 0, 0, 255));
}

INSTANTIATE_TEST_SUITE_P(References, MalformedGradientReference,
                         testing::Values("url(grad)", "url(#grad", "urlx"));

TEST(PresentationAttributes, UnknownNamesAreIgnored) {
    const auto r = path_record(
        "id=\"a\" class=\"b\" display=\"none\" stroke-dasharray=\"1,2\" font-size=\"9\" "
        "style=\"visibility:hidden;filter:url(#f);fill:lime\"");
    EXPECT_EQ(r.fill_color, rgba8(0, 255, 0, 255));
    EXPECT_TRUE(r.fill_flag);
}

TEST(PresentationAttributes, BadColourEndsTheParse) {
    EXPECT_EQ(read_error(svg("<path d=\"M0 0\" fill=\"Red\"/>")),
              "parse_color: Invalid color name 'Red'");
    EXPECT_EQ(read_error(svg("<g style=\"stroke:currentColor\"/>")),
              "parse_color: Invalid color name 'currentColor'");
}

TEST(PresentationAttributes, TransformsComposeWithTheInheritedOne) {
    const document d = read_svg(
        svg("<g transform=\"translate(100,0)\"><path d=\"M0 0\" transform=\"scale(2)\"/></g>"));
    const auto& t = d.store->attribute(0).transform;
    double x = 1, y = 1;
    t.transform(&x, &y);  // scaled first, then moved
    EXPECT_EQ(x, 102);
    EXPECT_EQ(y, 2);
}

TEST(PresentationAttributes, GroupSettingsAreInheritedAndOverridden) {
    const document d =
        read_svg(svg("<g fill=\"url(#g)\" stroke=\"red\" stroke-width=\"3\">"
                     "<path d=\"M0 0\" fill=\"red\"/><path d=\"M0 0\" stroke-width=\"1\"/></g>"
                     "<path d=\"M0 0\"/>"));
    ASSERT_EQ(d.store->attribute_count(), 3u);
    EXPECT_EQ(d.store->attribute(0).fill_color, rgba8(255, 0, 0, 255));
    EXPECT_STREQ(d.store->attribute(0).fill_gradient_id, "g");
    EXPECT_EQ(d.store->attribute(0).stroke_width, 3);
    EXPECT_EQ(d.store->attribute(1).stroke_width, 1);
    EXPECT_STREQ(d.store->attribute(2).fill_gradient_id, "");
    EXPECT_FALSE(d.store->attribute(2).stroke_flag);
}

TEST(PresentationAttributes, StopStyleOutsideEveryGroupNeedsARecord) {
    EXPECT_EQ(read_error(svg("<linearGradient><stop style=\"fill:red\"/></linearGradient>")),
              "cur_attr : Attribute stack is empty");
}
