#include "render/player_graphics.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/player_model.h"

namespace smith::render {
namespace {

// The player clamps its arguments into range; NaN counts as the low end.
double clamped(double v, double low, double high) {
    if (!(v >= low)) return low;
    return v > high ? high : v;
}

agg::rgba8 player_colour(std::uint32_t rgb, double alpha) {
    return agg::rgba8((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF,
                      unsigned(std::lround(clamped(alpha, 0, 1) * 255)));
}

gradient player_gradient(const gradient_arguments& a) {
    gradient g;
    g.shape = a.radial ? gradient_shape::radial : gradient_shape::linear;
    const std::size_t stops = std::min({a.colours.size(), a.alphas.size(), a.ratios.size()});
    for (std::size_t i = 0; i < stops; ++i)
        g.stops.push_back(
            {clamped(a.ratios[i], 0, 255) / 255, player_colour(a.colours[i], a.alphas[i])});
    // The canvas's ramp runs from 0 to 1 (linear) or over the unit circle
    // (radial); the box is that ramp stretched over its side.
    g.to_image = a.radial
                     ? agg::trans_affine_scaling(gradient_box_half)
                     : agg::trans_affine_scaling(2 * gradient_box_half) *
                           agg::trans_affine_translation(-gradient_box_half, -gradient_box_half);
    g.to_image *= a.matrix;
    g.focal = a.radial ? clamped(a.focal_ratio, -1, 1) : 0;
    g.spread = a.spread;
    return g;
}

// A gradient's mapping into shape units, followed by the view.
brush in_view(const brush& with, const agg::trans_affine& view) {
    if (const auto* g = std::get_if<gradient>(&with)) {
        gradient mapped = *g;
        mapped.to_image *= view;
        return mapped;
    }
    return with;
}

void include(agg::rect_d& box, double x, double y) {
    box.x1 = std::min(box.x1, x);
    box.y1 = std::min(box.y1, y);
    box.x2 = std::max(box.x2, x);
    box.y2 = std::max(box.y2, y);
}

// The extreme of one coordinate of a quadratic segment between its ends.
std::optional<double> quadratic_extreme(double from, double control, double to) {
    const double denominator = from - 2 * control + to;
    if (denominator == 0) return std::nullopt;
    const double t = (from - control) / denominator;
    if (!(t > 0 && t < 1)) return std::nullopt;
    return (1 - t) * (1 - t) * from + 2 * t * (1 - t) * control + t * t * to;
}

// Adds the box of an outline's curve, not of its control points, which can lie
// far beyond it, each point widened by margin.
void include_outline(agg::rect_d& box, const path& outline, double margin) {
    auto add = [&](double x, double y) {
        include(box, x - margin, y - margin);
        include(box, x + margin, y + margin);
    };
    const std::span<const path_vertex> v = outline.vertices();
    double x = 0, y = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i].command == agg::path_cmd_curve3 && i + 1 < v.size()) {
            const path_vertex &c = v[i], &end = v[++i];
            const std::optional<double> ex = quadratic_extreme(x, c.x, end.x);
            const std::optional<double> ey = quadratic_extreme(y, c.y, end.y);
            // Each extreme widens the box along its own axis only.
            if (ex) add(*ex, end.y);
            if (ey) add(end.x, *ey);
        }
        if (!agg::is_vertex(v[i].command)) continue;
        x = v[i].x;
        y = v[i].y;
        add(x, y);
    }
}

// How far a stroke reaches beyond its path, in shape units.
double reach(const line_style_arguments& s, double scale) {
    if (s.thickness == 0) return 0.5 / scale;
    double factor = 1;
    if (s.joints == line_join::miter) factor = std::max(factor, 2 * s.miter_limit);
    if (s.caps == line_cap::square) factor = std::max(factor, std::sqrt(2.0));
    return s.thickness / 2 * factor;
}

stroke_style canvas_stroke(const line_style_arguments& s, double scale) {
    stroke_style style;
    style.width = s.thickness == 0 ? 1 : s.thickness * scale;
    style.cap = s.caps;
    style.join = s.joints;
    // The player measures the limit in thicknesses from the corner, the
    // canvas in half widths.
    style.miter_limit = 2 * s.miter_limit;
    return style;
}

}  // namespace

int path_command_arity(int command) {
    switch (command) {
        case command_move_to:
        case command_line_to:
            return 2;
        case command_curve_to:
            return 4;
        default:
            return 0;
    }
}

void player_graphics::begin_fill(std::uint32_t colour, double alpha) {
    close_fill();
    fill_ = player_colour(colour, alpha);
}

void player_graphics::begin_gradient_fill(const gradient_arguments& arguments) {
    close_fill();
    fill_ = player_gradient(arguments);
}

void player_graphics::end_fill() {
    close_fill();
}

void player_graphics::line_style(const line_style_arguments& arguments) {
    end_stroke_run();
    line_style_arguments style = arguments;
    style.thickness = clamped(style.thickness, 0, 255);
    style.miter_limit = clamped(style.miter_limit, 1, 255);
    line_ = stroke_state{style, player_colour(style.colour, style.alpha)};
}

void player_graphics::clear_line_style() {
    end_stroke_run();
    line_.reset();
}

void player_graphics::line_gradient_style(const gradient_arguments& arguments) {
    if (!line_) return;  // the player ignores it without a line style
    end_stroke_run();
    line_->with = player_gradient(arguments);
}

void player_graphics::move_to(double x, double y) {
    end_stroke_run();
    pen_x_ = x;
    pen_y_ = y;
    fill_subpath_open_ = false;
}

// Opens the fill's subpath and the stroke's run at the pen where needed.
void player_graphics::segment_start() {
    if (fill_ && !fill_subpath_open_) {
        fill_outline_.move_to(pen_x_, pen_y_);
        fill_subpath_open_ = true;
    }
    if (line_ && stroke_run_.empty()) stroke_run_.move_to(pen_x_, pen_y_);
}

void player_graphics::line_to(double x, double y) {
    segment_start();
    if (fill_) fill_outline_.line_to(x, y);
    if (line_) stroke_run_.line_to(x, y);
    pen_x_ = x;
    pen_y_ = y;
}

void player_graphics::curve_to(double cx, double cy, double x, double y) {
    segment_start();
    if (fill_) fill_outline_.quad_to(cx, cy, x, y);
    if (line_) stroke_run_.quad_to(cx, cy, x, y);
    pen_x_ = x;
    pen_y_ = y;
}

void player_graphics::draw_path(std::span<const int> commands, std::span<const double> data,
                                fill_rule winding) {
    if (fill_) fill_rule_ = winding;
    std::size_t at = 0;
    for (const int command : commands) {
        const std::size_t arity = std::size_t(path_command_arity(command));
        if (arity == 0 || data.size() - at < arity) return;
        const double* v = data.data() + at;
        if (command == command_move_to)
            move_to(v[0], v[1]);
        else if (command == command_line_to)
            line_to(v[0], v[1]);
        else
            curve_to(v[0], v[1], v[2], v[3]);
        at += arity;
    }
}

void player_graphics::finish() {
    close_fill();
    end_stroke_run();
}

void player_graphics::end_stroke_run() {
    if (stroke_run_.empty()) return;
    painted stroke{std::move(stroke_run_), line_->with, fill_rule::non_zero, line_->style};
    stroke_run_ = {};
    (fill_ ? strokes_in_fill_ : painted_).push_back(std::move(stroke));
}

// Paints the open fill, then the strokes drawn while it was open.
void player_graphics::close_fill() {
    end_stroke_run();
    if (fill_ && !fill_outline_.empty())
        painted_.push_back({std::move(fill_outline_), *fill_, fill_rule_, std::nullopt});
    for (painted& stroke : strokes_in_fill_) painted_.push_back(std::move(stroke));
    strokes_in_fill_.clear();
    fill_outline_ = {};
    fill_.reset();
    fill_rule_ = fill_rule::even_odd;
    fill_subpath_open_ = false;
}

std::optional<agg::rect_d> player_graphics::bounds(double scale) const {
    agg::rect_d box(INFINITY, INFINITY, -INFINITY, -INFINITY);
    for (const painted& p : painted_)
        include_outline(box, p.outline, p.stroke ? reach(*p.stroke, scale) : 0);
    if (box.x1 > box.x2) return std::nullopt;
    return box;
}

void player_graphics::render(image& target, double scale, double dx, double dy) const {
    const agg::trans_affine view =
        agg::trans_affine_scaling(scale) * agg::trans_affine_translation(dx, dy);
    canvas painter(target);
    coverage area;
    area.clip_to(painter.box());
    for (const painted& p : painted_) {
        area.reset();
        if (p.stroke) {
            area.set_rule(fill_rule::non_zero);
            area.add_stroke(p.outline, canvas_stroke(*p.stroke, scale), view);
        } else {
            area.set_rule(p.rule);
            area.add_fill(p.outline, view);
        }
        painter.paint(area, in_view(p.with, view));
    }
}

}  // namespace smith::render
