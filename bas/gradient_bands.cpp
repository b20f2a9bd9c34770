#include "bas/gradient_bands.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <utility>

#include "bas/clipper_paths.h"
#include "bas/path_data.h"
#include "core/player_model.h"
#include "geometry/affine.h"

namespace smith::bas {
namespace {

// The ramp is followed in steps of this share of its length: finer than
// any colour step a 256-level channel can take.
constexpr double ramp_samples = 2048;
// At most this many samples along the whole range a shape spans (a
// repeating gradient across a huge shape).
constexpr double most_samples = 1 << 20;

// The shape's polygons and where it lies along the ramp.
struct ramp_span {
    double from = 0, to = 0;
    double box_min_x = 0, box_min_y = 0, box_max_x = 0, box_max_y = 0;  ///< in the box
};

ramp_span span_of(const ClipperLib::Paths& shape, const drawn_gradient& g,
                  const agg::trans_affine& inverse, double step) {
    ramp_span s;
    bool first = true;
    for (const ClipperLib::Path& p : shape) {
        for (const ClipperLib::IntPoint& q : p) {
            double x = static_cast<double>(q.X) * step, y = static_cast<double>(q.Y) * step;
            inverse.transform(&x, &y);
            const double t = ramp_position(g, x, y);
            if (first) {
                s = {t, t, x, y, x, y};
                first = false;
                continue;
            }
            s.from = std::min(s.from, t);
            s.to = std::max(s.to, t);
            s.box_min_x = std::min(s.box_min_x, x);
            s.box_min_y = std::min(s.box_min_y, y);
            s.box_max_x = std::max(s.box_max_x, x);
            s.box_max_y = std::max(s.box_max_y, y);
        }
    }
    // Rings: the smallest position may lie inside the shape, away from any
    // corner, down to the focal point's 0; bands that turn out to cover the
    // whole shape are dropped later.
    if (g.radial) s.from = 0;
    return s;
}

agg::rgba8 colour_at(const drawn_gradient& g, double t) {
    return ramp_colour(g.stops, spread(t, g.spread));
}

// The colours a band spans, channel by channel.
struct colour_range {
    int low[4], high[4];

    explicit colour_range(agg::rgba8 c) : low{c.r, c.g, c.b, c.a}, high{c.r, c.g, c.b, c.a} {}

    // Whether c widens no channel's range beyond step; if so, it is added.
    bool take(agg::rgba8 c, double step) {
        const int v[4] = {c.r, c.g, c.b, c.a};
        for (int i = 0; i < 4; ++i)
            if (std::max(high[i], v[i]) - std::min(low[i], v[i]) > step) return false;
        for (int i = 0; i < 4; ++i) {
            low[i] = std::min(low[i], v[i]);
            high[i] = std::max(high[i], v[i]);
        }
        return true;
    }

    // The middle of the range, so that no colour of the band is more than
    // half a step from it.
    agg::rgba8 middle() const {
        const auto mid = [this](int i) {
            return static_cast<agg::int8u>((low[i] + high[i] + 1) / 2);
        };
        return {mid(0), mid(1), mid(2), mid(3)};
    }
};

// A band's start along the ramp and its colour.
struct band_start {
    double at;
    agg::rgba8 colour;
};

// Where the bands start along the ramp: a new one wherever the colours
// since the band began would span more than step in some channel.
std::vector<band_start> band_starts(const drawn_gradient& g, const ramp_span& span, double step) {
    const double length = span.to - span.from;
    const double samples =
        length > 0 ? std::clamp(std::ceil(length * ramp_samples), 1.0, most_samples) : 1;
    std::vector<band_start> starts;
    double begun = span.from;
    colour_range range(colour_at(g, span.from));
    for (double k = 1; k <= samples; ++k) {
        const double t = span.from + length * k / samples;
        const agg::rgba8 c = colour_at(g, t);
        if (range.take(c, step)) continue;
        if (starts.size() + 1 == max_gradient_bands) return {};
        starts.push_back({begun, range.middle()});
        begun = t;
        range = colour_range(c);
    }
    starts.push_back({begun, range.middle()});
    return starts;
}

ClipperLib::Path on_grid(const std::vector<std::pair<double, double>>& box_points,
                         const agg::trans_affine& m, double step) {
    ClipperLib::Path out;
    out.reserve(box_points.size());
    for (auto [x, y] : box_points) {
        m.transform(&x, &y);
        out.emplace_back(grid_units(x, step), grid_units(y, step));
    }
    return out;
}

// Where the ramp is at position t or beyond, as a polygon: for stripes the
// half of the shape's box past t's line, for rings the disc inside t's
// circle (the part beyond is what lies outside it).
ClipperLib::Path beyond(const drawn_gradient& g, const ramp_span& span, double t, double tolerance,
                        double step) {
    const double margin = 1;
    if (!g.radial) {
        const double x = t * 2 * gradient_box_half - gradient_box_half;
        const double y0 = span.box_min_y - margin, y1 = span.box_max_y + margin;
        const double x1 = std::max(span.box_max_x + margin, x + margin);
        return on_grid({{x, y0}, {x1, y0}, {x1, y1}, {x, y1}}, g.matrix, step);
    }
    // The circle where the ramp is at t: the outer circle shrunk about the
    // focal point by t.
    const double fx = std::clamp(g.focal_ratio, -1.0, 1.0) * gradient_box_half * 0.999;
    const double cx = fx * (1 - t), radius = t * gradient_box_half;
    const double pixels = radius * geometry::largest_scale(g.matrix);
    const double most_error = std::min(tolerance, pixels / 2);
    const double sides =
        pixels > 0 ? std::clamp(std::ceil(std::numbers::pi / std::acos(1 - most_error / pixels)),
                                8.0, 4096.0)
                   : 8;
    std::vector<std::pair<double, double>> points;
    for (double k = 0; k < sides; ++k) {
        const double a = 2 * std::numbers::pi * k / sides;
        points.emplace_back(cx + radius * std::cos(a), radius * std::sin(a));
    }
    return on_grid(points, g.matrix, step);
}

// The part of the shape where the ramp is at t or beyond.
ClipperLib::Paths part_beyond(const ClipperLib::Paths& shape, bool even_odd,
                              const drawn_gradient& g, const ramp_span& span, double t,
                              double tolerance, double step) {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(shape, ClipperLib::ptSubject, true);
    clipper.AddPath(beyond(g, span, t, tolerance, step), ClipperLib::ptClip, true);
    const ClipperLib::PolyFillType fill =
        even_odd ? ClipperLib::pftEvenOdd : ClipperLib::pftNonZero;
    ClipperLib::Paths out;
    clipper.Execute(g.radial ? ClipperLib::ctDifference : ClipperLib::ctIntersection, out, fill,
                    ClipperLib::pftNonZero);
    return out;
}

// The shape as the fill rule fills it, in polygons filled non-zero.
ClipperLib::Paths filled(const ClipperLib::Paths& shape, bool even_odd) {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(shape, ClipperLib::ptSubject, true);
    ClipperLib::Paths out;
    clipper.Execute(ClipperLib::ctUnion, out,
                    even_odd ? ClipperLib::pftEvenOdd : ClipperLib::pftNonZero);
    return out;
}

double area_of(const ClipperLib::Paths& polygons) {
    double sum = 0;
    for (const ClipperLib::Path& p : polygons) sum += ClipperLib::Area(p);
    return std::fabs(sum);
}

ClipperLib::Paths minus(const ClipperLib::Paths& a, const ClipperLib::Paths& b) {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(a, ClipperLib::ptSubject, true);
    clipper.AddPaths(b, ClipperLib::ptClip, true);
    ClipperLib::Paths out;
    clipper.Execute(ClipperLib::ctDifference, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return out;
}

}  // namespace

std::vector<gradient_band> gradient_bands(const drawn_gradient& gradient,
                                          const std::vector<subpath>& shape, bool even_odd,
                                          double tolerance, double colour_step) {
    if (gradient.stops.empty() || std::fabs(gradient.matrix.determinant()) < 1e-12) return {};
    const double step = grid_step(tolerance);
    const ClipperLib::Paths polygons = polygons_of(shape, step, tolerance);
    if (polygons.empty()) return {};
    agg::trans_affine inverse = gradient.matrix;
    inverse.invert();
    const ramp_span span = span_of(polygons, gradient, inverse, step);
    const std::vector<band_start> starts = band_starts(gradient, span, colour_step);
    if (starts.empty()) return {};

    // Each band as the part of the shape from its start on; the first is
    // the whole shape, filled as the shape is.
    std::vector<ClipperLib::Paths> parts;
    std::vector<agg::rgba8> colours;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        // Each part lies within the one before: cutting that, already
        // filled non-zero, costs less than cutting the whole shape again.
        ClipperLib::Paths part = i == 0 ? filled(polygons, even_odd)
                                        : part_beyond(parts.back(), false, gradient, span,
                                                      starts[i].at, tolerance, step);
        if (part.empty()) break;
        // A band the next one covers whole is never seen.
        if (!parts.empty() && area_of(part) >= area_of(parts.back()) - 0.5) {
            parts.back() = std::move(part);
            colours.back() = starts[i].colour;
            continue;
        }
        parts.push_back(std::move(part));
        colours.push_back(starts[i].colour);
    }
    // A band reaches under the bands after it while they are opaque, and
    // stops where a translucent one starts: painted over, their alphas
    // would add. So an opaque run shows no seams, translucent bands meet.
    std::vector<gradient_band> bands;
    std::size_t translucent_after = parts.size();
    for (std::size_t i = parts.size(); i-- > 0;) {
        const ClipperLib::Paths area = translucent_after == parts.size()
                                           ? parts[i]
                                           : minus(parts[i], parts[translucent_after]);
        if (colours[i].a < 255) translucent_after = i;
        if (area.empty()) continue;
        bands.push_back({subpaths_of(area, step), solid(colours[i])});
    }
    std::reverse(bands.begin(), bands.end());
    return bands;
}

}  // namespace smith::bas
