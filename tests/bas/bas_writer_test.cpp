// The BAS writer: the objects and their properties, colours and alphas,
// gradients as their mean, lines as borders or outlines, even-odd fills, the
// shared view box, and numbers that never take the locale's comma.
#include "bas/bas_writer.h"

#include <gtest/gtest.h>

#include <regex>

#include "bas/coverage.h"
#include "bas/winding.h"
#include "support/comma_locale.h"

namespace smith::bas {
namespace {

drawn_paint solid(agg::rgba8 c) {
    drawn_paint p;
    p.kind = drawn_paint::solid;
    p.colour = c;
    return p;
}

// A closed square 0..size as the faithful reader hands it over: with a line,
// its first side drawn again after the line back to the start.
drawn_path square(double size, drawn_paint fill, drawn_paint line = {}, double at = 0) {
    drawn_path p;
    p.outline.move_to(at, at);
    p.outline.line_to(at + size, at);
    p.outline.line_to(at + size, at + size);
    p.outline.line_to(at, at + size);
    p.outline.line_to(at, at);
    if (line.kind != drawn_paint::none) p.outline.line_to(at + size, at);
    p.fill = std::move(fill);
    p.line.paint = std::move(line);
    return p;
}

std::string bas_of(const drawing& picture, bas_report& report, bas_placement placement = {}) {
    return write_bas(picture, placement, report);
}

std::string bas_of(const drawing& picture) {
    bas_report report;
    return bas_of(picture, report);
}

// The text of one property of the n-th path (from 1), or "" when not written.
std::string property(const std::string& bas, int n, const std::string& name) {
    const std::regex object("def path drawing" + std::to_string(n) + " \\{([^}]*)\\}");
    std::smatch m;
    if (!std::regex_search(bas, m, object)) return "<no path " + std::to_string(n) + ">";
    const std::string body = m[1];
    const std::regex value("(^| )" + name + "=(\"[^\"]*\"|\\S+)");
    return std::regex_search(body, m, value) ? std::string(m[2]) : std::string();
}

std::size_t paths_in(const std::string& bas) {
    std::size_t n = 0;
    for (std::size_t at = 0; (at = bas.find("def path", at)) != std::string::npos; ++at) ++n;
    return n;
}

TEST(BasWriter, OneParentAndOnePathPerPaintedPathInOrder) {
    drawing picture;
    picture.paths.push_back(square(10, solid({255, 0, 0, 255})));
    picture.paths.push_back(square(10, {}));  // painted with nothing: not written
    picture.paths.push_back(square(5, solid({0, 0, 255, 255})));
    bas_placement placement;
    placement.name = "logo";
    placement.x = bas_length{40, true};
    placement.width = bas_length{20, true};
    placement.animation.emplace().hold = 3;
    bas_report report;
    // The parent is placed (centred down a 16:9 stage: 20% of 640 is 128 of
    // its 360), its children at its origin, in painting order.
    EXPECT_EQ(write_bas(picture, placement, report),
              "def text logo {content=\" \" x=40% y=32.222% duration=3s}\n"
              "def path logo1 {d=\"M0 0H100V100H0\" viewBox=\"0 0 100 100\" width=20% "
              "fillColor=0xff0000 duration=3s parent=\"logo\"}\n"
              "def path logo2 {d=\"M0 0H50V50H0\" viewBox=\"0 0 100 100\" width=20% "
              "fillColor=0xff duration=3s parent=\"logo\"}\n");
}

struct colour_case {
    agg::rgba8 fill;
    const char* colour;  // "" when left to the player's default
    const char* alpha;
};

class BasColours : public ::testing::TestWithParam<colour_case> {};

TEST_P(BasColours, AreHexWithoutLeadingZerosAndAlphaInFewestDecimals) {
    drawing picture;
    picture.paths.push_back(square(10, solid(GetParam().fill)));
    const std::string bas = bas_of(picture);
    EXPECT_EQ(property(bas, 1, "fillColor"), GetParam().colour) << bas;
    EXPECT_EQ(property(bas, 1, "fillAlpha"), GetParam().alpha) << bas;
}

INSTANTIATE_TEST_SUITE_P(
    Fills, BasColours,
    ::testing::Values(colour_case{{255, 255, 255, 255}, "", ""},  // white and opaque: defaults
                      colour_case{{0, 161, 214, 204}, "0xa1d6", "0.8"},
                      colour_case{{0, 0, 0, 255}, "0x0", ""},
                      colour_case{{18, 52, 86, 128}, "0x123456", "0.5"},
                      colour_case{{255, 0, 0, 1}, "0xff0000", "0.004"},
                      colour_case{{255, 0, 0, 77}, "0xff0000", "0.3"}));

TEST(BasWriter, AnUnfilledPathWithALineIsItsBorder) {
    drawing picture;
    drawn_path p = square(10, {}, solid({0, 0, 0, 128}));
    p.line.width = 4;
    picture.paths.push_back(p);
    const std::string bas = bas_of(picture);
    EXPECT_EQ(property(bas, 1, "d"), "\"M20 20H120V120H20z\"");
    EXPECT_EQ(property(bas, 1, "fillAlpha"), "0");
    EXPECT_EQ(property(bas, 1, "borderWidth"), "40");  // in tenths of a pixel, as d
    EXPECT_EQ(property(bas, 1, "borderColor"), "");    // black, the default
    EXPECT_EQ(property(bas, 1, "borderAlpha"), "0.5");
    // Widened by half the border: the player clips the border at the view box.
    EXPECT_EQ(property(bas, 1, "viewBox"), "\"0 0 140 140\"");
}

TEST(BasWriter, ThePageBoundsTheViewBox) {
    drawing picture;
    picture.paths.push_back(square(10, solid({0, 0, 0, 255}), {}, -5));
    bas_placement placement;
    placement.page_width = 4;
    placement.page_height = 3;
    bas_report report;
    const std::string bas = write_bas(picture, placement, report);
    EXPECT_EQ(property(bas, 1, "viewBox"), "\"0 0 40 30\"");
    EXPECT_EQ(property(bas, 1, "d"), "\"M-50-50H50V50H-50\"");
}

struct line_case {
    const char* what;
    line_cap cap;
    line_join join;
    double miter_limit;
    bool open;
    bool sharp;      // a spike instead of a square
    bool as_border;  // else a filled outline path
};

void PrintTo(const line_case& c, std::ostream* os) {
    *os << c.what;
}

class BasLines : public ::testing::TestWithParam<line_case> {};

TEST_P(BasLines, AreBordersWhereTheBorderDrawsTheSame) {
    const line_case& c = GetParam();
    drawn_path p;
    p.outline.move_to(0, 0);
    p.outline.line_to(c.sharp ? 100 : 10, c.sharp ? 10 : 0);
    p.outline.line_to(c.sharp ? 0 : 10, c.sharp ? 20 : 10);
    if (!c.open) {
        p.outline.line_to(0, 0);
        p.outline.line_to(c.sharp ? 100 : 10, c.sharp ? 10 : 0);
    }
    p.line = drawn_line{solid({255, 0, 0, 255}), 2, c.cap, c.join, c.miter_limit};
    drawing picture;
    picture.paths.push_back(p);
    const std::string bas = bas_of(picture);
    ASSERT_EQ(paths_in(bas), 1u) << bas;
    if (c.as_border) {
        EXPECT_EQ(property(bas, 1, "borderColor"), "0xff0000") << bas;
    } else {
        EXPECT_EQ(property(bas, 1, "borderWidth"), "") << bas;
        EXPECT_EQ(property(bas, 1, "fillColor"), "0xff0000") << bas;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BasLines,
    ::testing::Values(line_case{"butt caps and miters", line_cap::butt, line_join::miter, 4, true,
                                false, true},
                      line_case{"round caps on an open path", line_cap::round, line_join::miter, 4,
                                true, false, false},
                      line_case{"square caps on an open path", line_cap::square, line_join::miter,
                                4, true, false, false},
                      line_case{"round caps on a closed path: no ends", line_cap::round,
                                line_join::miter, 4, false, false, true},
                      line_case{"round joins at corners", line_cap::butt, line_join::round, 4,
                                false, false, false},
                      line_case{"bevel joins at corners", line_cap::butt, line_join::bevel, 4,
                                false, false, false},
                      // a right angle's miter reaches 1.41 half widths: under either limit
                      line_case{"a miter limit of 10 at right angles", line_cap::butt,
                                line_join::miter, 10, false, false, true},
                      // the spike's 11 degrees reach about 10.1 half widths
                      line_case{"a miter limit of 20 at a spike", line_cap::butt, line_join::miter,
                                20, false, true, false},
                      line_case{"a miter limit of 10 at a spike", line_cap::butt, line_join::miter,
                                10, false, true, true}));

TEST(BasWriter, AFillWithALineTheBorderCannotDrawIsFollowedByTheLinesOutline) {
    drawn_path p = square(10, solid({0, 0, 255, 255}), solid({255, 0, 0, 255}));
    p.line.width = 2;
    p.line.join = line_join::round;
    drawing picture;
    picture.paths.push_back(p);
    const std::string bas = bas_of(picture);
    ASSERT_EQ(paths_in(bas), 2u) << bas;
    EXPECT_EQ(property(bas, 1, "fillColor"), "0xff");
    EXPECT_EQ(property(bas, 2, "fillColor"), "0xff0000");
    EXPECT_EQ(property(bas, 2, "zIndex"), "");  // definition order paints it last
}

drawn_paint ramp(agg::rgba8 from, agg::rgba8 to) {
    drawn_paint p;
    p.kind = drawn_paint::gradient;
    p.ramp.stops = {{0, from}, {1, to}};
    // The ramp's box across 0..100 along x.
    p.ramp.matrix = agg::trans_affine_scaling(100 / 1638.4) * agg::trans_affine_translation(50, 50);
    return p;
}

struct gradient_case {
    const char* what;
    drawn_paint paint;
    const char* colour;
    const char* alpha;
};

void PrintTo(const gradient_case& c, std::ostream* os) {
    *os << c.what;
}

class BasGradients : public ::testing::TestWithParam<gradient_case> {};

TEST_P(BasGradients, BecomeTheirMeanOverTheArea) {
    drawing picture;
    picture.paths.push_back(square(100, GetParam().paint));
    bas_report report;
    bas_placement as_mean;
    as_mean.gradient_step = 0;
    const std::string bas = bas_of(picture, report, as_mean);
    EXPECT_EQ(report.gradients, 1u);
    EXPECT_EQ(property(bas, 1, "fillColor"), GetParam().colour) << bas;
    EXPECT_EQ(property(bas, 1, "fillAlpha"), GetParam().alpha) << bas;
}

drawn_paint ramp_beside() {
    drawn_paint p = ramp({0, 0, 0, 255}, {255, 255, 255, 255});
    p.ramp.matrix *= agg::trans_affine_translation(-100, 0);  // the square lies past its end
    return p;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BasGradients,
    ::testing::Values(gradient_case{"black to white", ramp({0, 0, 0, 255}, {255, 255, 255, 255}),
                                    "0x808080", ""},
                      // red weighs (1 - t), blue t, over an alpha of (1 - t): 2/3 red, 1/3 blue
                      gradient_case{"opaque red to clear blue",
                                    ramp({255, 0, 0, 255}, {0, 0, 255, 0}), "0xaa0055", "0.5"},
                      gradient_case{"padded past its end", ramp_beside(), "", ""}));

drawn_outline polygons(std::initializer_list<std::vector<double>> rings) {
    drawn_outline o;
    for (const std::vector<double>& xy : rings) {
        o.move_to(xy[0], xy[1]);
        for (std::size_t i = 2; i + 1 < xy.size(); i += 2) o.line_to(xy[i], xy[i + 1]);
    }
    return o;
}

// Both squares of each run the same way, so non-zero fills where even-odd
// leaves a hole; the star's centre is inside it twice.
const std::vector<double> big_square{0, 0, 100, 0, 100, 100, 0, 100};
const std::vector<double> inner_square{25, 25, 75, 25, 75, 75, 25, 75};
const std::vector<double> overlapping_square{50, 50, 150, 50, 150, 150, 50, 150};
const std::vector<double> star{50, 0, 79, 90, 2, 35, 98, 35, 21, 90};

// The cells two fills disagree on, beyond anti-aliasing's play.
int differing_cells(const coverage_grid& a, const coverage_grid& b) {
    int differing = 0;
    for (std::size_t i = 0; i < a.cells.size(); ++i)
        if (std::abs(a.cells[i] - b.cells[i]) > 32) ++differing;
    return differing;
}

coverage_grid painted(const std::vector<subpath>& subpaths, bool even_odd) {
    coverage_grid grid = grid_over({-10, -10, 160, 160, false}, 40000);
    fill_coverage(subpaths, even_odd, grid);
    return grid;
}

struct winding_case {
    const char* what;
    drawn_outline outline;
    bool turned;  // else left as it is, and reported
};

void PrintTo(const winding_case& c, std::ostream* os) {
    *os << c.what;
}

class EvenOdd : public ::testing::TestWithParam<winding_case> {};

TEST_P(EvenOdd, IsTurnedToFillTheSameNonZeroWhereItCan) {
    std::vector<subpath> subpaths = split_subpaths(GetParam().outline, false);
    const coverage_grid wanted = painted(subpaths, true);
    ASSERT_GT(differing_cells(wanted, painted(subpaths, false)), 1000);  // the case shows it
    const std::vector<subpath> before = subpaths;
    EXPECT_EQ(even_odd_as_non_zero(subpaths), GetParam().turned);
    if (GetParam().turned)
        EXPECT_LE(differing_cells(painted(subpaths, false), wanted), 4);  // where edges cross
    else
        EXPECT_EQ(subpaths.back().coordinates, before.back().coordinates);

    drawn_path p;
    p.even_odd = true;
    p.fill = solid({0, 0, 0, 255});
    p.outline = GetParam().outline;
    drawing picture;
    picture.paths.push_back(p);
    bas_report report;
    bas_of(picture, report);
    EXPECT_EQ(report.even_odd, GetParam().turned ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EvenOdd,
    ::testing::Values(
        winding_case{"a square in a square", polygons({big_square, inner_square}), true},
        winding_case{"overlapping squares", polygons({big_square, overlapping_square}), true},
        winding_case{"a star that crosses itself", polygons({star}), false}));

TEST(BasWriter, NumbersTakeAFullStopUnderACommaLocale) {
    SMITH_USE_COMMA_LOCALE();
    drawn_path p = square(10.25, solid({0, 0, 0, 128}), solid({0, 0, 0, 64}));
    p.line.width = 2.5;
    drawing picture;
    picture.tolerance = 1;
    picture.paths.push_back(p);
    const std::string bas = bas_of(picture);
    EXPECT_EQ(bas.find(','), std::string::npos) << bas;
    EXPECT_EQ(property(bas, 1, "borderWidth"), "2.5");
    EXPECT_EQ(property(bas, 1, "fillAlpha"), "0.5");
}

struct name_case {
    const char* text;
    const char* name;
};

class BasNames : public ::testing::TestWithParam<name_case> {};

TEST_P(BasNames, AreLettersDigitsAndUnderscores) {
    EXPECT_EQ(bas_name(GetParam().text), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Cases, BasNames,
                         ::testing::Values(name_case{"drawing", "drawing"},
                                           name_case{"my drawing-2", "my_drawing_2"},
                                           name_case{"2024", "_2024"}, name_case{"", "_"},
                                           name_case{"path", "path_"},
                                           name_case{"\xe5\x9b\xbe", "___"}));

}  // namespace
}  // namespace smith::bas
