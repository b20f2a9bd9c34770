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

}  // namespace smith::geometry
