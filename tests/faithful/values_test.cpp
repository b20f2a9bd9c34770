#include "faithful/values.h"

#include <gtest/gtest.h>

#include <cmath>

namespace smith::faithful {
namespace {

struct ColourCase {
    const char* text;
    int r, g, b, a;  // -1: not a colour
};

class Colours : public ::testing::TestWithParam<ColourCase> {};

TEST_P(Colours, ReadAsCss) {
    const ColourCase& c = GetParam();
    const std::optional<agg::rgba8> colour = parse_colour(c.text);
    if (c.r < 0) {
        EXPECT_FALSE(colour) << c.text;
        return;
    }
    ASSERT_TRUE(colour) << c.text;
    EXPECT_EQ(colour->r, c.r) << c.text;
    EXPECT_EQ(colour->g, c.g) << c.text;
    EXPECT_EQ(colour->b, c.b) << c.text;
    EXPECT_EQ(colour->a, c.a) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Colours,
    ::testing::Values(ColourCase{"red", 255, 0, 0, 255}, ColourCase{" Red ", 255, 0, 0, 255},
                      ColourCase{"REBECCAPURPLE", 102, 51, 153, 255},
                      ColourCase{"transparent", 0, 0, 0, 0}, ColourCase{"#f00", 255, 0, 0, 255},
                      ColourCase{"#f008", 255, 0, 0, 136},
                      ColourCase{"#12345678", 0x12, 0x34, 0x56, 0x78},
                      ColourCase{"#ABCDEF", 0xab, 0xcd, 0xef, 255},
                      ColourCase{"rgb(255, 128, 0)", 255, 128, 0, 255},
                      ColourCase{"rgb(100%,50%,0%)", 255, 128, 0, 255},
                      ColourCase{"rgba(0,0,255,0.5)", 0, 0, 255, 128},
                      ColourCase{"rgb(0 0 255 / 50%)", 0, 0, 255, 128},
                      // Commas take numbers or percentages; spaces may mix them.
                      ColourCase{"rgb(100%, 128, 0)", -1, 0, 0, 0},
                      ColourCase{"rgb(100% 128 0)", 255, 128, 0, 255},
                      ColourCase{"RGB(300,-5,0)", 255, 0, 0, 255},
                      ColourCase{"hsl(120, 100%, 50%)", 0, 255, 0, 255},
                      ColourCase{"hsla(240deg 100% 25% / 0.5)", 0, 0, 128, 128},
                      ColourCase{"hsl(0,0%,100%)", 255, 255, 255, 255},
                      ColourCase{"#ff", -1, 0, 0, 0}, ColourCase{"#ggg", -1, 0, 0, 0},
                      ColourCase{"rgb(1,2)", -1, 0, 0, 0}, ColourCase{"reddish", -1, 0, 0, 0},
                      ColourCase{"currentColor", -1, 0, 0, 0}, ColourCase{"", -1, 0, 0, 0}));

TEST(Paints, KeywordsReferencesAndFallbacks) {
    EXPECT_EQ(parse_paint("none")->kind, paint_value::none);
    EXPECT_EQ(parse_paint("currentcolor")->kind, paint_value::current_colour);
    const auto p = parse_paint("url(#grad) #00f");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->kind, paint_value::reference);
    EXPECT_EQ(p->id, "grad");
    EXPECT_TRUE(p->has_fallback);
    EXPECT_EQ(p->fallback_rgba.b, 255);
    EXPECT_EQ(parse_paint("url('#q')")->id, "q");
    EXPECT_FALSE(parse_paint("url(grad)"));
    EXPECT_FALSE(parse_paint("url(#a"));
    EXPECT_FALSE(parse_paint("blurple"));
}

struct LengthCase {
    const char* text;
    double user_units;  // NAN: not a length
};

class Lengths : public ::testing::TestWithParam<LengthCase> {};

TEST_P(Lengths, InUserUnits) {
    const std::optional<length> l = parse_length(GetParam().text);
    if (std::isnan(GetParam().user_units)) {
        EXPECT_FALSE(l) << GetParam().text;
        return;
    }
    ASSERT_TRUE(l) << GetParam().text;
    EXPECT_NEAR(user_units(*l, 200), GetParam().user_units, 1e-9) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Lengths,
    ::testing::Values(LengthCase{"12", 12}, LengthCase{" 12px ", 12}, LengthCase{"1in", 96},
                      LengthCase{"2.54cm", 96}, LengthCase{"25.4mm", 96}, LengthCase{"72pt", 96},
                      LengthCase{"6pc", 96}, LengthCase{"2em", 32}, LengthCase{"2ex", 16},
                      LengthCase{"25%", 50}, LengthCase{"1e1", 10}, LengthCase{"1e1em", 160},
                      LengthCase{"-.5", -0.5}, LengthCase{"+3", 3}, LengthCase{"12 px", NAN},
                      LengthCase{"px", NAN}, LengthCase{"1furlong", NAN}, LengthCase{"", NAN},
                      LengthCase{"1e999", NAN}));

struct TransformCase {
    const char* text;
    double x, y;  // where (1, 1) goes; NAN: malformed
};

class Transforms : public ::testing::TestWithParam<TransformCase> {};

// Where the list read from the case's text (as an attribute, or with css as
// the transform property) takes (1, 1), or that it is malformed.
void expect_mapping(const TransformCase& c, bool css) {
    const auto m = parse_transform_list(c.text, css);
    if (std::isnan(c.x)) {
        EXPECT_FALSE(m) << c.text;
        return;
    }
    ASSERT_TRUE(m) << c.text;
    double x = 1, y = 1;
    m->transform(&x, &y);
    EXPECT_NEAR(x, c.x, 1e-9) << c.text;
    EXPECT_NEAR(y, c.y, 1e-9) << c.text;
}

TEST_P(Transforms, MapThePoint) {
    expect_mapping(GetParam(), false);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Transforms,
    ::testing::Values(TransformCase{"", 1, 1}, TransformCase{"translate(10)", 11, 1},
                      TransformCase{"translate(10) scale(2)", 12, 2},
                      TransformCase{"translate(10-5)", 11, -4},
                      TransformCase{"scale(2,3),translate(1 1)", 4, 6},
                      TransformCase{"rotate(90)", -1, 1}, TransformCase{"rotate(90 1 0)", 0, 0},
                      TransformCase{"skewX(45)", 2, 1}, TransformCase{"matrix(1 0 0 1 5 6)", 6, 7},
                      TransformCase{"matrix(1 0 0 1 5)", NAN, 0},
                      TransformCase{"translate(5", NAN, 0}, TransformCase{"foo(3)", NAN, 0},
                      TransformCase{"rotate(1,2)", NAN, 0}));

// The transform property: units, CSS's own functions, no commas between them.
class CssTransforms : public ::testing::TestWithParam<TransformCase> {};

TEST_P(CssTransforms, MapThePoint) {
    expect_mapping(GetParam(), true);
}

INSTANTIATE_TEST_SUITE_P(Table, CssTransforms,
                         ::testing::Values(TransformCase{"none", 1, 1},
                                           TransformCase{"translate(10px, 2px)", 11, 3},
                                           TransformCase{"rotate(90deg)", -1, 1},
                                           TransformCase{"rotate(0.25turn)", -1, 1},
                                           TransformCase{"rotate(100grad)", -1, 1},
                                           TransformCase{"rotate(1.5707963267948966rad)", -1, 1},
                                           TransformCase{"translateX(3px) translateY(4px)", 4, 5},
                                           TransformCase{"scaleX(2) scaleY(3)", 2, 3},
                                           TransformCase{"skew(45deg)", 2, 1},
                                           TransformCase{"translate(1px, 1px), scale(2)", NAN, NAN},
                                           TransformCase{"rotate(90deg, 1px, 0px)", NAN, NAN},
                                           TransformCase{"translate(1em)", NAN, NAN}));

TEST(ViewBoxes, PlacedAsPreserveAspectRatioSays) {
    const view_box box{0, 0, 10, 20};
    double x = 10, y = 20;
    view_box_matrix(box, parse_aspect_ratio(""), 0, 0, 100, 100).transform(&x, &y);
    EXPECT_DOUBLE_EQ(x, 75);  // meet: scale 5, centred horizontally
    EXPECT_DOUBLE_EQ(y, 100);
    x = 10, y = 20;
    view_box_matrix(box, parse_aspect_ratio("xMinYMin slice"), 0, 0, 100, 100).transform(&x, &y);
    EXPECT_DOUBLE_EQ(x, 100);
    EXPECT_DOUBLE_EQ(y, 200);
    x = 10, y = 20;
    view_box_matrix(box, parse_aspect_ratio("none"), 0, 0, 100, 100).transform(&x, &y);
    EXPECT_DOUBLE_EQ(x, 100);
    EXPECT_DOUBLE_EQ(y, 100);
    EXPECT_FALSE(parse_view_box("0 0 10"));
    EXPECT_TRUE(parse_view_box("0,0,10,10"));
    EXPECT_FALSE(parse_view_box("0 0 10 10 5"));
}

}  // namespace
}  // namespace smith::faithful
