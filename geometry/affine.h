// What an affine transform does to lengths: the step that flattens curves
// and outlines strokes in user space needs it to keep its tolerance in
// output pixels.
#pragma once

#include <agg_trans_affine.h>

namespace smith::geometry {

/// The largest factor by which m stretches a length.
double largest_scale(const agg::trans_affine& m);

}  // namespace smith::geometry
