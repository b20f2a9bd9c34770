// The drawing model of the player's shape graphics: the calls a Biliscript
// drawing makes (beginFill, lineStyle, drawPath, ...) replayed by the player's
// rules, kept as a list of painted areas in call order and painted onto an
// image on request.
//
// The rules, which differ from SVG's: a fill is painted when the next fill
// begins or at endFill (or when the drawing ends), every subpath of it closed;
// the current line style strokes every segment drawn after it, inside fills
// too, until the next lineStyle, and those strokes lie on top of their fill;
// a stroke is never closed, not even along a fill's implicit closing edge.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "canvas/canvas.h"

namespace smith::render {

/// The arguments of beginGradientFill and lineGradientStyle.
struct gradient_arguments {
    bool radial = false;
    std::vector<std::uint32_t> colours;  ///< 0xRRGGBB
    std::vector<double> alphas;          ///< 0 to 1
    std::vector<double> ratios;          ///< 0 to 255, not decreasing
    /// Maps the player's gradient box (gradient_box_side square around the
    /// origin) into the shape: the ramp runs along its x axis from side to side
    /// (linear) or out from its centre to a side (radial).
    agg::trans_affine matrix;
    gradient_spread spread = gradient_spread::pad;
    double focal_ratio = 0;  ///< radial: the focal point's place on the x axis, -1 to 1
};

/// The arguments of lineStyle.
struct line_style_arguments {
    double thickness = 0;  ///< 0 to 255; 0 is a hairline, one pixel whatever the scale
    std::uint32_t colour = 0;
    double alpha = 1;
    line_cap caps = line_cap::round;
    line_join joints = line_join::round;
    /// How far a miter may reach beyond its corner, in thicknesses, 1 to 255.
    double miter_limit = 3;
};

/// drawPath's command codes.
enum path_command : int { command_move_to = 1, command_line_to = 2, command_curve_to = 3 };

/// The numbers a drawPath command takes from the data, or 0 for a code that is
/// not a command.
int path_command_arity(int command);

class player_graphics {
public:
    void begin_fill(std::uint32_t colour, double alpha);
    void begin_gradient_fill(const gradient_arguments& arguments);
    void end_fill();
    void line_style(const line_style_arguments& arguments);
    /// lineStyle() without arguments: no line from here on.
    void clear_line_style();
    void line_gradient_style(const gradient_arguments& arguments);
    void move_to(double x, double y);
    void line_to(double x, double y);
    void curve_to(double cx, double cy, double x, double y);
    /// Replays the commands with their data; stops at the first command that
    /// is not one or whose data is missing (the readers refuse both before).
    void draw_path(std::span<const int> commands, std::span<const double> data, fill_rule winding);
    /// The end of the drawing: a fill still open is painted.
    void finish();

    /// The box, in shape units, of everything painted, strokes included, with
    /// hairlines measured at scale; nothing when nothing is painted.
    std::optional<agg::rect_d> bounds(double scale) const;
    /// Paints everything, in order, mapping shape units into the image by
    /// scale and then the offset (dx, dy).
    void render(image& target, double scale, double dx = 0, double dy = 0) const;

private:
    struct stroke_state {
        line_style_arguments style;
        brush with;
    };
    struct painted {
        render::path outline;
        brush with;
        fill_rule rule = fill_rule::even_odd;
        std::optional<line_style_arguments> stroke;  ///< a stroke, else a fill
    };

    void segment_start();
    void end_stroke_run();
    void close_fill();

    std::vector<painted> painted_;
    // The fill being drawn, its outline so far, and the strokes drawn while it
    // is open, painted after it.
    std::optional<brush> fill_;
    render::path fill_outline_;
    fill_rule fill_rule_ = fill_rule::even_odd;
    bool fill_subpath_open_ = false;
    std::vector<painted> strokes_in_fill_;
    // The current line style and the run of segments drawn with it since the
    // last move.
    std::optional<stroke_state> line_;
    render::path stroke_run_;
    double pen_x_ = 0, pen_y_ = 0;
};

}  // namespace smith::render
