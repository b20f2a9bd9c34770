// A drawing as the player paints it: outlines in output pixels, in painting
// order, each with its fill and its line. Everything an SVG document says
// about structure, styles, units and transforms has been resolved before a
// drawing exists, so a writer only has to spell it out.
#pragma once

#include <agg_color_rgba.h>
#include <agg_trans_affine.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/player_model.h"

namespace smith {

enum class outline_command : std::uint8_t { move_to = 1, line_to = 2, quad_to = 3, cubic_to = 4 };

/// The coordinates a command takes: 2 for a move or a line, 4 for a quadratic
/// segment (control, end), 6 for a cubic one (two controls, end).
inline std::size_t outline_arity(outline_command c) {
    switch (c) {
        case outline_command::quad_to:
            return 4;
        case outline_command::cubic_to:
            return 6;
        default:
            return 2;
    }
}

/// Subpaths as commands and their coordinates. A closed subpath ends with a
/// line back to its start (when it is not there already): the player closes
/// fills by itself but never strokes a closing edge it was not given.
struct drawn_outline {
    std::vector<outline_command> commands;
    std::vector<double> coordinates;

    void move_to(double x, double y);
    void line_to(double x, double y);
    void quad_to(double cx, double cy, double x, double y);
    void cubic_to(double c1x, double c1y, double c2x, double c2y, double x, double y);
    bool empty() const { return commands.empty(); }
};

struct drawn_stop {
    double offset = 0;  ///< 0 to 1, never below the stop before
    agg::rgba8 colour{0, 0, 0, 255};
};

/// A gradient in the player's terms: its ramp runs along the x axis of the
/// player's gradient box (ratio 0 at -gradient_box_half, 255 at
/// gradient_box_half, or out from the centre to a radius of gradient_box_half),
/// and matrix maps that box into output pixels.
struct drawn_gradient {
    bool radial = false;
    std::vector<drawn_stop> stops;  ///< at least two
    agg::trans_affine matrix;
    gradient_spread spread = gradient_spread::pad;
    double focal_ratio = 0;  ///< radial: the focal point on the x axis, -1 to 1
};

struct drawn_paint {
    enum kind_t { none, solid, gradient };
    kind_t kind = none;
    agg::rgba8 colour{0, 0, 0, 255};  ///< solid; its alpha carries every opacity
    drawn_gradient ramp;              ///< gradient; the stops' alphas carry every opacity
};

/// A line the player draws along the outline.
struct drawn_line {
    drawn_paint paint;  ///< none: no line
    double width = 1;   ///< in output pixels
    line_cap cap = line_cap::butt;
    line_join join = line_join::miter;  ///< miter, round or bevel: the player's
    double miter_limit = 4;
};

struct drawn_path {
    drawn_outline outline;
    bool even_odd = false;
    drawn_paint fill;
    drawn_line line;
};

struct drawing {
    std::vector<drawn_path> paths;
    /// How far a written curve may stray from the outline's curves, in pixels.
    double tolerance = 0.1;
};

}  // namespace smith
