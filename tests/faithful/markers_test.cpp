// Where markers stand and how they turn: the vertices of a path with their
// slots and directions, orient's angles, and markers drawn on a shape.
#include "faithful/markers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "faithful/faithful_support.h"
#include "faithful/geometry.h"

namespace smith::testing {
namespace {

using faithful::marker_slot;
using faithful::marker_vertex;

constexpr double kDegree = std::numbers::pi / 180;

struct VertexCase {
    const char* name;
    const char* d;
    std::vector<marker_slot> slots;
    std::vector<double> bisectors;  ///< degrees
};

class MarkerVertices : public ::testing::TestWithParam<VertexCase> {};

TEST_P(MarkerVertices, SlotsAndDirections) {
    const VertexCase& c = GetParam();
    agg::path_storage path;
    faithful::append_path_data(path, c.d, {});
    const std::vector<marker_vertex> v = faithful::marker_vertices(path);
    ASSERT_EQ(v.size(), c.slots.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        EXPECT_EQ(v[i].slot, c.slots[i]) << i;
        EXPECT_NEAR(
            std::remainder(v[i].bisector() - c.bisectors[i] * kDegree, 2 * std::numbers::pi), 0,
            1e-9)
            << i;
    }
}

constexpr marker_slot S = marker_slot::start, M = marker_slot::mid, E = marker_slot::end;

INSTANTIATE_TEST_SUITE_P(
    Cases, MarkerVertices,
    ::testing::Values(
        // A corner turns its marker halfway.
        VertexCase{"Corner", "M0 0L10 0L10 10", {S, M, E}, {0, 45, 90}},
        // A closing is a vertex back at the start, and the start comes in along it.
        VertexCase{"Closed", "M0 0L10 0L10 10z", {S, M, M, E}, {-67.5, 45, 157.5, -67.5}},
        // A curve leaves along its first control point and arrives along its last.
        VertexCase{"Curve", "M0 0C0 10 10 10 10 0", {S, E}, {90, -90}},
        // A control point on the curve's end: the direction comes from the other.
        VertexCase{"ControlOnTheEnd", "M0 0C0 0 10 10 10 0", {S, E}, {45, -90}},
        // Where a subpath ends and the next begins, both vertices are mid ones.
        VertexCase{"TwoSubpaths", "M0 0L10 0M0 10L0 20", {S, M, M, E}, {0, 0, 90, 90}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MarkerOrient, AnglesInEveryUnit) {
    EXPECT_NEAR(*faithful::parse_orient_angle("90"), std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(*faithful::parse_orient_angle(" 45deg "), std::numbers::pi / 4, 1e-12);
    EXPECT_NEAR(*faithful::parse_orient_angle("1rad"), 1, 1e-12);
    EXPECT_NEAR(*faithful::parse_orient_angle("100grad"), std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(*faithful::parse_orient_angle("0.5turn"), std::numbers::pi, 1e-12);
    EXPECT_FALSE(faithful::parse_orient_angle("auto"));
    EXPECT_FALSE(faithful::parse_orient_angle("10px"));
}

// A marker is placed by refX/refY, scaled by the line's width and cut at
// its viewport: a 10 by 10 square in a 4 by 4 marker, on a line 2 wide.
TEST(MarkerDrawing, PlacedScaledAndCut) {
    const auto d = convert(svg_document(
        "<marker id='m' markerWidth='4' markerHeight='4' refX='2' refY='2'>"
        "<rect width='10' height='10' fill='red'/></marker>"
        "<path d='M20 20L50 20' stroke='black' stroke-width='2' marker-end='url(#m)'/>"));
    ASSERT_EQ(d.picture.paths.size(), 2u);
    const auto& c = d.picture.paths[1].outline.coordinates;
    double x1 = 1e9, x2 = -1e9, y1 = 1e9, y2 = -1e9;
    for (std::size_t i = 0; i + 1 < c.size(); i += 2) {
        x1 = std::min(x1, c[i]), x2 = std::max(x2, c[i]);
        y1 = std::min(y1, c[i + 1]), y2 = std::max(y2, c[i + 1]);
    }
    EXPECT_NEAR(x1, 46, 0.05);
    EXPECT_NEAR(x2, 54, 0.05);
    EXPECT_NEAR(y1, 16, 0.05);
    EXPECT_NEAR(y2, 24, 0.05);
    EXPECT_TRUE(d.report.empty());
}

// A marker whose content draws the same marker does not draw it again.
TEST(MarkerDrawing, AMarkerInsideItselfIsNotDrawnAgain) {
    const auto d =
        convert(svg_document("<marker id='m' overflow='visible'><path d='M0 0L5 0' stroke='black' "
                             "marker-end='url(#m)'/></marker>"
                             "<path d='M0 0L50 0' stroke='black' marker-end='url(#m)'/>"));
    EXPECT_EQ(d.picture.paths.size(), 2u);
}

}  // namespace
}  // namespace smith::testing
