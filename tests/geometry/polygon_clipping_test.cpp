// Polygon clipping: the area an intersection keeps under each fill rule,
// curves flattened within the tolerance, and a clip of many vertices kept
// to as many in the result.
#include "geometry/polygon_clipping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/test_shapes.h"

namespace smith::geometry {
namespace {

using testing_shapes::circle;
using testing_shapes::rectangle;

// The area enclosed, holes taken away: the rings of a result never overlap
// and holes turn the other way, so the signed areas add up.
double area(const drawn_outline& o) {
    double sum = 0;
    const auto& c = o.coordinates;
    for (std::size_t k = 0, at = 0; k < o.commands.size(); ++k, at += 2) {
        EXPECT_NE(o.commands[k], outline_command::quad_to);
        EXPECT_NE(o.commands[k], outline_command::cubic_to);
        if (o.commands[k] == outline_command::line_to)
            sum += c[at - 2] * c[at + 1] - c[at] * c[at - 1];
    }
    return std::fabs(sum / 2);
}

// The area a clipped outline fills under its own rule, measured by uniting
// it (a convex clip keeps the subject's crossings, so rings may overlap,
// and gives back the stretches of curves it keeps as curves).
double filled_area(const polygon_grid& grid, const clipped_outline& kept) {
    return grid.area(grid.area_of(kept.outline, kept.even_odd));
}

struct ClipCase {
    const char* what;
    drawn_outline subject;
    bool even_odd;
    double expected_area;
    double allowance;  ///< rounding to the grid, and chords within 0.05 px of their curve
};

class ClipAreaTest : public testing::TestWithParam<ClipCase> {};

TEST_P(ClipAreaTest, KeepsWhatTheClipCovers) {
    const ClipCase& c = GetParam();
    const polygon_grid grid(0.1);
    const region clip = grid.area_of(rectangle(0, 0, 10, 10), false);
    EXPECT_NEAR(filled_area(grid, grid.clipped(c.subject, c.even_odd, clip)), c.expected_area,
                c.allowance)
        << c.what;
}

drawn_outline two_overlapping_squares() {
    drawn_outline o = rectangle(-5, 0, 5, 10);
    const drawn_outline b = rectangle(0, 0, 10, 10);
    o.commands.insert(o.commands.end(), b.commands.begin(), b.commands.end());
    o.coordinates.insert(o.coordinates.end(), b.coordinates.begin(), b.coordinates.end());
    return o;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClipAreaTest,
    testing::Values(
        ClipCase{"a square half outside keeps its inner half", rectangle(5, -10, 15, 10), false, 50,
                 1e-9},
        ClipCase{"a square wholly outside leaves nothing", rectangle(20, 20, 30, 30), false, 0, 0},
        // Overlaps count once under non-zero, not at all under even-odd.
        ClipCase{"non-zero overlap", two_overlapping_squares(), false, 100, 1e-9},
        ClipCase{"even-odd overlap", two_overlapping_squares(), true, 50, 1e-9},
        ClipCase{"a circle's quarter, its curve within the chords' flatness", circle(0, 0, 10),
                 false, std::numbers::pi * 25, 0.05 * std::numbers::pi * 5}));

// A square with a corner cut away, into the box of the circle it clips but
// clear of the circle: not convex, so Clipper intersects the flattened
// outlines.
drawn_outline notched_square() {
    drawn_outline o;
    o.move_to(-200, -200);
    for (const auto& [x, y] : {std::pair{200, -200}, {200, 80}, {80, 80}, {80, 200}, {-200, 200}})
        o.line_to(x, y);
    return o;
}

TEST(PolygonClipping, FlattenedCurvesStayWithinTheTolerance) {
    const polygon_grid grid(0.1);
    const region clip = grid.area_of(notched_square(), false);
    ASSERT_FALSE(clip.convex);
    const drawn_outline kept = grid.clipped(circle(0, 0, 100), false, clip).outline;
    for (std::size_t i = 0; i + 1 < kept.coordinates.size(); i += 2) {
        const double r = std::hypot(kept.coordinates[i], kept.coordinates[i + 1]);
        EXPECT_NEAR(r, 100, 0.1);
    }
    // Chords of 0.05 pixels' sagitta on a radius of 100: some 70 of them.
    EXPECT_LT(kept.commands.size(), 200u);
}

TEST(PolygonClipping, ConvexClipGivesCurvesInsideBack) {
    const polygon_grid grid(0.1);
    const drawn_outline round = circle(0, 0, 100);
    const clipped_outline whole =
        grid.clipped(round, false, grid.area_of(rectangle(-200, -200, 200, 200), false));
    EXPECT_EQ(whole.outline.commands, round.commands);
    // Cut by a side at x = 50: the two quarters left of it whole, the two it
    // crosses as pieces of themselves, and a line along the side.
    const clipped_outline cut =
        grid.clipped(round, false, grid.area_of(rectangle(-200, -200, 50, 200), false));
    const auto cubics = std::count(cut.outline.commands.begin(), cut.outline.commands.end(),
                                   outline_command::cubic_to);
    EXPECT_EQ(cubics, 4);
    EXPECT_LT(cut.outline.commands.size(), 10u);
}

// What lies within reach of an outline (a stroke's half width, its joins'
// miters) is cut away whole only when the widened box misses the clip.
TEST(PolygonClipping, KnowsAnOutlineTheClipMisses) {
    const polygon_grid grid(0.1);
    const region box = grid.area_of(rectangle(0, 0, 10, 10), false);
    const region notched = grid.area_of(notched_square(), false);
    EXPECT_TRUE(grid.misses(rectangle(12, 0, 20, 10), 1, box));
    EXPECT_FALSE(grid.misses(rectangle(12, 0, 20, 10), 3, box));
    EXPECT_FALSE(grid.misses(rectangle(5, 5, 20, 20), 0, box));
    // Not convex: only the box around the clip is asked.
    EXPECT_TRUE(grid.misses(rectangle(300, 0, 310, 10), 50, notched));
    EXPECT_FALSE(grid.misses(rectangle(190, 190, 199, 199), 0, notched));
    EXPECT_TRUE(grid.misses(rectangle(0, 0, 1, 1), 0, region{}));
}

TEST(PolygonClipping, RegionsUniteAndIntersect) {
    const polygon_grid grid(0.1);
    const region a = grid.area_of(rectangle(0, 0, 10, 10), false);
    const region b = grid.area_of(rectangle(5, 0, 15, 10), false);
    EXPECT_NEAR(area(grid.outline_of(united(a, b))), 150, 1e-9);
    EXPECT_NEAR(grid.area(united(a, b)), 150, 1e-9);
    EXPECT_NEAR(area(grid.outline_of(intersection(a, b))), 50, 1e-9);
    EXPECT_TRUE(intersection(a, grid.area_of(rectangle(20, 0, 30, 10), false)).empty());
}

TEST(PolygonClipping, KnowsAnOutlineTheClipCovers) {
    const polygon_grid grid(0.1);
    const region box = grid.area_of(rectangle(0, 0, 10, 10), false);
    const region round = grid.area_of(circle(5, 5, 5), false);
    EXPECT_TRUE(grid.covers(circle(5, 5, 4), box));
    EXPECT_FALSE(grid.covers(circle(5, 5, 6), box));
    // The box around the outline's points must lie inside: 3 * sqrt(2) < 5.
    EXPECT_TRUE(grid.covers(circle(5, 5, 3), round));
    EXPECT_FALSE(grid.covers(circle(5, 5, 4), round));
    EXPECT_FALSE(grid.covers(circle(20, 20, 1), box));
}

// A clip of 10^5 vertices (a circle with a thousand waves on its rim, cut
// by a square across the waves): the result has no more vertices than the
// clip and the subject together.
TEST(PolygonClipping, ManyVertexClipGivesABoundedResult) {
    constexpr int kVertices = 100000;
    drawn_outline wavy;
    for (int i = 0; i < kVertices; ++i) {
        const double angle = 2 * std::numbers::pi * i / kVertices;
        const double r = 80 + 5 * std::sin(1000 * angle);
        if (i == 0)
            wavy.move_to(r, 0);
        else
            wavy.line_to(r * std::cos(angle), r * std::sin(angle));
    }
    const polygon_grid grid(0.1);
    const drawn_outline kept =
        grid.clipped(rectangle(-60, -60, 60, 60), false, grid.area_of(wavy, false)).outline;
    EXPECT_GT(kept.commands.size(), 4u);
    EXPECT_LE(kept.commands.size(), std::size_t{kVertices} + 8);
}

}  // namespace
}  // namespace smith::geometry
