// Which lines the player's border can draw. A BAS border is an SVG stroke
// with SVG's defaults and no way to change them: butt caps, miter joins cut
// to a bevel beyond a limit of 4. A line with other caps or joins is drawn as
// a border only where they make no difference.
#pragma once

#include <vector>

#include "bas/subpaths.h"
#include "drawing/drawing.h"

namespace smith::bas {

/// Whether line along subpaths draws the same as a border: its caps matter
/// only at the ends of open subpaths, its joins only at corners (and its
/// miter limit only at corners sharp enough to reach one limit and not the
/// other).
bool drawable_as_border(const drawn_line& line, const std::vector<subpath>& subpaths);

/// The box a border of width along subpaths covers: half its width beyond
/// the subpaths' box, and the tips of the miters within the limit.
bounds border_bounds(const std::vector<subpath>& subpaths, double width);

/// The outline of line along subpaths, to be filled non-zero; curves are
/// flattened within tolerance pixels.
std::vector<subpath> border_outline(const drawn_line& line, const std::vector<subpath>& subpaths,
                                    double tolerance);

}  // namespace smith::bas
