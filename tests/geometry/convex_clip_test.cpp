// Clipping to a convex region without Clipper's sweep (non-zero subjects;
// even-odd ones still go through Clipper): what the result fills must be
// what Clipper's intersection of the subject's area with the clip covers,
// self-crossing subjects included.
#include "geometry/convex_clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "geometry/polygon_clipping.h"
#include "geometry/test_shapes.h"

namespace smith::geometry {
namespace {

using testing_shapes::circle;

drawn_outline polygon(std::initializer_list<std::pair<double, double>> points) {
    drawn_outline o;
    for (const auto& [x, y] : points) {
        if (o.empty())
            o.move_to(x, y);
        else
            o.line_to(x, y);
    }
    return o;
}

void append(drawn_outline& to, const drawn_outline& more) {
    to.commands.insert(to.commands.end(), more.commands.begin(), more.commands.end());
    to.coordinates.insert(to.coordinates.end(), more.coordinates.begin(), more.coordinates.end());
}

// A rectangle of w by h about (cx, cy), turned by degrees.
drawn_outline turned_rectangle(double cx, double cy, double w, double h, double degrees) {
    const double a = degrees * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
    drawn_outline o;
    const double xs[4] = {-w / 2, w / 2, w / 2, -w / 2}, ys[4] = {-h / 2, -h / 2, h / 2, h / 2};
    for (int i = 0; i < 4; ++i) {
        const double x = cx + xs[i] * c - ys[i] * s, y = cy + xs[i] * s + ys[i] * c;
        if (i == 0)
            o.move_to(x, y);
        else
            o.line_to(x, y);
    }
    return o;
}

// A five-pointed star drawn in one stroke: its middle is wound twice.
drawn_outline star(double cx, double cy, double r) {
    drawn_outline o;
    for (int i = 0; i < 5; ++i) {
        const double a = i * 4 * std::numbers::pi / 5;
        if (i == 0)
            o.move_to(cx + r * std::sin(a), cy - r * std::cos(a));
        else
            o.line_to(cx + r * std::sin(a), cy - r * std::cos(a));
    }
    return o;
}

// A ring of random points over a 100 pixel square: it crosses itself
// again and again.
drawn_outline scribble(unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> coordinate(-50, 50);
    drawn_outline o;
    o.move_to(coordinate(random), coordinate(random));
    for (int i = 0; i < 30; ++i) {
        const double x = coordinate(random), y = coordinate(random);
        if (i % 3)
            o.line_to(x, y);
        else
            o.cubic_to(coordinate(random), coordinate(random), coordinate(random),
                       coordinate(random), x, y);
    }
    return o;
}

struct ConvexCase {
    const char* what;
    drawn_outline subject;
    drawn_outline clip;
    double expected_area;  ///< negative: only as Clipper finds it
};

const drawn_outline kTurned = turned_rectangle(0, 0, 60, 30, 30);
const drawn_outline kRound = circle(5, -5, 35);

// The length of an outline of lines.
double length(const drawn_outline& o) {
    double sum = 0;
    const auto& c = o.coordinates;
    for (std::size_t k = 1, at = 2; k < o.commands.size(); ++k, at += 2)
        if (o.commands[k] == outline_command::line_to)
            sum += std::hypot(c[at] - c[at - 2], c[at + 1] - c[at - 1]);
    return sum;
}

// The area the subject fills under each rule, against Clipper's. They may
// differ along the outlines only: by a grid step where the clip cuts, and
// where a stretch of a curve comes back whole, by the chords' flatness
// (both 0.05 pixels at most).
class ConvexClipTest : public testing::TestWithParam<ConvexCase> {};

TEST_P(ConvexClipTest, FillsWhatClipperKeeps) {
    const ConvexCase& c = GetParam();
    const polygon_grid grid(0.1);
    const region clip = grid.area_of(c.clip, false);
    ASSERT_TRUE(clip.convex) << c.what;
    for (const bool even_odd : {false, true}) {
        const clipped_outline kept = grid.clipped(c.subject, even_odd, clip);
        const region filled = grid.area_of(kept.outline, kept.even_odd);
        const region expected = intersection(grid.area_of(c.subject, even_odd), clip);
        const double both = grid.area(intersection(filled, expected));
        const double sliver = 0.05 * length(grid.outline_of(expected)) + 1;
        EXPECT_NEAR(grid.area(filled), grid.area(expected), sliver) << c.what << " " << even_odd;
        EXPECT_NEAR(both, grid.area(expected), sliver) << c.what << " " << even_odd;
        if (c.expected_area >= 0 && !even_odd) {
            EXPECT_NEAR(grid.area(filled), c.expected_area, 2.0) << c.what;
        }
    }
}

drawn_outline twice(const drawn_outline& o) {
    drawn_outline out = o;
    append(out, o);
    return out;
}

// Starts inside, leaves, goes once round the clip outside and comes back.
drawn_outline round_the_outside() {
    return polygon(
        {{0, 0}, {80, 0}, {80, 80}, {-80, 80}, {-80, -80}, {80, -80}, {80, -5}, {0, -5}});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConvexClipTest,
    testing::Values(
        ConvexCase{"a star across a turned rectangle", star(20, 0, 40), kTurned, -1},
        ConvexCase{"a star across a circle", star(20, 0, 40), kRound, -1},
        ConvexCase{"a scribble in a turned rectangle", scribble(1), kTurned, -1},
        ConvexCase{"another scribble in a circle", scribble(2), kRound, -1},
        ConvexCase{"a third scribble in a circle", scribble(3), kRound, -1},
        ConvexCase{"wholly inside keeps its area", circle(0, 0, 10), kTurned, -1},
        ConvexCase{"wholly outside leaves nothing", circle(200, 0, 10), kRound, 0},
        ConvexCase{"touching an edge from outside leaves nothing",
                   polygon({{30, -15}, {40, -15}, {40, 15}, {30, 15}}),
                   polygon({{-30, -15}, {30, -15}, {30, 15}, {-30, 15}}), 0},
        ConvexCase{"touching an edge from inside keeps it all",
                   polygon({{20, -15}, {30, -15}, {30, 15}, {20, 15}}),
                   polygon({{-30, -15}, {30, -15}, {30, 15}, {-30, 15}}), 300},
        ConvexCase{"a ring round the clip keeps all of it",
                   polygon({{-100, -100}, {100, -100}, {100, 100}, {-100, 100}}), kTurned, 1800},
        // Its quarters' control points lie outside one edge each: chords.
        ConvexCase{"a circle round the clip keeps all of it", circle(0, 0, 500), kTurned, 1800},
        ConvexCase{"a circle across a turned rectangle", circle(25, 10, 20), kTurned, -1},
        ConvexCase{"a ring round the clip twice, both rules",
                   twice(polygon({{-100, -100}, {100, -100}, {100, 100}, {-100, 100}})), kRound,
                   -1},
        ConvexCase{"a ring that goes round outside before it comes back", round_the_outside(),
                   kRound, -1}));

struct PlacingCase {
    const char* what;
    double x1, y1, x2, y2;  ///< the box, in pixels
    convex_clip::placing expected;
};

class ConvexPlacingTest : public testing::TestWithParam<PlacingCase> {};

// Boxes against a diamond of corners (0, -10), (10, 0), (0, 10), (-10, 0).
TEST_P(ConvexPlacingTest, TellsWhereABoxLies) {
    const PlacingCase& c = GetParam();
    const polygon_grid grid(0.1);
    const region clip = grid.area_of(polygon({{0, -10}, {10, 0}, {0, 10}, {-10, 0}}), false);
    ASSERT_TRUE(clip.convex);
    const auto at = [&](double x, double y) {
        return grid_point{std::llround(x / grid.step()), std::llround(y / grid.step())};
    };
    EXPECT_EQ(clip.convex->place(at(c.x1, c.y1), at(c.x2, c.y2)), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConvexPlacingTest,
    testing::Values(
        PlacingCase{"in the middle", -2, -2, 2, 2, convex_clip::placing::inside},
        PlacingCase{"its corners on the edges", -5, -5, 5, 5, convex_clip::placing::inside},
        PlacingCase{"beside the diamond's box", 11, -1, 12, 1, convex_clip::placing::outside},
        // Inside the diamond's box, but beyond its slanted edge.
        PlacingCase{"in the box's corner", 6, 6, 9, 9, convex_clip::placing::outside},
        PlacingCase{"across an edge", 4, 4, 7, 7, convex_clip::placing::across},
        PlacingCase{"round the whole diamond", -20, -20, 20, 20, convex_clip::placing::across}));

// A ring round the clip a thousand times over: walked, it would be the
// clip's outline as many times; the sweep gives it once.
TEST(ConvexClip, ARingWoundManyTimesStaysSmall) {
    drawn_outline wound;
    wound.move_to(-100, -100);
    for (int i = 0; i < 1000; ++i)
        for (const auto& [x, y] : {std::pair{100, -100}, {100, 100}, {-100, 100}, {-100, -100}})
            wound.line_to(x, y);
    const polygon_grid grid(0.1);
    const region clip = grid.area_of(kRound, false);
    ASSERT_TRUE(clip.convex);
    const clipped_outline kept = grid.clipped(wound, false, clip);
    EXPECT_LE(kept.outline.commands.size(), clip.rings[0].size() + 8);
    EXPECT_NEAR(grid.area(grid.area_of(kept.outline, kept.even_odd)), grid.area(clip), 1);
    EXPECT_TRUE(grid.clipped(wound, true, clip).outline.empty());
}

TEST(ConvexClip, ARingOfManyTurnsIsNotConvex) {
    const polygon_grid grid(0.1);
    EXPECT_FALSE(grid.area_of(polygon({{0, 0}, {10, 0}, {5, 2}, {10, 10}, {0, 10}}), false).convex);
    drawn_outline two_squares = polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    append(two_squares, polygon({{20, 0}, {30, 0}, {30, 10}, {20, 10}}));
    EXPECT_FALSE(grid.area_of(two_squares, false).convex);
    EXPECT_FALSE(
        grid.area_of(polygon({{0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 20}, {0, 20}}), false)
            .convex);
}

}  // namespace
}  // namespace smith::geometry
