// Stroke outlines: what caps, dashes and the transform make of a line, and
// curves flattened within the tolerance in output pixels, not user units.
#include "geometry/stroke_outline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/affine.h"
#include "geometry/polygon_clipping.h"
#include "geometry/test_shapes.h"

namespace smith::geometry {
namespace {

struct bounds {
    double x1 = std::numeric_limits<double>::infinity(), y1 = x1, x2 = -x1, y2 = -x1;
};

bounds bounds_of(const drawn_outline& outline) {
    bounds b;
    for (std::size_t i = 0; i + 1 < outline.coordinates.size(); i += 2) {
        b.x1 = std::min(b.x1, outline.coordinates[i]);
        b.x2 = std::max(b.x2, outline.coordinates[i]);
        b.y1 = std::min(b.y1, outline.coordinates[i + 1]);
        b.y2 = std::max(b.y2, outline.coordinates[i + 1]);
    }
    return b;
}

long subpath_count(const drawn_outline& outline) {
    return std::count(outline.commands.begin(), outline.commands.end(), outline_command::move_to);
}

agg::path_storage line_from_origin(double length) {
    agg::path_storage path;
    path.move_to(0, 0);
    path.line_to(length, 0);
    return path;
}

struct StrokeCase {
    const char* what;
    stroke_geometry stroke;
    agg::trans_affine m;
    bounds expected;
    long subpaths;
};

class StrokeOutlineTest : public testing::TestWithParam<StrokeCase> {};

TEST_P(StrokeOutlineTest, CoversWhatTheStrokePaints) {
    const StrokeCase& c = GetParam();
    agg::path_storage path = line_from_origin(10);
    const drawn_outline outline = stroke_outline(path, c.stroke, c.m, 0.1);
    const bounds b = bounds_of(outline);
    EXPECT_NEAR(b.x1, c.expected.x1, 1e-9) << c.what;
    EXPECT_NEAR(b.y1, c.expected.y1, 1e-9) << c.what;
    EXPECT_NEAR(b.x2, c.expected.x2, 1e-9) << c.what;
    EXPECT_NEAR(b.y2, c.expected.y2, 1e-9) << c.what;
    EXPECT_EQ(subpath_count(outline), c.subpaths) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, StrokeOutlineTest,
    testing::Values(
        // Butt caps end where the line ends.
        StrokeCase{"butt",
                   {2, smith::line_cap::butt, smith::line_join::miter, 4, {}, 0},
                   agg::trans_affine(),
                   {0, -1, 10, 1},
                   1},
        // Square caps reach half the width beyond both ends.
        StrokeCase{"square",
                   {2, smith::line_cap::square, smith::line_join::miter, 4, {}, 0},
                   agg::trans_affine(),
                   {-1, -1, 11, 1},
                   1},
        // The outline is made in user units and then mapped, width included.
        StrokeCase{"scaled",
                   {2, smith::line_cap::butt, smith::line_join::miter, 4, {}, 0},
                   agg::trans_affine_scaling(3, 2),
                   {0, -2, 30, 2},
                   1},
        // Dashes of 2 with gaps of 2 over 10 units: three pieces.
        StrokeCase{"dashed",
                   {2, smith::line_cap::butt, smith::line_join::miter, 4, {2, 2}, 0},
                   agg::trans_affine(),
                   {0, -1, 10, 1},
                   3},
        // An offset of 1 starts the pattern inside a dash: 0-1, 3-5 and 7-9.
        StrokeCase{"dash offset",
                   {2, smith::line_cap::butt, smith::line_join::miter, 4, {2, 2}, 1},
                   agg::trans_affine(),
                   {0, -1, 9, 1},
                   3}));

TEST(StrokeOutline, FlattensRoundCapsWithinTheToleranceInPixels) {
    // A 2-unit line magnified 50 times: its round caps are 50-pixel arcs,
    // which the tolerance bounds however small they were in user units.
    const double tolerance = 0.1, radius = 50;
    agg::path_storage path = line_from_origin(0.2);
    const stroke_geometry stroke{2, smith::line_cap::round, smith::line_join::miter, 4, {}, 0};
    const drawn_outline outline =
        stroke_outline(path, stroke, agg::trans_affine_scaling(radius), tolerance);
    const auto& p = outline.coordinates;
    ASSERT_GT(p.size(), 40u);
    for (std::size_t i = 2; i + 1 < p.size(); i += 2) {
        // The middle of each edge, from the nearest point of the line.
        const double mx = (p[i - 2] + p[i]) / 2, my = (p[i - 1] + p[i + 1]) / 2;
        const double dx = mx - std::clamp(mx, 0.0, 0.2 * radius);
        EXPECT_GE(std::hypot(dx, my), radius - tolerance) << "edge ending at point " << i / 2;
    }
}

struct ScaleCase {
    agg::trans_affine m;
    double expected;
};

class LargestScaleTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(LargestScaleTest, IsTheLongestStretch) {
    EXPECT_NEAR(largest_scale(GetParam().m), GetParam().expected, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Transforms, LargestScaleTest,
    testing::Values(ScaleCase{agg::trans_affine(), 1},
                    ScaleCase{agg::trans_affine_scaling(3, 1), 3},
                    ScaleCase{agg::trans_affine_scaling(-1, -4), 4},
                    // A turn changes no length; a translation none either.
                    ScaleCase{agg::trans_affine_scaling(2) * agg::trans_affine_rotation(0.5) *
                                  agg::trans_affine_translation(7, 9),
                              2},
                    // A shear by 1 stretches the diagonal by the golden ratio.
                    ScaleCase{agg::trans_affine(1, 0, 1, 1, 0, 0), (1 + std::sqrt(5.0)) / 2},
                    // Everything flattened to a line still stretches along it.
                    ScaleCase{agg::trans_affine(3, 0, 0, 0, 0, 0), 3}));

// Stroked near a clip: only the runs of the path that come within reach of
// the clip's box are outlined, and inside the box the outline paints the
// same as the whole path's. A closed path starting inside the box keeps its
// join there; a curve is cut as the lines it flattens to.
struct NearCase {
    const char* what;
    agg::path_storage (*path)();
    line_join join;
    line_cap cap;
};

agg::path_storage zigzag() {
    agg::path_storage p;
    p.move_to(0, 0);
    for (int i = 1; i <= 20; ++i) p.line_to(i * 5.0, i % 2 ? 100 : 0);
    return p;
}

agg::path_storage star_from_inside() {
    agg::path_storage p;
    p.move_to(50, 50);  // inside the box: the closing join lies there
    p.line_to(95, 10);
    p.line_to(5, 30);
    p.line_to(95, 70);
    p.line_to(30, 98);
    p.close_polygon();
    return p;
}

agg::path_storage wave() {
    agg::path_storage p;
    p.move_to(0, 50);
    p.curve4(30, -40, 70, 140, 100, 50);
    p.curve4(130, -40, 170, 140, 200, 50);
    return p;
}

class StrokeNearTest : public testing::TestWithParam<NearCase> {};

TEST_P(StrokeNearTest, PaintsTheSameInsideTheBox) {
    const NearCase& c = GetParam();
    stroke_geometry stroke;
    stroke.width = 4;
    stroke.join = c.join;
    stroke.cap = c.cap;
    const agg::trans_affine m = agg::trans_affine_scaling(1.5);
    const double reach = 1.5 * 4 / 2 * 4;  // pixels: half the width times the miter limit
    const pixel_box box{60, 60, 90, 90};
    const pixel_box near{box.x1 - reach - 1, box.y1 - reach - 1, box.x2 + reach + 1,
                         box.y2 + reach + 1};
    agg::path_storage whole_path = c.path(), near_path = c.path();
    const drawn_outline whole = stroke_outline(whole_path, stroke, m, 0.1);
    const drawn_outline cut = stroke_outline_near(near_path, stroke, m, 0.1, near);

    const polygon_grid grid(0.1);
    const region inside =
        grid.area_of(testing_shapes::rectangle(box.x1, box.y1, box.x2, box.y2), false);
    const double expected = grid.area(intersection(grid.area_of(whole, false), inside));
    EXPECT_GT(expected, 50);
    // AGG joins a closed path's segments where they cross a little
    // differently from open runs: within two square pixels all told.
    EXPECT_NEAR(grid.area(intersection(grid.area_of(cut, false), inside)), expected, 2);
    EXPECT_LT(cut.coordinates.size(), whole.coordinates.size());
}

INSTANTIATE_TEST_SUITE_P(
    Paths, StrokeNearTest,
    testing::Values(NearCase{"zigzag", zigzag, line_join::miter, line_cap::square},
                    NearCase{"closed_star", star_from_inside, line_join::round, line_cap::butt},
                    NearCase{"curves", wave, line_join::bevel, line_cap::round}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace smith::geometry
