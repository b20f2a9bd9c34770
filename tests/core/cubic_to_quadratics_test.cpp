// cubic_to_quadratics checked by what the four quadratics must do, on cubics
// of every kind: start and end where the cubic does, leave and arrive along its
// tangents, join smoothly, and stay within a known distance of it.
//
// The distance bound: the split reproduces any cubic that is really a
// quadratic, so its error depends only on the third difference
// D = p3 - 3 p2 + 3 p1 - p0. Each quarter of the cubic has the third difference
// D / 64, and on a quarter the quadratic differs from the cubic at the same
// parameter s by s^2 (1 - s) D / 64 or s (1 - s)^2 D / 64, at most
// 4/27 * |D| / 64 = |D| / 432. The distance to the curve is no more than that.
#include "core/cubic_to_quadratics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using smith::point;

struct CubicCase {
    const char* name;
    point p0, p1, p2, p3;
};

void PrintTo(const CubicCase& c, std::ostream* os) {
    *os << c.name;
}

struct quadratic {
    point control, end;
};

std::vector<quadratic> split(const CubicCase& c) {
    std::vector<quadratic> out;
    smith::cubic_to_quadratics(c.p0, c.p1, c.p2, c.p3,
                               [&](double cx, double cy, double x, double y) {
                                   out.push_back({{cx, cy}, {x, y}});
                               });
    return out;
}

point operator-(point a, point b) {
    return {a.x - b.x, a.y - b.y};
}
point operator+(point a, point b) {
    return {a.x + b.x, a.y + b.y};
}
point operator*(double k, point a) {
    return {k * a.x, k * a.y};
}
double dot(point a, point b) {
    return a.x * b.x + a.y * b.y;
}
double cross(point a, point b) {
    return a.x * b.y - a.y * b.x;
}
double length(point a) {
    return std::hypot(a.x, a.y);
}

point cubic_at(const CubicCase& c, double t) {
    const double u = 1 - t;
    return u * u * u * c.p0 + 3 * u * u * t * c.p1 + 3 * u * t * t * c.p2 + t * t * t * c.p3;
}

point quadratic_at(point start, const quadratic& q, double s) {
    const double u = 1 - s;
    return u * u * start + 2 * u * s * q.control + s * s * q.end;
}

// The densely sampled curves: the cubic, and the four quadratics one after another.
constexpr int kCubicSamples = 1024;
constexpr int kSamplesPerQuadratic = 128;

std::vector<point> sample_cubic(const CubicCase& c) {
    std::vector<point> v;
    for (int i = 0; i <= kCubicSamples; ++i) v.push_back(cubic_at(c, double(i) / kCubicSamples));
    return v;
}

std::vector<point> sample_quadratics(point start, const std::vector<quadratic>& qs) {
    std::vector<point> v = {start};
    for (const quadratic& q : qs) {
        for (int i = 1; i <= kSamplesPerQuadratic; ++i)
            v.push_back(quadratic_at(start, q, double(i) / kSamplesPerQuadratic));
        start = q.end;
    }
    return v;
}

double distance_to_segment(point p, point a, point b) {
    const point ab = b - a;
    const double l2 = dot(ab, ab);
    const double t = l2 == 0 ? 0 : std::clamp(dot(p - a, ab) / l2, 0.0, 1.0);
    return length(p - (a + t * ab));
}

// How far the sampled polylines may stray from the curves: a chord of
// parameter length h lies within h^2 / 8 * |second derivative| of its arc.
double sampling_allowance(const CubicCase& c, const std::vector<quadratic>& qs) {
    const double cubic_second =
        6 * std::max(length(c.p2 - 2 * c.p1 + c.p0), length(c.p3 - 2 * c.p2 + c.p1));
    double quadratic_second = 0;
    point start = c.p0;
    for (const quadratic& q : qs) {
        quadratic_second = std::max(quadratic_second, 2 * length(start - 2 * q.control + q.end));
        start = q.end;
    }
    auto sag = [](double second, int samples) { return second / (8.0 * samples * samples); };
    return sag(cubic_second, kCubicSamples) + sag(quadratic_second, kSamplesPerQuadratic);
}

// The largest distance from a point of one polyline to the other polyline.
double farthest(const std::vector<point>& from, const std::vector<point>& to) {
    double worst = 0;
    for (point p : from) {
        double nearest = INFINITY;
        for (std::size_t i = 1; i < to.size(); ++i)
            nearest = std::min(nearest, distance_to_segment(p, to[i - 1], to[i]));
        worst = std::max(worst, nearest);
    }
    return worst;
}

class CubicToQuadratics : public testing::TestWithParam<CubicCase> {
protected:
    // Rounding allowance for coordinates of this cubic's size.
    double tolerance() const {
        const CubicCase& c = GetParam();
        double size = 0;
        for (point p : {c.p0, c.p1, c.p2, c.p3})
            size = std::max({size, std::fabs(p.x), std::fabs(p.y)});
        return size * 1e-12;
    }
};

// The last quadratic ends exactly on the cubic's end point, and the joints lie
// on the cubic at a quarter, a half and three quarters.
TEST_P(CubicToQuadratics, EndPointsLieOnTheCubic) {
    const CubicCase& c = GetParam();
    const std::vector<quadratic> qs = split(c);
    ASSERT_EQ(qs.size(), 4u);
    EXPECT_EQ(qs[3].end.x, c.p3.x);
    EXPECT_EQ(qs[3].end.y, c.p3.y);
    for (int i = 0; i < 3; ++i) {
        const point on_cubic = cubic_at(c, (i + 1) / 4.0);
        EXPECT_NEAR(qs[i].end.x, on_cubic.x, tolerance()) << "joint " << i + 1;
        EXPECT_NEAR(qs[i].end.y, on_cubic.y, tolerance()) << "joint " << i + 1;
    }
}

// The curve leaves p0 towards p1 and arrives at p3 from p2 (where a control
// point sits on its end point, so does the quadratic's), and at each joint the
// incoming and outgoing directions agree.
TEST_P(CubicToQuadratics, TangentsFollowTheCubic) {
    const CubicCase& c = GetParam();
    const std::vector<quadratic> qs = split(c);
    ASSERT_EQ(qs.size(), 4u);
    const double tol = tolerance() * tolerance() * 1e12;  // for products of two lengths

    const point leaves = qs[0].control - c.p0;
    EXPECT_NEAR(cross(leaves, c.p1 - c.p0), 0, tol);
    EXPECT_GE(dot(leaves, c.p1 - c.p0), 0);
    EXPECT_EQ(length(leaves) == 0, length(c.p1 - c.p0) == 0);

    const point arrives = qs[3].control - c.p3;
    EXPECT_NEAR(cross(arrives, c.p2 - c.p3), 0, tol);
    EXPECT_GE(dot(arrives, c.p2 - c.p3), 0);
    EXPECT_EQ(length(arrives) == 0, length(c.p2 - c.p3) == 0);

    for (int i = 0; i < 3; ++i) {
        const point in = qs[i].end - qs[i].control;
        const point out = qs[i + 1].control - qs[i].end;
        EXPECT_NEAR(cross(in, out), 0, tol) << "joint " << i + 1;
        EXPECT_GE(dot(in, out), 0) << "joint " << i + 1;
    }
}

// Both ways (each curve's farthest point from the other), within |D| / 432.
TEST_P(CubicToQuadratics, DistanceToTheCubicIsBounded) {
    const CubicCase& c = GetParam();
    const std::vector<quadratic> qs = split(c);
    const std::vector<point> cubic = sample_cubic(c);
    const std::vector<point> quadratics = sample_quadratics(c.p0, qs);
    const double distance = std::max(farthest(quadratics, cubic), farthest(cubic, quadratics));
    const double bound = length(c.p3 - 3 * c.p2 + 3 * c.p1 - c.p0) / 432;

    RecordProperty("distance", std::to_string(distance));
    RecordProperty("bound", std::to_string(bound));
    std::printf("%s: distance %.6g, bound %.6g\n", c.name, distance, bound);
    EXPECT_LE(distance, bound + sampling_allowance(c, qs) + tolerance());
}

INSTANTIATE_TEST_SUITE_P(
    Cubics, CubicToQuadratics,
    testing::Values(
        CubicCase{"SymmetricArch", {0, 0}, {0, 100}, {100, 100}, {100, 0}},
        CubicCase{"Asymmetric", {1, 2}, {3, 7}, {11, 13}, {17, 5}},
        // an inflection in the middle
        CubicCase{"SCurve", {0, 0}, {100, 0}, {0, 100}, {100, 100}},
        // control points crossed over: the cubic loops on itself
        CubicCase{"Loop", {0, 0}, {200, 100}, {-100, 100}, {100, 0}},
        // control points on the end points
        CubicCase{"EndControlOnTheEnd", {0, 0}, {40, 90}, {100, 20}, {100, 20}},
        CubicCase{"StartControlOnTheStart", {10, 10}, {10, 10}, {90, 40}, {60, 0}},
        // a quadratic written as a cubic: reproduced exactly
        CubicCase{"ElevatedQuadratic", {0, 0}, {20, 40}, {50, 50}, {90, 30}},
        CubicCase{"StraightLine", {0, 0}, {10, 5}, {20, 10}, {30, 15}},
        // font outline sizes, in 1/64 pixel
        CubicCase{"GlyphScale", {-4096, 32000}, {12000, 31000}, {30500, -2000}, {20000, -30000}},
        CubicCase{"Tiny", {0, 0}, {1e-6, 3e-6}, {4e-6, -2e-6}, {5e-6, 0}}),
    [](const testing::TestParamInfo<CubicCase>& info) { return info.param.name; });

}  // namespace
