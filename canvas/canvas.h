// Painting outlines onto an RGBA image with AGG's anti-aliased scanline
// rasteriser: fills with the non-zero or even-odd rule, strokes with caps and
// joins, solid colours and gradients. Coverage is linear (no gamma); curves
// are flattened at approximation scale 1, that is to a quarter of a pixel of
// the image. Knows nothing of where the outlines come from.
#pragma once

#include <agg_color_rgba.h>
#include <agg_trans_affine.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "core/player_model.h"

namespace smith::render {

/// Width and height are limited so that an image stays a few hundred MiB at
/// most: at most max_image_side on a side and max_image_pixels in all.
inline constexpr int max_image_side = 16384;
inline constexpr std::size_t max_image_pixels = std::size_t(1) << 26;

/// Four bytes a pixel in the order red, green, blue, alpha, the colours
/// premultiplied by alpha; rows top-down without padding.
class image {
public:
    image() = default;
    /// A transparent image; throws std::length_error beyond the limits above.
    image(int width, int height);

    /// Makes the image width by height and transparent, keeping its memory
    /// when that is large enough (a picture redrawn again and again then
    /// costs no fresh pages); throws as the constructor does.
    void reset(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    std::uint8_t* row(int y) { return pixels_.data() + std::size_t(y) * stride(); }
    const std::uint8_t* row(int y) const { return pixels_.data() + std::size_t(y) * stride(); }
    std::size_t stride() const { return std::size_t(width_) * 4; }
    std::span<std::uint8_t> pixels() { return pixels_; }
    std::span<const std::uint8_t> pixels() const { return pixels_; }

    /// Sets every pixel to colour (straight alpha).
    void clear(const agg::rgba8& colour);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

/// One vertex of a path: a command of AGG's (agg::path_cmd_move_to, _line_to,
/// _curve3 for each of the two points of a quadratic segment, _curve4 for each
/// of the three of a cubic one, _end_poly with agg::path_flags_close).
struct path_vertex {
    double x = 0;
    double y = 0;
    unsigned command = 0;
};

/// An outline of subpaths, each a move followed by straight and curved
/// segments, in the caller's units.
class path {
public:
    void move_to(double x, double y) { add(x, y, 1); }
    void line_to(double x, double y) { add(x, y, 2); }
    void quad_to(double cx, double cy, double x, double y);
    void cubic_to(double c1x, double c1y, double c2x, double c2y, double x, double y);
    /// Closes the current subpath; a stroke then joins its ends.
    void close();
    void clear() { vertices_.clear(); }
    bool empty() const { return vertices_.empty(); }
    std::span<const path_vertex> vertices() const { return vertices_; }

private:
    void add(double x, double y, unsigned command) { vertices_.push_back({x, y, command}); }
    std::vector<path_vertex> vertices_;
};

enum class fill_rule { non_zero, even_odd };

/// A stroke, measured in image pixels: the path is transformed first and
/// stroked afterwards.
struct stroke_style {
    double width = 1;
    line_cap cap = line_cap::butt;
    line_join join = line_join::miter;
    /// How far a miter may reach from its corner, in half widths; a longer one
    /// is cut off there.
    double miter_limit = 4;
};

struct gradient_stop {
    double position = 0;  ///< 0 to 1, not decreasing from stop to stop
    agg::rgba8 colour;    ///< straight alpha
};

enum class gradient_shape { linear, radial };

/// A colour ramp laid out in its own space and mapped into the image by
/// to_image. Linear: the ramp runs along x from 0 to 1 and is constant along
/// y. Radial: the ramp runs from the focal point (focal, 0) to the unit circle
/// around the origin. Beyond the ramp the spread repeats or pads it. Colours
/// are interpolated in straight RGBA, in 256 steps.
struct gradient {
    gradient_shape shape = gradient_shape::linear;
    std::vector<gradient_stop> stops;
    agg::trans_affine to_image;
    double focal = 0;  ///< radial only, -1 to 1
    gradient_spread spread = gradient_spread::pad;
};

using brush = std::variant<agg::rgba8, gradient>;

/// A rectangle of whole pixels, both corners included.
struct pixel_box {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

/// The anti-aliased coverage of outlines added one after another, filled
/// together with one rule. Every subpath is closed for filling. Coordinates
/// are clamped to +-2^24 pixels and a curve wholly outside the clip box is
/// replaced by its chord, so no input can make the rasteriser overflow or
/// flatten a curve into millions of points off the image.
class coverage {
public:
    explicit coverage(fill_rule rule = fill_rule::non_zero);
    ~coverage();
    coverage(const coverage&) = delete;
    coverage& operator=(const coverage&) = delete;

    /// Keeps what lies outside box from being rasterised; the default box is
    /// the rasteriser's whole range.
    void clip_to(const pixel_box& box);
    /// Keeps what lies outside the rectangle (x1, y1) to (x2, y2), in image
    /// pixels and fractions of them, from being rasterised: a shape cut at a
    /// fractional edge keeps the exact share of its edge pixels.
    void clip_to_area(const agg::rect_d& area);
    /// Adds the area of p, mapped by transform into image pixels.
    void add_fill(const path& p, const agg::trans_affine& transform = {});
    /// Adds the outline of p's stroke (the path mapped first); a stroke's
    /// outline overlaps itself, so it needs the non-zero rule.
    void add_stroke(const path& p, const stroke_style& style,
                    const agg::trans_affine& transform = {});
    /// The pixels touched so far, or nothing when nothing was added. Ends the
    /// adding: an outline added afterwards starts a new coverage.
    std::optional<pixel_box> bounds();
    /// Forgets everything added; keeps the rule and the clip box.
    void reset();
    void set_rule(fill_rule rule);

private:
    friend class canvas;
    struct state;
    std::unique_ptr<state> state_;
};

/// Paints onto an image, source over: each call blends its coverage in.
class canvas {
public:
    explicit canvas(image& target) : target_(target) {}

    void paint(coverage& area, const brush& with);
    void fill(const path& p, fill_rule rule, const brush& with,
              const agg::trans_affine& transform = {});
    void stroke(const path& p, const stroke_style& style, const brush& with,
                const agg::trans_affine& transform = {});

    /// The image's own box, for coverage::clip_to.
    pixel_box box() const { return {0, 0, target_.width() - 1, target_.height() - 1}; }

private:
    image& target_;
};

}  // namespace smith::render
