// The painting layer on its own: fill rules, linear coverage, premultiplied
// pixels, caps, joins, gradients and their spreads, bounds, and PNG files.
#include "canvas/canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "canvas/png_codec.h"
#include "render/image_compare.h"

namespace {

using smith::gradient_spread;
using smith::line_cap;
using smith::line_join;
using smith::render::brush;
using smith::render::canvas;
using smith::render::coverage;
using smith::render::fill_rule;
using smith::render::gradient;
using smith::render::image;
using smith::render::path;
using smith::render::stroke_style;
using smith::testing::pixel;

const agg::rgba8 red(255, 0, 0, 255);
const agg::rgba8 blue(0, 0, 255, 255);

void rectangle(path& p, double x1, double y1, double x2, double y2) {
    p.move_to(x1, y1);
    p.line_to(x2, y1);
    p.line_to(x2, y2);
    p.line_to(x1, y2);
}

// Two squares, one inside the other, drawn the same way round: the non-zero
// rule fills the inner one, the even-odd rule leaves it empty.
TEST(CanvasFill, TheRuleDecidesAboutTheInnerSquare) {
    path p;
    rectangle(p, 0, 0, 10, 10);
    rectangle(p, 3, 3, 7, 7);
    for (const auto& [rule, inner_alpha] :
         {std::pair(fill_rule::non_zero, 255), std::pair(fill_rule::even_odd, 0)}) {
        image picture(10, 10);
        canvas(picture).fill(p, rule, red);
        EXPECT_EQ(pixel(picture, 5, 5)[3], inner_alpha);
        EXPECT_EQ(pixel(picture, 1, 1)[3], 255);
    }
}

// Coverage is the covered share of a pixel, without a gamma curve, and the
// colours are stored premultiplied.
TEST(CanvasFill, CoverageIsLinearAndColoursPremultiplied) {
    image picture(4, 1);
    path p;
    rectangle(p, 0, 0, 2.5, 1);
    canvas(picture).fill(p, fill_rule::non_zero, agg::rgba8(255, 0, 0, 128));
    EXPECT_EQ(pixel(picture, 0, 0), (std::array<int, 4>{128, 0, 0, 128}));
    EXPECT_NEAR(pixel(picture, 2, 0)[3], 64, 1);
    EXPECT_NEAR(pixel(picture, 2, 0)[0], 64, 1);
    EXPECT_EQ(pixel(picture, 3, 0)[3], 0);
}

TEST(CanvasFill, LaterPaintLiesOverEarlierPaint) {
    image picture(1, 1);
    picture.clear(red);
    path p;
    rectangle(p, 0, 0, 1, 1);
    canvas(picture).fill(p, fill_rule::non_zero, agg::rgba8(0, 0, 255, 128));
    const auto c = pixel(picture, 0, 0);
    EXPECT_NEAR(c[0], 127, 1);
    EXPECT_NEAR(c[2], 128, 1);
    EXPECT_EQ(c[3], 255);
}

TEST(CanvasFill, CurvesAreFlattenedCloseToTheirCurve) {
    // A quadratic arch from (0, 20) over (20, -20) to (40, 20) peaks at y = 0.
    image picture(40, 20);
    path p;
    p.move_to(0, 20);
    p.quad_to(20, -20, 40, 20);
    canvas(picture).fill(p, fill_rule::non_zero, red);
    EXPECT_GT(pixel(picture, 20, 0)[3], 200);
    EXPECT_EQ(pixel(picture, 2, 2)[3], 0);
}

struct CapCase {
    line_cap cap;
    int beyond_end;  // alpha of the pixel just past the line's end
};

class CanvasCaps : public testing::TestWithParam<CapCase> {};

// A line of width 4 from (5, 5) to (15, 5): the pixel right of its end lies
// inside a square or round cap only.
TEST_P(CanvasCaps, ReachBeyondTheEndOrNot) {
    image picture(20, 10);
    path p;
    p.move_to(5, 5);
    p.line_to(15, 5);
    stroke_style style;
    style.width = 4;
    style.cap = GetParam().cap;
    canvas(picture).stroke(p, style, red);
    EXPECT_EQ(pixel(picture, 15, 5)[3], GetParam().beyond_end);
    EXPECT_EQ(pixel(picture, 10, 4)[3], 255);
}

INSTANTIATE_TEST_SUITE_P(Caps, CanvasCaps,
                         testing::Values(CapCase{line_cap::butt, 0}, CapCase{line_cap::square, 255},
                                         CapCase{line_cap::round, 255}));

struct JoinCase {
    line_join join;
    double miter_limit;
    bool tip_covered;  // the pixel a miter's tip reaches
};

class CanvasJoins : public testing::TestWithParam<JoinCase> {};

// A right angle at (20, 10) drawn 6 wide: only a miter reaches 4.24 above the
// corner, and only while the limit (in half widths) allows it.
TEST_P(CanvasJoins, ShapeTheCorner) {
    image picture(40, 20);
    path p;
    p.move_to(10, 20);
    p.line_to(20, 10);
    p.line_to(30, 20);
    stroke_style style;
    style.width = 6;
    style.join = GetParam().join;
    style.miter_limit = GetParam().miter_limit;
    canvas(picture).stroke(p, style, red);
    const int tip = pixel(picture, 20, 6)[3];
    if (GetParam().tip_covered)
        EXPECT_GT(tip, 150);  // the miter narrows to its tip inside this pixel
    else
        EXPECT_LT(tip, 60);
}

INSTANTIATE_TEST_SUITE_P(Joins, CanvasJoins,
                         testing::Values(JoinCase{line_join::miter, 4, true},
                                         JoinCase{line_join::miter, 1, false},
                                         JoinCase{line_join::bevel, 4, false},
                                         JoinCase{line_join::round, 4, false}));

gradient red_to_blue(gradient_spread spread) {
    gradient g;
    g.stops = {{0, red}, {1, blue}};
    g.to_image = agg::trans_affine_scaling(100);  // the ramp from x = 0 to x = 100
    g.spread = spread;
    return g;
}

struct SpreadCase {
    gradient_spread spread;
    int x;
    int red;  // the red channel there, give or take 3
};

class CanvasLinearGradient : public testing::TestWithParam<SpreadCase> {};

TEST_P(CanvasLinearGradient, RampsAlongXAndSpreadsBeyond) {
    image picture(300, 1);
    path p;
    rectangle(p, 0, 0, 300, 1);
    canvas(picture).fill(p, fill_rule::non_zero, red_to_blue(GetParam().spread));
    const auto c = pixel(picture, GetParam().x, 0);
    EXPECT_NEAR(c[0], GetParam().red, 3);
    EXPECT_NEAR(c[0] + c[2], 255, 2);
    EXPECT_EQ(c[3], 255);
}

INSTANTIATE_TEST_SUITE_P(Spreads, CanvasLinearGradient,
                         testing::Values(SpreadCase{gradient_spread::pad, 0, 254},
                                         SpreadCase{gradient_spread::pad, 50, 126},
                                         SpreadCase{gradient_spread::pad, 99, 1},
                                         SpreadCase{gradient_spread::pad, 150, 0},
                                         // at x = 110.5 the ramp stands at 1.105
                                         SpreadCase{gradient_spread::repeat, 110, 228},
                                         SpreadCase{gradient_spread::reflect, 110, 27},
                                         SpreadCase{gradient_spread::reflect, 190, 228}));

TEST(CanvasRadialGradient, RunsFromTheFocalPointToTheCircle) {
    gradient g;
    g.shape = smith::render::gradient_shape::radial;
    g.stops = {{0, red}, {1, blue}};
    g.to_image = agg::trans_affine_scaling(40) * agg::trans_affine_translation(50, 50);
    for (const double focal : {0.0, 0.5}) {
        g.focal = focal;
        image picture(100, 100);
        path p;
        rectangle(p, 0, 0, 100, 100);
        canvas(picture).fill(p, fill_rule::non_zero, g);
        const int focal_x = int(50 + 40 * focal);
        EXPECT_GT(pixel(picture, focal_x, 50)[0], 240) << "focal " << focal;
        EXPECT_GT(pixel(picture, 95, 50)[2], 250) << "beyond the circle: the last stop";
        EXPECT_GT(pixel(picture, 5, 50)[2], 250);
    }
    // Halfway from the focal point to the circle the ramp is at its middle:
    // towards the near side of the circle that is closer to the focal point.
    image picture(100, 100);
    path p;
    rectangle(p, 0, 0, 100, 100);
    canvas(picture).fill(p, fill_rule::non_zero, g);
    EXPECT_NEAR(pixel(picture, 80, 50)[0], 128, 16);  // between 70 and 90
    EXPECT_NEAR(pixel(picture, 40, 50)[0], 128, 16);  // between 70 and 10
}

TEST(CanvasGradient, ARampSqueezedToNothingPaintsNothing) {
    gradient g = red_to_blue(gradient_spread::pad);
    g.to_image = agg::trans_affine(0, 0, 0, 0, 5, 5);
    image picture(4, 4);
    path p;
    rectangle(p, 0, 0, 4, 4);
    canvas(picture).fill(p, fill_rule::non_zero, g);
    EXPECT_EQ(pixel(picture, 2, 2)[3], 0);
}

TEST(Coverage, BoundsAreThePixelsTouched) {
    coverage area;
    EXPECT_FALSE(area.bounds());
    path p;
    rectangle(p, 2.5, 3.25, 6.5, 8.5);
    area.add_fill(p, agg::trans_affine_translation(10, 0));
    const auto box = area.bounds();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->x1, 12);
    EXPECT_EQ(box->y1, 3);
    EXPECT_EQ(box->x2, 16);
    EXPECT_EQ(box->y2, 8);
    area.reset();
    EXPECT_FALSE(area.bounds());
}

// NaN and coordinates far beyond any image are clamped, and curves far away
// are not flattened: painting them ends, and paints only what is near.
path hostile_path() {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    path p;
    p.move_to(0, 0);
    p.line_to(nan, 5);
    p.line_to(1e300, -1e300);
    p.line_to(-std::numeric_limits<double>::infinity(), 8);
    for (int i = 0; i < 20000; ++i) p.quad_to(1e7, 1e7 + i, -1e7, 1e7 + i);
    return p;
}

// What of the hostile path, clamped, comes near a 16 x 16 picture. Mapping a
// point multiplies each coordinate by the other's 0 too, so a NaN or infinite
// one makes both NaN, and NaN becomes 0: the path starts at the origin twice,
// goes to the clamp's corner up and to the right, back far to the left at
// (-2^24, 0) and down into the curves, millions of pixels away; its closing
// edge returns just left of the picture.
path near_part() {
    const double limit = 16777216;
    path p;
    p.move_to(0, 0);
    p.line_to(limit, -limit);
    return p;
}

void expect_same(const image& painted, const image& expected) {
    const auto difference = smith::testing::compare(painted, expected, 0);
    EXPECT_EQ(difference.pixels_over, 0u) << smith::testing::describe(difference);
}

// The fill's area lies above, left of and below the picture: none of it is
// painted.
TEST(Coverage, HostileCoordinatesFillOnlyWhatIsNear) {
    image painted(16, 16), expected(16, 16);
    canvas(painted).fill(hostile_path(), fill_rule::non_zero, red);
    canvas(expected).fill(near_part(), fill_rule::non_zero, red);
    expect_same(painted, expected);
    expect_same(painted, image(16, 16));
}

TEST(Coverage, HostileCoordinatesStrokeOnlyWhatIsNear) {
    for (const double width : {2.0, 200.0}) {
        SCOPED_TRACE(width);
        stroke_style style;
        style.width = width;
        image painted(16, 16), expected(16, 16);
        canvas(painted).stroke(hostile_path(), style, red);
        canvas(expected).stroke(near_part(), style, red);
        expect_same(painted, expected);
        // The thin line touches the top-left corner only; the wide one covers
        // everything right of its butt end, the diagonal from that corner.
        EXPECT_GT(pixel(painted, 0, 0)[3], 0);
        EXPECT_EQ(pixel(painted, 12, 4)[3], width < 16 ? 0 : 255);
        EXPECT_EQ(pixel(painted, 4, 12)[3], 0);
    }
}

TEST(Image, RefusesSizesBeyondTheLimits) {
    EXPECT_THROW(image(100000, 100000), std::length_error);
    EXPECT_THROW(image(smith::render::max_image_side + 1, 1), std::length_error);
    EXPECT_THROW(image(-1, 5), std::length_error);
    EXPECT_NO_THROW(image(0, 0));
}

TEST(PngCodec, ReadsBackWhatItWrote) {
    image picture(3, 2);
    picture.clear(agg::rgba8(10, 200, 30, 255));
    path p;
    rectangle(p, 0, 0, 1, 2);
    canvas(picture).fill(p, fill_rule::non_zero, agg::rgba8(0, 0, 0, 0));
    image translucent(3, 2);
    translucent.clear(agg::rgba8(200, 100, 50, 100));
    for (const image* original : {&picture, &translucent}) {
        const image back = smith::render::decode_png(smith::render::encode_png(*original));
        const auto d = smith::testing::compare(*original, back, 0);
        EXPECT_LE(d.largest, original == &picture ? 0 : 1) << smith::testing::describe(d);
    }
}

TEST(PngCodec, RefusesWhatIsNotAPng) {
    const unsigned char junk[] = {0x89, 'P', 'N', 'G', 0, 1, 2};
    EXPECT_THROW(smith::render::decode_png(junk), std::runtime_error);
}

}  // namespace
