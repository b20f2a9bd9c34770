/*
 * Reduces a paint to one RGB value and one alpha. Solid paints convert directly; a gradient is
 * sampled at the centre of each covered cell of a grid laid over the area. Each sample goes back
 * through the inverted gradient matrix into the gradient's box, becomes a ramp position, is spread
 * into 0 to 1 and looked up among the stops. Sums weighted by coverage and alpha then give the
 * mean.
 */
#include "bas/solid_paint.h"

#include <algorithm>
#include <cmath>

#include "bas/coverage.h"
#include "core/player_model.h"

namespace smith::bas {
namespace {

// Where along the ramp, 0 to 1 before spreading, a point of the box lies.
double ramp_position(const drawn_gradient& g, double bx, double by) {
    if (!g.radial) return (bx + gradient_box_half) / (2 * gradient_box_half);
    // Radial with a focal point on the x axis: the ray from the focal point
    // through (bx, by) meets the circle at distance s; the point lies at
    // distance d along it.
    const double fx = std::clamp(g.focal_ratio, -1.0, 1.0) * gradient_box_half * 0.999;
    // Solves |focal + s * direction| = radius for s. The 0.999 above keeps the focal point
    // strictly inside the circle, so the root is real and s positive; with a centred focal point,
    // s is just the radius.
    const double vx = bx - fx, vy = by;
    const double d = std::hypot(vx, vy);
    // At the focal point the ray has no direction, and the division below would be by zero.
    if (d == 0) return 0;
    const double along = fx * vx / d;
    const double s =
        -along + std::sqrt(along * along - (fx * fx - gradient_box_half * gradient_box_half));
    return s > 0 ? d / s : 1;
}

// For t = 1.25, reflect gives 0.75, repeat 0.25 and clamping 1; for -0.25 they give 0.25, 0.75 and
// 0.
double spread(double t, gradient_spread method) {
    if (!std::isfinite(t)) return 0;
    if (method == gradient_spread::reflect) {
        t = std::fmod(std::fabs(t), 2.0);
        return t > 1 ? 2 - t : t;
    }
    if (method == gradient_spread::repeat) return t - std::floor(t);
    return std::clamp(t, 0.0, 1.0);
}

agg::rgba8 ramp_colour(const std::vector<drawn_stop>& stops, double t) {
    if (stops.empty()) return {0, 0, 0, 0};
    if (t <= stops.front().offset) return stops.front().colour;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        // Relies on stops in ascending offset. Where two share an offset, t exactly there takes
        // the earlier colour and anything beyond blends from the later, which keeps a hard edge.
        if (t > stops[i].offset) continue;
        const drawn_stop& a = stops[i - 1];
        const drawn_stop& b = stops[i];
        const double span = b.offset - a.offset;
        const double k = span > 0 ? (t - a.offset) / span : 1;
        const auto mix = [k](int from, int to) {
            return static_cast<agg::int8u>(std::lround(from + (to - from) * k));
        };
        return {mix(a.colour.r, b.colour.r), mix(a.colour.g, b.colour.g),
                mix(a.colour.b, b.colour.b), mix(a.colour.a, b.colour.a)};
    }
    return stops.back().colour;
}

// The sums are already multiplied by alpha, so dividing by weight restores the plain colour;
// weight must not be zero.
solid_colour from_sums(double r, double g, double b, double weight, double alpha) {
    const auto channel = [weight](double sum) {
        return static_cast<unsigned>(std::lround(std::clamp(sum / weight, 0.0, 255.0)));
    };
    return {channel(r) << 16 | channel(g) << 8 | channel(b), std::clamp(alpha, 0.0, 1.0)};
}

solid_colour solid(agg::rgba8 c) {
    return {static_cast<unsigned>(c.r) << 16 | static_cast<unsigned>(c.g) << 8 | c.b, c.a / 255.0};
}

// The stops' plain mean, for a gradient that paints no area.
solid_colour stop_mean(const std::vector<drawn_stop>& stops) {
    double r = 0, g = 0, b = 0, a = 0;
    for (const drawn_stop& s : stops) {
        r += s.colour.r * s.colour.a;
        g += s.colour.g * s.colour.a;
        b += s.colour.b * s.colour.a;
        a += s.colour.a;
    }
    // Also catches an empty list, before the division by its size. Opaque red with a fully
    // transparent blue gives red at alpha 0.5.
    if (a == 0) return {0, 0};
    return from_sums(r, g, b, a, a / 255.0 / static_cast<double>(stops.size()));
}

// The colour at (x, y) of the drawing, inverse mapping the drawing onto the
// gradient's box.
agg::rgba8 colour_at(const drawn_gradient& gradient, const agg::trans_affine& inverse, double x,
                     double y) {
    inverse.transform(&x, &y);
    return ramp_colour(gradient.stops, spread(ramp_position(gradient, x, y), gradient.spread));
}

}  // namespace

solid_colour solid_of(const drawn_paint& paint, const std::vector<subpath>& area, bool even_odd) {
    if (paint.kind == drawn_paint::none) return {0, 0};
    if (paint.kind == drawn_paint::solid) return solid(paint.colour);
    const drawn_gradient& gradient = paint.ramp;
    // A matrix this close to singular has no usable inverse.
    if (std::fabs(gradient.matrix.determinant()) < 1e-12) return stop_mean(gradient.stops);
    coverage_grid grid = grid_over(bounds_of(area), 4096);
    fill_coverage(area, even_odd, grid);
    agg::trans_affine inverse = gradient.matrix;
    inverse.invert();
    double r = 0, g = 0, b = 0, alpha = 0, covered = 0;
    for (int y = 0; y < grid.height; ++y) {
        for (int x = 0; x < grid.width; ++x) {
            const double cover = grid.at(x, y);
            if (cover == 0) continue;
            const agg::rgba8 c = colour_at(gradient, inverse, grid.centre_x(x), grid.centre_y(y));
            const double weight = cover * c.a;
            r += weight * c.r;
            g += weight * c.g;
            b += weight * c.b;
            alpha += weight;
            covered += cover;
        }
    }
    if (covered == 0) return stop_mean(gradient.stops);
    // Covered but wholly transparent, unlike the case above where nothing was covered; there is no
    // weight to divide by.
    if (alpha == 0) return {0, 0};
    return from_sums(r, g, b, alpha, alpha / covered / 255.0);
}

}  // namespace smith::bas
