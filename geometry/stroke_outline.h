// Strokes the player cannot draw as lines (dashed, under a transform that
// is not a similarity, with joins it lacks, or too wide for it) become filled
// outlines, computed by AGG's dasher and stroker in user space and then
// transformed, so that the shape drawn is the one SVG strokes.
#pragma once

#include <agg_path_storage.h>
#include <agg_trans_affine.h>

#include <vector>

#include "drawing/drawing.h"

namespace smith::geometry {

struct stroke_geometry {
    double width = 1;  ///< user units
    line_cap cap = line_cap::butt;
    line_join join = line_join::miter;  ///< SVG's joins, miter_clip and arcs included
    double miter_limit = 4;
    std::vector<double> dashes;  ///< dash, gap, dash, ... in user units; empty: solid
    double dash_offset = 0;
};

/// The outline of path's stroke, mapped by m, as subpaths to fill with the
/// non-zero rule; curves are flattened within tolerance output pixels.
drawn_outline stroke_outline(agg::path_storage& path, const stroke_geometry& stroke,
                             const agg::trans_affine& m, double tolerance);

/// A box in output pixels.
struct pixel_box {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

/// The outline of what path's stroke paints within near (output pixels),
/// for a stroke about to be cut to a clip inside near: the path is
/// flattened and only its runs of segments that touch near are stroked, so
/// the cut ends, their caps and the joins left out all lie beyond near.
/// near must be the clip's box widened by at least the stroke's reach (half
/// its width times the larger of the miter limit and the square root of 2).
/// A dashed stroke is stroked whole: cutting its path would move its dashes.
drawn_outline stroke_outline_near(agg::path_storage& path, const stroke_geometry& stroke,
                                  const agg::trans_affine& m, double tolerance,
                                  const pixel_box& near);

}  // namespace smith::geometry
