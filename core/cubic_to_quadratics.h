// Approximation of one cubic Bezier segment by four quadratic ones. Biliscript's
// drawPath has no cubic command, so both the shape writer and the font
// converter send every cubic segment through here.
#pragma once

namespace smith {

struct point {
    double x = 0;
    double y = 0;
};

/// Splits the cubic p0 p1 p2 p3 at fixed midpoints into four quadratic segments
/// and hands each to receive(control_x, control_y, end_x, end_y), in order.
template <class Receiver>
void cubic_to_quadratics(point p0, point p1, point p2, point p3, Receiver&& receive) {
    // The constants are exact binary fractions, so each coordinate is computed
    // on its own with no rounding beyond the double arithmetic.
    auto lerp = [](point a, point b, double t) {
        return point{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
    };
    auto mid = [](point a, point b) { return point{(a.x + b.x) / 2, (a.y + b.y) / 2}; };

    const point pa = lerp(p0, p1, 0.75);
    const point pb = lerp(p3, p2, 0.75);
    const point d{(p3.x - p0.x) / 16, (p3.y - p0.y) / 16};

    const point c1 = lerp(p0, p1, 0.375);
    const point c2_base = lerp(pa, pb, 0.375);
    const point c2{c2_base.x - d.x, c2_base.y - d.y};
    const point c3_base = lerp(pb, pa, 0.375);
    const point c3{c3_base.x + d.x, c3_base.y + d.y};
    const point c4 = lerp(p3, p2, 0.375);

    const point a1 = mid(c1, c2);
    const point a2 = mid(pa, pb);
    const point a3 = mid(c3, c4);

    receive(c1.x, c1.y, a1.x, a1.y);
    receive(c2.x, c2.y, a2.x, a2.y);
    receive(c3.x, c3.y, a3.x, a3.y);
    receive(c4.x, c4.y, p3.x, p3.y);
}

}  // namespace smith
