/*
 * Reads small SVG documents given as text and checks what each basic shape leaves in the store:
 * its vertex entries, or the message of the error that stops the reading. Markup goes through the
 * svg_test helpers into a document, whose store is then dumped as a list of entries for
 * comparison. Rounded rectangles are checked within a tolerance or by a property of their outline,
 * the other shapes by exact values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "store_dump.h"
#include "svg_document.h"

using agg::rgba8;
using svg_test::document;
using svg_test::entries;
using svg_test::entry;
using svg_test::read_error;
using svg_test::read_svg;
using svg_test::svg;

namespace {

constexpr unsigned stop = 0, move = 1, line = 2, c4 = 4, close_poly = 0x4F;

// One element has to give one record, even if it draws nothing. EXPECT is used because a failing
// ASSERT returns without a value, which does not compile in a function that returns a vector. The
// entries are returned by value, so they outlive the document.
std::vector<entry> shape_entries(const std::string& element) {
    const document d = read_svg(svg(element));
    EXPECT_EQ(d.store->attribute_count(), 1u) << element;
    return entries(*d.store);
}

}  // namespace

TEST(Shapes, CircleIsFourCubicsWithFactor056) {
    // The outline starts at the top and runs through (10, 0), (0, 10) and (-10, 0): one move, four
    // cubics of three entries each and the close make 14. The long literal is what 0.56 * 10 gives
    // in double arithmetic, since the comparison is exact.
    EXPECT_EQ(shape_entries("<circle r=\"10\"/>"),
              (std::vector<entry>{{move, 0, -10},
                                  {c4, 5.6000000000000005, -10},
                                  {c4, 10, -5.6000000000000005},
                                  {c4, 10, 0},
                                  {c4, 10, 5.6000000000000005},
                                  {c4, 5.6000000000000005, 10},
                                  {c4, 0, 10},
                                  {c4, -5.6000000000000005, 10},
                                  {c4, -10, 5.6000000000000005},
                                  {c4, -10, 0},
                                  {c4, -10, -5.6000000000000005},
                                  {c4, -5.6000000000000005, -10},
                                  {c4, 0, -10},
                                  {close_poly, 0, 0}}));
}

TEST(Shapes, EllipseAndCentre) {
    const auto e = shape_entries("<ellipse cx=\"100\" cy=\"50\" rx=\"20\" ry=\"10\"/>");
    ASSERT_EQ(e.size(), 14u);
    EXPECT_EQ(e[0], (entry{move, 100, 40}));
    EXPECT_EQ(e[1], (entry{c4, 100 + 0.56 * 20, 40}));
    EXPECT_EQ(e[2], (entry{c4, 120, 50 - 0.56 * 10}));
    EXPECT_EQ(e[3], (entry{c4, 120, 50}));
    // Cubic n ends at index 3 * n, so index 9 is the end of the third one, the leftmost point: 100
    // - 20 = 80.
    EXPECT_EQ(e[9], (entry{c4, 80, 50}));
}

TEST(Shapes, PercentRadiusIsAFraction) {
    const auto e = shape_entries("<circle r=\"50%\"/>");
    // 50% is read as 0.5 and not measured against a viewport size, so the top lies at y = -0.5.
    EXPECT_EQ(e[0], (entry{move, 0, -0.5}));
}

TEST(Shapes, PlainRectangle) {
    // The fourth side is drawn by the closing entry, so there are only three lines.
    EXPECT_EQ(shape_entries("<rect x=\"1\" y=\"2\" width=\"10\" height=\"20\"/>"),
              (std::vector<entry>{
                  {move, 1, 2}, {line, 11, 2}, {line, 11, 22}, {line, 1, 22}, {close_poly, 0, 0}}));
}

TEST(Shapes, LineAndMissingNumbers) {
    EXPECT_EQ(shape_entries("<line x1=\"1\" y1=\"2\" x2=\"3\" y2=\"4\"/>"),
              (std::vector<entry>{{move, 1, 2}, {line, 3, 4}}));
    EXPECT_EQ(shape_entries("<line x2=\"3\"/>"), (std::vector<entry>{{move, 0, 0}, {line, 3, 0}}));
}

struct poly_case {
    const char* element;
    std::vector<entry> entries;
};

class PolyShapes : public testing::TestWithParam<poly_case> {};

TEST_P(PolyShapes, GiveTheirPoints) {
    EXPECT_EQ(shape_entries(GetParam().element), GetParam().entries);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PolyShapes,
    testing::Values(poly_case{"<polygon points=\"0,0 10,0 10,10\"/>",
                              {{move, 0, 0}, {line, 10, 0}, {line, 10, 10}, {close_poly, 0, 0}}},
                    poly_case{"<polyline points=\"0,0 10,0 10,10\"/>",
                              {{move, 0, 0}, {line, 10, 0}, {line, 10, 10}}},
                    poly_case{"<polyline points=\"1 2\"/>", {{move, 1, 2}}},
                    // Command letters in the list are passed over.
                    poly_case{"<polyline points=\"M 1 2 L 3 4\"/>", {{move, 1, 2}, {line, 3, 4}}},
                    // Without points nothing is drawn: the path is its own stop entry.
                    poly_case{"<polygon fill=\"red\"/>", {{stop, 0, 0}}}));

struct shape_error_case {
    const char* element;
    const char* message;
};

class ShapeErrors : public testing::TestWithParam<shape_error_case> {};

TEST_P(ShapeErrors, FailWithTheirMessage) {
    EXPECT_EQ(read_error(svg(GetParam().element)), GetParam().message) << GetParam().element;
}

// Rows with two bad values fix the order of the checks: x-radius before y-radius, width before
// height. For points, a single number counts as too few and three as odd. 1e999 does not fit a
// double and arrives as inf.
INSTANTIATE_TEST_SUITE_P(
    Table, ShapeErrors,
    testing::Values(
        shape_error_case{"<circle r=\"-5\"/>", "parse_circle: Invalid radius: -5.000000"},
        shape_error_case{"<ellipse rx=\"-1\" ry=\"2\"/>",
                         "parse_ellipse: Invalid x-radius: -1.000000"},
        shape_error_case{"<ellipse rx=\"-1\" ry=\"-2\"/>",
                         "parse_ellipse: Invalid x-radius: -1.000000"},
        shape_error_case{"<ellipse rx=\"1\" ry=\"-2\"/>",
                         "parse_ellipse: Invalid y-radius: -2.000000"},
        shape_error_case{"<rect width=\"-1\" height=\"2\"/>",
                         "parse_rect: Invalid width: -1.000000"},
        shape_error_case{"<rect width=\"-1\" height=\"-2\"/>",
                         "parse_rect: Invalid width: -1.000000"},
        shape_error_case{"<rect width=\"1\" height=\"-2\"/>",
                         "parse_rect: Invalid height: -2.000000"},
        shape_error_case{"<polygon points=\"5\"/>", "parse_poly: Too few coordinates"},
        shape_error_case{"<polygon points=\"\"/>", "parse_poly: Too few coordinates"},
        shape_error_case{"<polyline points=\"1 2 3\"/>", "parse_poly: Odd number of coordinates"},
        shape_error_case{"<polyline points=\"1 2 # 3\"/>",
                         "path_tokenizer::next : Invalid Character #"},
        // Radii and sizes that are not finite numbers are refused like negative ones.
        shape_error_case{"<circle r=\"nan\"/>", "parse_circle: Invalid radius: nan"},
        shape_error_case{"<circle r=\"1e999\"/>", "parse_circle: Invalid radius: inf"},
        shape_error_case{"<ellipse rx=\"inf\" ry=\"1\"/>", "parse_ellipse: Invalid x-radius: inf"},
        shape_error_case{"<rect width=\"inf\" height=\"1\"/>", "parse_rect: Invalid width: inf"},
        shape_error_case{"<rect width=\"1\" height=\"nan\"/>", "parse_rect: Invalid height: nan"},
        // AGG's arc would never finish these corners; they are refused.
        shape_error_case{"<rect width=\"1e20\" height=\"1e20\" rx=\"1e19\"/>",
                         "parse_rect: Invalid radius: 10000000000000000000.000000, 0.000000"},
        shape_error_case{"<rect width=\"10\" height=\"10\" rx=\"nan\" ry=\"1\"/>",
                         "parse_rect: Invalid radius: nan, 1.000000"}));

// A zero or missing size wins over a negative one: rx = 0 with ry = -3, or rx = -3 without ry, is
// accepted, while a negative size beside a non-zero one is an error in the table above.
TEST(Shapes, ZeroSizesDrawNothingWithoutError) {
    for (const char* element :
         {"<circle r=\"0\"/>", "<circle/>", "<ellipse rx=\"0\" ry=\"-3\"/>", "<ellipse rx=\"-3\"/>",
          "<rect width=\"0\" height=\"-3\"/>", "<rect width=\"-3\"/>"}) {
        EXPECT_EQ(shape_entries(element), (std::vector<entry>{{stop, 0, 0}})) << element;
    }
}

// Both radii shrink by the factor 10 / (20 + 20) = 0.25 to half the side, so the corner arcs meet
// and no straight part is left.
TEST(Shapes, RoundedRectangleIsMadeOfLines) {
    const auto e = shape_entries("<rect width=\"10\" height=\"10\" rx=\"20\" ry=\"20\"/>");
    // Radii reduced to 5: every corner point lies on the circle around (5, 5).
    ASSERT_GT(e.size(), 8u);
    EXPECT_EQ(e.front().cmd, move);
    // This is the close code 0x4F with bit 0x10 added; the plain rectangle ends with 0x4F alone.
    EXPECT_EQ(e.back().cmd, 0x5Fu);
    // The last entry closes the polygon and holds no point of the outline, so the loop stops
    // before it.
    for (std::size_t i = 0; i + 1 < e.size(); ++i) {
        if (i > 0) {
            EXPECT_EQ(e[i].cmd, line);
        }
        EXPECT_NEAR(std::hypot(e[i].x - 5, e[i].y - 5), 5, 1e-9) << i;
    }
}

// The width limits the horizontal radius and the height the vertical one.
TEST(Shapes, RoundedRectangleRadiiShrinkByTheirOwnSide) {
    const auto e = shape_entries("<rect width=\"10\" height=\"100\" rx=\"20\" ry=\"10\"/>");
    // k = min(1, 10 / 40, 100 / 20) = 0.25: rx 5, ry 2.5. The first point
    // is the left end of the top-left corner arc.
    EXPECT_EQ(e[0].cmd, move);
    EXPECT_NEAR(e[0].x, 0, 1e-12);
    EXPECT_NEAR(e[0].y, 2.5, 1e-12);
    double min_y = 1e9, max_x = -1e9;
    // Only line entries count: the closing entry is no point, and a y of 0 in it would make the
    // min_y check pass by itself.
    for (const auto& v : e)
        if (v.cmd == line) min_y = std::min(min_y, v.y), max_x = std::max(max_x, v.x);
    EXPECT_NEAR(min_y, 0, 1e-12);
    EXPECT_NEAR(max_x, 10, 1e-12);
}

TEST(Shapes, OneRoundedRadiusKeepsTheOutlineFlat) {
    const auto e = shape_entries("<rect x=\"1\" y=\"2\" width=\"10\" height=\"20\" rx=\"5\"/>");
    // A plain rectangle has 5 entries, so more than 5 shows that corner points were still added.
    // With no ry they have no height and fall onto the edges x = 1, x = 11, y = 2 or y = 22.
    ASSERT_GT(e.size(), 5u);
    for (std::size_t i = 0; i + 1 < e.size(); ++i) {
        const bool on_edge = std::fabs(e[i].x - 1) < 1e-9 || std::fabs(e[i].x - 11) < 1e-9 ||
                             std::fabs(e[i].y - 2) < 1e-9 || std::fabs(e[i].y - 22) < 1e-9;
        EXPECT_TRUE(on_edge) << e[i];
    }
}

TEST(Shapes, StyleAppliesToItsShapeOnlyAndCarriesNoGeometry) {
    const document d = read_svg(
        svg("<rect width=\"2\" height=\"2\" style=\"fill:red;width:50\" transform=\"scale(3)\"/>"
            "<circle r=\"1\"/>"));
    ASSERT_EQ(d.store->attribute_count(), 2u);
    EXPECT_EQ(d.store->attribute(0).fill_color, rgba8(255, 0, 0, 255));
    // The scale is kept in the record and not applied to the vertices: entry 1 below is (2, 0),
    // not (6, 0).
    EXPECT_EQ(d.store->attribute(0).transform.sx, 3);
    EXPECT_EQ(d.store->attribute(1).fill_color, rgba8(0, 0, 0, 255));
    const auto e = entries(*d.store);
    EXPECT_EQ(e[1], (entry{line, 2, 0}));  // the width of 50 in the style is not geometry
}
