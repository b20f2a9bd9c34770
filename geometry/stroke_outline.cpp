#include "geometry/stroke_outline.h"

#include <agg_conv_curve.h>
#include <agg_conv_dash.h>
#include <agg_conv_stroke.h>
#include <agg_conv_transform.h>

#include <cmath>

#include "geometry/affine.h"

namespace smith::geometry {
namespace {

agg::line_join_e agg_join(line_join join) {
    switch (join) {
        case line_join::round:
            return agg::round_join;
        case line_join::bevel:
            return agg::bevel_join;
        case line_join::miter_clip:
            return agg::miter_join;  // cut off at the limit
        case line_join::arcs:
            return agg::miter_join_round;
        case line_join::miter:
            break;
    }
    return agg::miter_join_revert;  // SVG's miter: a bevel beyond the limit
}

agg::line_cap_e agg_cap(line_cap cap) {
    return cap == line_cap::square  ? agg::square_cap
           : cap == line_cap::round ? agg::round_cap
                                    : agg::butt_cap;
}

template <class Source>
drawn_outline collect(Source& source, const stroke_geometry& stroke, const agg::trans_affine& m,
                      double approximation_scale) {
    agg::conv_stroke<Source> stroker(source);
    stroker.width(stroke.width);
    stroker.line_join(agg_join(stroke.join));
    stroker.line_cap(agg_cap(stroke.cap));
    stroker.miter_limit(stroke.miter_limit);
    stroker.inner_join(agg::inner_round);
    // Round joins and caps stray up to 0.125 / scale from the arc, a quarter
    // of what curves may: at a quarter of the scale they keep the same
    // tolerance with half the points.
    stroker.approximation_scale(approximation_scale / 4);
    agg::trans_affine matrix = m;
    agg::conv_transform<agg::conv_stroke<Source>> mapped(stroker, matrix);
    drawn_outline out;
    mapped.rewind(0);
    double x, y;
    for (unsigned cmd; !agg::is_stop(cmd = mapped.vertex(&x, &y));) {
        if (!std::isfinite(x) || !std::isfinite(y)) continue;
        if (agg::is_move_to(cmd))
            out.move_to(x, y);
        else if (agg::is_vertex(cmd))
            out.line_to(x, y);
    }
    return out;
}

}  // namespace

drawn_outline stroke_outline(agg::path_storage& path, const stroke_geometry& stroke,
                             const agg::trans_affine& m, double tolerance) {
    // AGG flattens within 0.5 / scale source units; in pixels that must stay
    // within the tolerance.
    const double approximation_scale = 0.5 * largest_scale(m) / tolerance;
    agg::conv_curve<agg::path_storage> curves(path);
    curves.approximation_scale(approximation_scale);
    if (stroke.dashes.empty()) return collect(curves, stroke, m, approximation_scale);
    agg::conv_dash<agg::conv_curve<agg::path_storage>> dashed(curves);
    for (std::size_t i = 0; i + 1 < stroke.dashes.size(); i += 2)
        dashed.add_dash(stroke.dashes[i], stroke.dashes[i + 1]);
    dashed.dash_start(stroke.dash_offset);
    return collect(dashed, stroke, m, approximation_scale);
}

namespace {

// One flattened subpath: its points in source units and in pixels.
struct flat_subpath {
    std::vector<agg::point_d> points, pixels;
    bool closed = false;
};

std::vector<flat_subpath> flattened(agg::path_storage& path, const agg::trans_affine& m,
                                    double approximation_scale) {
    agg::conv_curve<agg::path_storage> curves(path);
    curves.approximation_scale(approximation_scale);
    std::vector<flat_subpath> out;
    curves.rewind(0);
    double x = 0, y = 0;
    for (unsigned cmd; !agg::is_stop(cmd = curves.vertex(&x, &y));) {
        if (agg::is_move_to(cmd)) {
            out.emplace_back();
        } else if (agg::is_vertex(cmd)) {
            if (out.empty()) out.emplace_back();
        } else {
            if (agg::is_close(cmd) && !out.empty()) out.back().closed = true;
            continue;
        }
        double px = x, py = y;
        m.transform(&px, &py);
        out.back().points.push_back({x, y});
        out.back().pixels.push_back({px, py});
    }
    return out;
}

bool touches(const agg::point_d& a, const agg::point_d& b, const pixel_box& near) {
    return std::max(a.x, b.x) >= near.x1 && std::min(a.x, b.x) <= near.x2 &&
           std::max(a.y, b.y) >= near.y1 && std::min(a.y, b.y) <= near.y2;
}

// The runs of the subpath's segments that touch near, as open subpaths of
// path; a closed subpath all of whose segments touch stays closed.
void add_runs_near(const flat_subpath& s, const pixel_box& near, agg::path_storage& path) {
    const std::size_t n = s.points.size();
    if (n == 0) return;
    const std::size_t segments = s.closed ? n : n - 1;
    std::vector<bool> kept(segments);
    std::size_t dropped = segments;  // the index of a segment left out, if any
    for (std::size_t i = 0; i < segments; ++i) {
        kept[i] = touches(s.pixels[i], s.pixels[(i + 1) % n], near);
        if (!kept[i]) dropped = i;
    }
    if (dropped == segments) {  // nothing left out: the subpath as it was
        path.move_to(s.points[0].x, s.points[0].y);
        for (std::size_t i = 1; i < n; ++i) path.line_to(s.points[i].x, s.points[i].y);
        if (s.closed) path.close_polygon();
        return;
    }
    // A closed subpath is walked from just after a segment left out, so that
    // no run is split at its start.
    const std::size_t first = s.closed ? dropped + 1 : 0;
    bool in_run = false;
    for (std::size_t k = 0; k < segments; ++k) {
        const std::size_t i = (first + k) % segments;
        if (!kept[i]) {
            in_run = false;
            continue;
        }
        const agg::point_d& from = s.points[i];
        const agg::point_d& to = s.points[(i + 1) % n];
        if (!in_run) path.move_to(from.x, from.y);
        path.line_to(to.x, to.y);
        in_run = true;
    }
}

}  // namespace

drawn_outline stroke_outline_near(agg::path_storage& path, const stroke_geometry& stroke,
                                  const agg::trans_affine& m, double tolerance,
                                  const pixel_box& near) {
    if (!stroke.dashes.empty()) return stroke_outline(path, stroke, m, tolerance);
    const double approximation_scale = 0.5 * largest_scale(m) / tolerance;
    agg::path_storage near_path;
    for (const flat_subpath& s : flattened(path, m, approximation_scale))
        add_runs_near(s, near, near_path);
    return stroke_outline(near_path, stroke, m, tolerance);
}

}  // namespace smith::geometry
