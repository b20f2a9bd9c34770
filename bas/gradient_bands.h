// A gradient as bands of solid colour, which is all a BAS path can paint:
// stripes across a linear gradient, rings (about the focal point's circles)
// across a radial one, each clipped to the painted shape.
#pragma once

#include <vector>

#include "bas/solid_paint.h"
#include "bas/subpaths.h"
#include "drawing/drawing.h"

namespace smith::bas {

/// One band: the part of the shape it paints, in lines, and its colour.
struct gradient_band {
    std::vector<subpath> area;
    solid_colour colour;
};

/// The most bands one gradient becomes; one that needs more is painted as
/// its mean colour.
inline constexpr std::size_t max_gradient_bands = 256;

/// The bands that paint gradient over the shape (filled even-odd or
/// non-zero), neighbours at most colour_step apart in every channel (of
/// 255), painted in order. A band reaches from where it starts under the
/// bands after it, which paint over it, as far as they are opaque, so that
/// no seam shows between them; where a translucent band follows, the two
/// only meet (painting over would add their alphas). Curves are
/// flattened and points kept within tolerance (pixels). Empty when the
/// gradient needs more than max_gradient_bands bands or its box is flat.
std::vector<gradient_band> gradient_bands(const drawn_gradient& gradient,
                                          const std::vector<subpath>& shape, bool even_odd,
                                          double tolerance, double colour_step);

}  // namespace smith::bas
