// A paint as one colour and one alpha, which is all a BAS path can take: a
// solid as it is, a gradient as its mean over the area it paints.
#pragma once

#include <vector>

#include "bas/subpaths.h"
#include "drawing/drawing.h"

namespace smith::bas {

struct solid_colour {
    unsigned rgb = 0xffffff;  ///< 0xRRGGBB
    double alpha = 1;         ///< 0 to 1
};

/// The paint as one colour: a gradient's colours averaged over the area the
/// subpaths fill, each weighted by its alpha, and its alpha averaged over
/// that area. Where the area is empty, the stops' plain mean.
solid_colour solid_of(const drawn_paint& paint, const std::vector<subpath>& area, bool even_odd);

}  // namespace smith::bas
