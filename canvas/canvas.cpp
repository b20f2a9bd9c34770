#include "canvas/canvas.h"

#include <agg_conv_curve.h>
#include <agg_conv_stroke.h>
#include <agg_pixfmt_rgba.h>
#include <agg_rasterizer_scanline_aa_nogamma.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_rendering_buffer.h>
#include <agg_scanline_p.h>
#include <agg_span_allocator.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

namespace smith::render {
namespace {

// Beyond this distance from the origin coordinates are clamped: far enough
// that no image comes near it, near enough that every product of two of them
// stays exact enough in double precision.
constexpr double coordinate_limit = 16777216.0;
// The rasteriser keeps 24.8 fixed-point integers; its default clip box keeps
// every clipped coordinate inside that range.
constexpr double rasteriser_limit = 4194304.0;

double bounded(double v) {
    if (v > coordinate_limit) return coordinate_limit;
    if (v < -coordinate_limit) return -coordinate_limit;
    return v == v ? v : 0;  // NaN becomes 0
}

struct box_d {
    double x1, y1, x2, y2;
};

// The path's vertices mapped into image pixels and clamped, as an AGG vertex
// source. A curve whose points all lie on the far side of one edge of the cull
// box is handed on as a straight line to its end point: its flattened points
// would all be clipped away, and the chord leaves the coverage inside the box
// as it was, since the curve lies within the hull of its points.
class bounded_source {
public:
    bounded_source(std::span<const path_vertex> vertices, const agg::trans_affine& transform,
                   const box_d& cull)
        : vertices_(vertices), transform_(transform), cull_(cull) {}

    void rewind(unsigned) {
        next_ = 0;
        queued_ = 0;
        queue_at_ = 0;
        last_x_ = last_y_ = 0;
    }

    unsigned vertex(double* x, double* y) {
        if (queue_at_ < queued_) {
            *x = queue_[queue_at_].x;
            *y = queue_[queue_at_].y;
            return queue_[queue_at_++].command;
        }
        if (next_ >= vertices_.size()) return agg::path_cmd_stop;
        const path_vertex& v = vertices_[next_];
        if (v.command == agg::path_cmd_curve3 || v.command == agg::path_cmd_curve4)
            return curve(v.command, x, y);
        ++next_;
        if (!agg::is_vertex(v.command)) {
            *x = *y = 0;
            return v.command;
        }
        map(v, x, y);
        last_x_ = *x;
        last_y_ = *y;
        return v.command;
    }

private:
    void map(const path_vertex& v, double* x, double* y) const {
        *x = v.x;
        *y = v.y;
        transform_.transform(x, y);
        *x = bounded(*x);
        *y = bounded(*y);
    }

    // A curve of n points (2 quadratic, 3 cubic). An incomplete one, cut off
    // by the end of the path or another command, becomes a line.
    unsigned curve(unsigned command, double* x, double* y) {
        const std::size_t n = command == agg::path_cmd_curve3 ? 2 : 3;
        std::size_t complete = 0;
        while (complete < n && next_ + complete < vertices_.size() &&
               vertices_[next_ + complete].command == command)
            ++complete;
        if (complete < n) {
            map(vertices_[next_++], x, y);
            last_x_ = *x;
            last_y_ = *y;
            return agg::path_cmd_line_to;
        }
        std::array<path_vertex, 3> points;
        box_d hull{last_x_, last_y_, last_x_, last_y_};
        for (std::size_t i = 0; i < n; ++i) {
            map(vertices_[next_ + i], &points[i].x, &points[i].y);
            points[i].command = command;
            hull = {std::min(hull.x1, points[i].x), std::min(hull.y1, points[i].y),
                    std::max(hull.x2, points[i].x), std::max(hull.y2, points[i].y)};
        }
        next_ += n;
        last_x_ = points[n - 1].x;
        last_y_ = points[n - 1].y;
        if (hull.x2 < cull_.x1 || hull.x1 > cull_.x2 || hull.y2 < cull_.y1 || hull.y1 > cull_.y2) {
            *x = last_x_;
            *y = last_y_;
            return agg::path_cmd_line_to;
        }
        for (std::size_t i = 1; i < n; ++i) queue_[i - 1] = points[i];
        queued_ = n - 1;
        queue_at_ = 0;
        *x = points[0].x;
        *y = points[0].y;
        return command;
    }

    std::span<const path_vertex> vertices_;
    const agg::trans_affine& transform_;
    box_d cull_;
    std::size_t next_ = 0;
    std::array<path_vertex, 2> queue_{};
    std::size_t queued_ = 0;
    std::size_t queue_at_ = 0;
    double last_x_ = 0, last_y_ = 0;
};

agg::line_cap_e agg_cap(line_cap cap) {
    switch (cap) {
        case line_cap::round:
            return agg::round_cap;
        case line_cap::square:
            return agg::square_cap;
        case line_cap::butt:
            break;
    }
    return agg::butt_cap;
}

agg::line_join_e agg_join(line_join join) {
    switch (join) {
        case line_join::round:
            return agg::round_join;
        case line_join::bevel:
            return agg::bevel_join;
        case line_join::miter:
        case line_join::miter_clip:  // SVG's name for this miter
        case line_join::arcs:        // which SVG lets arcs fall back to
            break;
    }
    return agg::miter_join;  // cut off at the limit, not turned into a bevel
}

// How far a stroke's outline can reach beyond its path.
double stroke_reach(const stroke_style& style) {
    double factor = 1;
    if (style.join == line_join::miter) factor = std::max(factor, style.miter_limit);
    if (style.cap == line_cap::square) factor = std::max(factor, std::sqrt(2.0));
    return style.width / 2 * factor + 1;
}

agg::rgba8 premultiplied(agg::rgba8 c) {
    c.premultiply();
    return c;
}

// The 256 colours of a ramp, premultiplied.
std::array<agg::rgba8, 256> colour_table(const std::vector<gradient_stop>& stops) {
    std::array<agg::rgba8, 256> table{};
    if (stops.empty()) return table;  // transparent
    std::size_t k = 0;
    for (int i = 0; i < 256; ++i) {
        const double at = i / 255.0;
        while (k + 1 < stops.size() && stops[k + 1].position <= at) ++k;
        const gradient_stop& a = stops[k];
        agg::rgba8 c = a.colour;
        if (at > a.position && k + 1 < stops.size()) {
            const gradient_stop& b = stops[k + 1];
            const double t = (at - a.position) / (b.position - a.position);
            auto mix = [t](unsigned p, unsigned q) {
                return static_cast<agg::int8u>(std::lround(p + (double(q) - p) * t));
            };
            c = agg::rgba8(mix(a.colour.r, b.colour.r), mix(a.colour.g, b.colour.g),
                           mix(a.colour.b, b.colour.b), mix(a.colour.a, b.colour.a));
        }
        table[i] = premultiplied(c);
    }
    return table;
}

// The span generator of a gradient: each pixel's centre mapped back into the
// gradient's space, its place on the ramp, the spread, the colour. Works in
// double precision throughout, so no mapping can overflow.
class gradient_span {
public:
    explicit gradient_span(const gradient& g)
        : shape_(g.shape),
          spread_(g.spread),
          focal_(std::clamp(g.focal == g.focal ? g.focal : 0.0, -1.0, 1.0)),
          table_(colour_table(g.stops)),
          to_gradient_(g.to_image) {
        to_gradient_.invert();
    }

    void prepare() {}

    void generate(agg::rgba8* span, int x, int y, unsigned length) {
        for (unsigned i = 0; i < length; ++i) {
            double u = x + i + 0.5, v = y + 0.5;
            to_gradient_.transform(&u, &v);
            span[i] = table_[index(spread(place(u, v)))];
        }
    }

private:
    // Where (u, v) lies on the ramp, 0 at its start and 1 at its end.
    double place(double u, double v) const {
        if (shape_ == gradient_shape::linear) return u;
        // The ray from the focal point F through P meets the unit circle at
        // F + s (P - F); the place is 1 / s.
        const double dx = u - focal_, dy = v;
        const double dd = dx * dx + dy * dy;
        if (dd == 0) return 0;
        const double fd = focal_ * dx;
        return dd / (-fd + std::sqrt(fd * fd + dd * (1 - focal_ * focal_)));
    }

    double spread(double t) const {
        switch (spread_) {
            case gradient_spread::repeat:
                return t - std::floor(t);
            case gradient_spread::reflect: {
                const double r = t - 2 * std::floor(t / 2);
                return r > 1 ? 2 - r : r;
            }
            case gradient_spread::pad:
                break;
        }
        return t;
    }

    static std::size_t index(double t) {
        if (!(t > 0)) return 0;  // NaN too
        if (t >= 1) return 255;
        return static_cast<std::size_t>(t * 255 + 0.5);
    }

    gradient_shape shape_;
    gradient_spread spread_;
    double focal_;
    std::array<agg::rgba8, 256> table_;
    agg::trans_affine to_gradient_;
};

bool invertible(const agg::trans_affine& m) {
    const double det = m.determinant();
    return std::isfinite(det) && std::fabs(det) > 1e-12 && std::isfinite(m.tx) &&
           std::isfinite(m.ty);
}

}  // namespace

image::image(int width, int height) {
    reset(width, height);
}

void image::reset(int width, int height) {
    if (width < 0 || height < 0 || width > max_image_side || height > max_image_side ||
        std::size_t(width) * std::size_t(height) > max_image_pixels) {
        throw std::length_error("an image of " + std::to_string(width) + " x " +
                                std::to_string(height) + " pixels is larger than " +
                                std::to_string(max_image_side) + " on a side or " +
                                std::to_string(max_image_pixels) + " pixels in all");
    }
    width_ = width;
    height_ = height;
    pixels_.assign(std::size_t(width) * std::size_t(height) * 4, 0);
}

void image::clear(const agg::rgba8& colour) {
    const agg::rgba8 c = premultiplied(colour);
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = c.r;
        pixels_[i + 1] = c.g;
        pixels_[i + 2] = c.b;
        pixels_[i + 3] = c.a;
    }
}

void path::quad_to(double cx, double cy, double x, double y) {
    add(cx, cy, agg::path_cmd_curve3);
    add(x, y, agg::path_cmd_curve3);
}

void path::cubic_to(double c1x, double c1y, double c2x, double c2y, double x, double y) {
    add(c1x, c1y, agg::path_cmd_curve4);
    add(c2x, c2y, agg::path_cmd_curve4);
    add(x, y, agg::path_cmd_curve4);
}

void path::close() {
    add(0, 0, unsigned(agg::path_cmd_end_poly) | unsigned(agg::path_flags_close));
}

struct coverage::state {
    agg::rasterizer_scanline_aa_nogamma<agg::rasterizer_sl_clip_dbl> rasteriser;
    box_d clip{-rasteriser_limit, -rasteriser_limit, rasteriser_limit, rasteriser_limit};
};

coverage::coverage(fill_rule rule) : state_(std::make_unique<state>()) {
    set_rule(rule);
    clip_to({int(-rasteriser_limit), int(-rasteriser_limit), int(rasteriser_limit) - 1,
             int(rasteriser_limit) - 1});
}

coverage::~coverage() = default;

void coverage::clip_to(const pixel_box& box) {
    state_->clip = {double(box.x1), double(box.y1), double(box.x2) + 1, double(box.y2) + 1};
    state_->rasteriser.clip_box(state_->clip.x1, state_->clip.y1, state_->clip.x2, state_->clip.y2);
}

void coverage::clip_to_area(const agg::rect_d& area) {
    auto limited = [](double v) {
        return v == v ? std::clamp(v, -rasteriser_limit, rasteriser_limit) : 0.0;
    };
    state_->clip = {limited(area.x1), limited(area.y1), limited(area.x2), limited(area.y2)};
    if (state_->clip.x2 < state_->clip.x1) state_->clip.x2 = state_->clip.x1;
    if (state_->clip.y2 < state_->clip.y1) state_->clip.y2 = state_->clip.y1;
    state_->rasteriser.clip_box(state_->clip.x1, state_->clip.y1, state_->clip.x2, state_->clip.y2);
}

void coverage::add_fill(const path& p, const agg::trans_affine& transform) {
    bounded_source source(p.vertices(), transform, state_->clip);
    agg::conv_curve<bounded_source> curves(source);
    curves.approximation_scale(1.0);
    state_->rasteriser.add_path(curves);
}

void coverage::add_stroke(const path& p, const stroke_style& style,
                          const agg::trans_affine& transform) {
    const box_d& clip = state_->clip;
    const double reach = stroke_reach(style);
    bounded_source source(p.vertices(), transform,
                          {clip.x1 - reach, clip.y1 - reach, clip.x2 + reach, clip.y2 + reach});
    agg::conv_curve<bounded_source> curves(source);
    curves.approximation_scale(1.0);
    agg::conv_stroke<agg::conv_curve<bounded_source>> outline(curves);
    outline.width(style.width);
    outline.line_cap(agg_cap(style.cap));
    outline.line_join(agg_join(style.join));
    outline.miter_limit(style.miter_limit);
    outline.approximation_scale(1.0);
    state_->rasteriser.add_path(outline);
}

std::optional<pixel_box> coverage::bounds() {
    auto& r = state_->rasteriser;
    if (!r.rewind_scanlines()) return std::nullopt;
    return pixel_box{r.min_x(), r.min_y(), r.max_x(), r.max_y()};
}

void coverage::reset() {
    state_->rasteriser.reset();
}

void coverage::set_rule(fill_rule rule) {
    state_->rasteriser.filling_rule(rule == fill_rule::even_odd ? agg::fill_even_odd
                                                                : agg::fill_non_zero);
}

void canvas::paint(coverage& area, const brush& with) {
    agg::rendering_buffer buffer(target_.pixels().data(), unsigned(target_.width()),
                                 unsigned(target_.height()), int(target_.stride()));
    agg::pixfmt_rgba32_pre pixels(buffer);
    agg::renderer_base<agg::pixfmt_rgba32_pre> base(pixels);
    agg::scanline_p8 scanline;  // runs of full cover as one span: large fills are cheap
    auto& rasteriser = area.state_->rasteriser;
    if (const auto* colour = std::get_if<agg::rgba8>(&with)) {
        agg::render_scanlines_aa_solid(rasteriser, scanline, base, premultiplied(*colour));
        return;
    }
    const gradient& g = std::get<gradient>(with);
    if (!invertible(g.to_image)) return;  // a ramp squeezed to nothing paints nothing
    gradient_span span(g);
    agg::span_allocator<agg::rgba8> allocator;
    agg::render_scanlines_aa(rasteriser, scanline, base, allocator, span);
}

void canvas::fill(const path& p, fill_rule rule, const brush& with,
                  const agg::trans_affine& transform) {
    coverage area(rule);
    area.clip_to(box());
    area.add_fill(p, transform);
    paint(area, with);
}

void canvas::stroke(const path& p, const stroke_style& style, const brush& with,
                    const agg::trans_affine& transform) {
    coverage area(fill_rule::non_zero);
    area.clip_to(box());
    area.add_stroke(p, style, transform);
    paint(area, with);
}

}  // namespace smith::render
