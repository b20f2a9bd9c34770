#include "core/quadratics_within.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using smith::point;

struct QuadraticPiece {
    point control, end;
};

std::vector<QuadraticPiece> pieces(point p0, point p1, point p2, point p3, double tolerance) {
    std::vector<QuadraticPiece> out;
    smith::cubic_to_quadratics_within(p0, p1, p2, p3, tolerance,
                                      [&](double cx, double cy, double x, double y) {
                                          out.push_back({{cx, cy}, {x, y}});
                                      });
    return out;
}

point cubic_at(point p0, point p1, point p2, point p3, double t) {
    const double u = 1 - t;
    const auto f = [&](double a, double b, double c, double d) {
        return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
    };
    return {f(p0.x, p1.x, p2.x, p3.x), f(p0.y, p1.y, p2.y, p3.y)};
}

// The largest distance from a dense sample of the quadratics to the cubic's
// own dense sample.
double worst_distance(point p0, point p1, point p2, point p3,
                      const std::vector<QuadraticPiece>& quads) {
    std::vector<point> curve;
    for (int i = 0; i <= 4000; ++i) curve.push_back(cubic_at(p0, p1, p2, p3, i / 4000.0));
    double worst = 0;
    point start = p0;
    for (const QuadraticPiece& q : quads) {
        for (int i = 0; i <= 100; ++i) {
            const double t = i / 100.0, u = 1 - t;
            const point p{u * u * start.x + 2 * u * t * q.control.x + t * t * q.end.x,
                          u * u * start.y + 2 * u * t * q.control.y + t * t * q.end.y};
            double nearest = INFINITY;
            for (const point& c : curve)
                nearest = std::min(nearest, std::hypot(p.x - c.x, p.y - c.y));
            worst = std::max(worst, nearest);
        }
        start = q.end;
    }
    return worst;
}

struct CurveCase {
    const char* name;
    point p0, p1, p2, p3;
    double tolerance;
};

class QuadraticsWithin : public ::testing::TestWithParam<CurveCase> {};

TEST_P(QuadraticsWithin, StaysWithinToleranceAndEndsOnTheCurve) {
    const CurveCase& c = GetParam();
    const auto quads = pieces(c.p0, c.p1, c.p2, c.p3, c.tolerance);
    ASSERT_FALSE(quads.empty());
    EXPECT_EQ(quads.back().end.x, c.p3.x);
    EXPECT_EQ(quads.back().end.y, c.p3.y);
    // The sampled distance overstates the true one by the sampling step.
    EXPECT_LE(worst_distance(c.p0, c.p1, c.p2, c.p3, quads), c.tolerance + 0.02);
}

INSTANTIATE_TEST_SUITE_P(
    Curves, QuadraticsWithin,
    ::testing::Values(CurveCase{"arch", {0, 0}, {0, 100}, {100, 100}, {100, 0}, 0.1},
                      CurveCase{"s_bend", {0, 0}, {300, 0}, {-200, 200}, {100, 200}, 0.1},
                      CurveCase{"loop", {0, 0}, {200, 200}, {-100, 200}, {100, 0}, 0.05},
                      CurveCase{"cusp", {0, 0}, {100, 100}, {0, 100}, {100, 0}, 0.1},
                      CurveCase{"coarse", {0, 0}, {0, 500}, {500, 500}, {500, 0}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QuadraticsWithin, FlatCurvesNeedOnePieceAndTightOnesMore) {
    // A quadratic written as a cubic is met exactly by one quadratic.
    EXPECT_EQ(smith::quadratic_pieces({0, 0}, {20, 40}, {40, 40}, {60, 0}, 0.1), 1);
    EXPECT_EQ(smith::quadratic_pieces({0, 0}, {10, 0}, {20, 0}, {30, 0}, 0.1), 1);
    const int coarse = smith::quadratic_pieces({0, 0}, {0, 100}, {100, 100}, {100, 0}, 1);
    const int fine = smith::quadratic_pieces({0, 0}, {0, 100}, {100, 100}, {100, 0}, 0.01);
    EXPECT_LT(coarse, fine);
    // Fewer than the fixed four for a small arch at a tenth of a pixel.
    EXPECT_LT(smith::quadratic_pieces({0, 0}, {0, 10}, {10, 10}, {10, 0}, 0.1), 4);
}

TEST(QuadraticsWithin, AbsurdInputsStayBounded) {
    EXPECT_EQ(smith::quadratic_pieces({0, 0}, {0, 1e300}, {1e300, 0}, {1, 1}, 1e-9),
              smith::max_quadratics_per_cubic);
    EXPECT_EQ(smith::quadratic_pieces({0, 0}, {NAN, 0}, {0, 0}, {1, 1}, 0.1), 1);
}

}  // namespace
