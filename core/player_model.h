// What the player draws with, named once for every stage: the box in which
// it lays out a gradient, and the caps, joins and spread methods of its lines
// and gradients. The readers of SVG fill them in, the writers spell them out,
// the preview's readers take them back and its canvas paints them.
#pragma once

#include <cstdint>

namespace smith {

/// The side of the square, centred on the origin, in which the player lays
/// out a gradient: the ramp runs along its x axis from one side to the other
/// (linear) or out from its centre to a side (radial), and the gradient's
/// matrix maps the square into the shape.
inline constexpr double gradient_box_side = 1638.4;
/// Half of gradient_box_side: the reach of the ramp from the box's centre.
inline constexpr double gradient_box_half = gradient_box_side / 2;

/// How an open line ends.
enum class line_cap : std::uint8_t { butt, square, round };

/// How a line turns a corner. The player draws miter, round and bevel;
/// miter_clip and arcs are SVG's own, which only the faithful reader holds,
/// and it draws such lines as filled outlines.
enum class line_join : std::uint8_t { miter, round, bevel, miter_clip, arcs };

/// What a gradient paints beyond the ends of its ramp.
enum class gradient_spread : std::uint8_t { pad, reflect, repeat };

}  // namespace smith
