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
    int cap = 0;       ///< 0 butt, 1 square, 2 round
    int join = 0;      ///< 0 miter, 2 round, 3 bevel, 5 miter-clip, 6 arcs
    double miter_limit = 4;
    std::vector<double> dashes;  ///< dash, gap, dash, ... in user units; empty: solid
    double dash_offset = 0;
};

/// The outline of path's stroke, mapped by m, as subpaths to fill with the
/// non-zero rule; curves are flattened within tolerance output pixels.
drawn_outline stroke_outline(agg::path_storage& path, const stroke_geometry& stroke,
                             const agg::trans_affine& m, double tolerance);

}  // namespace smith::geometry
