#include "faithful/clipping.h"

#include <algorithm>
#include <cmath>

namespace smith::faithful {

void note_box(std::vector<capture>& captures, const box& b, const agg::trans_affine& ctm) {
    double xs[4] = {b.x1, b.x2, b.x2, b.x1}, ys[4] = {b.y1, b.y1, b.y2, b.y2};
    for (int i = 0; i < 4; ++i) ctm.transform(&xs[i], &ys[i]);
    for (capture& c : captures)
        for (int i = 0; i < 4; ++i) c.corners.insert(c.corners.end(), {xs[i], ys[i]});
}

std::optional<box> captured_box(const capture& c, const agg::trans_affine& ctm) {
    if (c.corners.empty() || !(std::fabs(ctm.determinant()) > 1e-300)) return std::nullopt;
    agg::trans_affine back = ctm;
    back.invert();
    box b{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (std::size_t i = 0; i + 1 < c.corners.size(); i += 2) {
        double x = c.corners[i], y = c.corners[i + 1];
        back.transform(&x, &y);
        b = {std::min(b.x1, x), std::min(b.y1, y), std::max(b.x2, x), std::max(b.y2, y)};
    }
    return b;
}

agg::trans_affine box_units(const box& b) {
    return agg::trans_affine(b.x2 - b.x1, 0, 0, b.y2 - b.y1, b.x1, b.y1);
}

geometry::region rectangle_region(const geometry::polygon_grid& grid, double x, double y, double w,
                                  double h, const agg::trans_affine& ctm) {
    drawn_outline o;
    const double xs[4] = {x, x + w, x + w, x}, ys[4] = {y, y, y + h, y + h};
    for (int i = 0; i < 4; ++i) {
        double px = xs[i], py = ys[i];
        ctm.transform(&px, &py);
        if (i == 0)
            o.move_to(px, py);
        else
            o.line_to(px, py);
    }
    return grid.area_of(o, false);
}

drawn_path clipped_path(drawn_path&& path, const geometry::region& clip,
                        const geometry::polygon_grid& grid) {
    geometry::clipped_outline kept = grid.clipped(path.outline, path.even_odd, clip);
    path.outline = std::move(kept.outline);
    path.even_odd = kept.even_odd;
    return std::move(path);
}

namespace {

double value_of(agg::rgba8 c, bool alpha_mask) {
    const double alpha = c.a / 255.0;
    if (alpha_mask) return alpha;
    // sRGB luminance, so an opaque red mask lets 54 of 255 through.
    return (0.2125 * c.r + 0.7154 * c.g + 0.0721 * c.b) / 255 * alpha;
}

}  // namespace

double mask_value(const drawn_paint& paint, bool alpha_mask) {
    switch (paint.kind) {
        case drawn_paint::solid:
            return value_of(paint.colour, alpha_mask);
        case drawn_paint::gradient: {
            double sum = 0;
            for (const drawn_stop& s : paint.ramp.stops) sum += value_of(s.colour, alpha_mask);
            return paint.ramp.stops.empty() ? 0 : sum / paint.ramp.stops.size();
        }
        case drawn_paint::none:
            break;
    }
    return 0;
}

std::optional<drawn_paint> faded_by(const drawn_paint& fill, const drawn_paint& mask,
                                    bool alpha_mask) {
    if (fill.kind != drawn_paint::solid || mask.kind != drawn_paint::gradient) return std::nullopt;
    drawn_paint faded = mask;
    for (drawn_stop& stop : faded.ramp.stops) {
        const double value = value_of(stop.colour, alpha_mask);
        stop.colour = fill.colour;
        stop.colour.a = static_cast<agg::int8u>(std::lround(fill.colour.a * value));
    }
    return faded;
}

bool lets_all_through(const drawn_paint& paint, bool alpha_mask) {
    const agg::rgba8& c = paint.colour;
    return paint.kind == drawn_paint::solid && c.a == 255 &&
           (alpha_mask || (c.r == 255 && c.g == 255 && c.b == 255));
}

drawn_paint mean_paint(const std::vector<drawn_path>& paths, double tile_area,
                       const geometry::polygon_grid& grid) {
    double r = 0, g = 0, b = 0, a = 0;  // premultiplied, times area
    for (const drawn_path& p : paths) {
        const double area = grid.area(grid.area_of(p.outline, p.even_odd));
        const auto take = [&](agg::rgba8 c, double weight) {
            const double alpha = c.a / 255.0 * weight * area;
            r += c.r * alpha, g += c.g * alpha, b += c.b * alpha, a += alpha;
        };
        if (p.fill.kind == drawn_paint::solid) take(p.fill.colour, 1);
        if (p.fill.kind == drawn_paint::gradient)
            for (const drawn_stop& s : p.fill.ramp.stops)
                take(s.colour, 1.0 / p.fill.ramp.stops.size());
    }
    drawn_paint mean;
    if (!(a > 0) || !(tile_area > 0)) return mean;
    mean.kind = drawn_paint::solid;
    const auto channel = [](double v) {
        return static_cast<agg::int8u>(std::lround(std::clamp(v, 0.0, 255.0)));
    };
    mean.colour = agg::rgba8(channel(r / a), channel(g / a), channel(b / a),
                             channel(255 * std::min(1.0, a / tile_area)));
    return mean;
}

void scale_alpha(drawn_paint& paint, double share) {
    const auto scaled = [share](agg::int8u a) {
        return static_cast<agg::int8u>(std::lround(a * std::clamp(share, 0.0, 1.0)));
    };
    paint.colour.a = scaled(paint.colour.a);
    for (drawn_stop& s : paint.ramp.stops) s.colour.a = scaled(s.colour.a);
}

}  // namespace smith::faithful
