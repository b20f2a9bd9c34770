// Approximation of one cubic Bezier segment by as few quadratic ones as keep
// within a given distance of it. The player draws only quadratic segments;
// nearly flat curves need one, tight ones a few more.
#pragma once

#include <algorithm>
#include <cmath>

#include "core/cubic_to_quadratics.h"

namespace smith {

/// Most pieces one cubic is cut into, whatever the tolerance: a curve that
/// would need more is far larger than any drawing (or the tolerance absurdly
/// small), and the pieces still end exactly on the curve.
constexpr int max_quadratics_per_cubic = 64;

/// How many equal pieces of the parameter keep each piece's quadratic within
/// tolerance of p0 p1 p2 p3. A cubic and the quadratic through its ends whose
/// control point is (3 (p1 + p2) - p0 - p3) / 4 are at most
/// sqrt(3) / 36 |p3 - 3 p2 + 3 p1 - p0| apart, and cutting the curve into n
/// pieces divides that third difference by n^3.
inline int quadratic_pieces(point p0, point p1, point p2, point p3, double tolerance) {
    const double dx = p3.x - 3 * p2.x + 3 * p1.x - p0.x;
    const double dy = p3.y - 3 * p2.y + 3 * p1.y - p0.y;
    const double error = std::sqrt(3.0) / 36 * std::hypot(dx, dy);
    if (!(error > tolerance)) return 1;  // NaN too: one piece, ends on the curve
    const double n = std::ceil(std::cbrt(error / tolerance) - 1e-9);
    return static_cast<int>(std::clamp(n, 1.0, double(max_quadratics_per_cubic)));
}

/// Hands the quadratic pieces of the cubic p0 p1 p2 p3 to
/// receive(control_x, control_y, end_x, end_y), in order; the last ends
/// exactly at p3.
template <class Receiver>
void cubic_to_quadratics_within(point p0, point p1, point p2, point p3, double tolerance,
                                Receiver&& receive) {
    const int n = quadratic_pieces(p0, p1, p2, p3, tolerance);
    // B(t) = a t^3 + b t^2 + c t + p0 and its derivative give each piece's
    // own cubic: its ends, and controls a third of the piece along the tangents.
    const point a{p3.x - 3 * p2.x + 3 * p1.x - p0.x, p3.y - 3 * p2.y + 3 * p1.y - p0.y};
    const point b{3 * (p2.x - 2 * p1.x + p0.x), 3 * (p2.y - 2 * p1.y + p0.y)};
    const point c{3 * (p1.x - p0.x), 3 * (p1.y - p0.y)};
    const auto at = [&](double t) {
        return point{((a.x * t + b.x) * t + c.x) * t + p0.x,
                     ((a.y * t + b.y) * t + c.y) * t + p0.y};
    };
    const auto slope = [&](double t) {
        return point{(3 * a.x * t + 2 * b.x) * t + c.x, (3 * a.y * t + 2 * b.y) * t + c.y};
    };
    const double h = 1.0 / n;
    point start = p0;
    point start_slope = c;
    for (int i = 1; i <= n; ++i) {
        const double t = i * h;
        const point end = i == n ? p3 : at(t);
        const point end_slope = slope(t);
        const point q1{start.x + h / 3 * start_slope.x, start.y + h / 3 * start_slope.y};
        const point q2{end.x - h / 3 * end_slope.x, end.y - h / 3 * end_slope.y};
        receive((3 * (q1.x + q2.x) - start.x - end.x) / 4,
                (3 * (q1.y + q2.y) - start.y - end.y) / 4, end.x, end.y);
        start = end;
        start_slope = end_slope;
    }
}

}  // namespace smith
