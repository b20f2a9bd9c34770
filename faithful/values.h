// Attribute and property values as SVG and CSS define them: numbers, lengths
// with units, colours, paints, transform lists, view boxes and
// preserveAspectRatio. A value that does not follow its grammar is invalid
// (nothing), never an error of the document.
#pragma once

#include <agg_color_rgba.h>
#include <agg_trans_affine.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace smith::faithful {

/// Numbers separated by white space and/or commas, up to the first text that
/// is not one.
std::vector<double> take_number_list(std::string_view s);

enum class length_unit { px, percent, em, ex, pt, pc, mm, cm, in };

struct length {
    double value = 0;
    length_unit unit = length_unit::px;
};

/// A whole text as one length (a number, optionally with a unit or '%').
std::optional<length> parse_length(std::string_view s);

/// The initial font size in user units; an ex is half an em.
constexpr double default_font_size = 16;

/// The length in user units (96 per inch); a percentage of reference, an em
/// the font size.
double user_units(const length& l, double reference, double font_size = default_font_size);

/// A CSS colour: keyword (any case), #rgb, #rgba, #rrggbb, #rrggbbaa,
/// rgb()/rgba() and hsl()/hsla() in the comma and the space forms.
/// currentColor is the caller's: it is no colour here.
std::optional<agg::rgba8> parse_colour(std::string_view s);

struct paint_value {
    /// context_fill and context_stroke: the paint of the element that shows
    /// a marker or use.
    enum kind_t { none, colour, current_colour, reference, context_fill, context_stroke };
    kind_t kind = none;
    agg::rgba8 rgba{0, 0, 0, 255};
    std::string id;  ///< reference: the element's id
    /// reference: what to paint when the reference cannot be used.
    kind_t fallback = none;
    bool has_fallback = false;
    agg::rgba8 fallback_rgba{0, 0, 0, 255};
};

/// none, currentColor, context-fill, context-stroke, a colour, or url(#id)
/// with an optional fallback.
std::optional<paint_value> parse_paint(std::string_view s);

/// t applied about the point (x, y) instead of the origin.
agg::trans_affine about_point(const agg::trans_affine& t, double x, double y);

/// The matrix of a transform list; nothing when the list is malformed. With
/// css, the transform property's syntax: units on the arguments (px; deg,
/// rad, grad, turn), translateX/Y, scaleX/Y and skew, "none", and no commas
/// between functions.
std::optional<agg::trans_affine> parse_transform_list(std::string_view s, bool css = false);

struct view_box {
    double x = 0, y = 0, width = 0, height = 0;
};

/// Four numbers; nothing for fewer or for extra text.
std::optional<view_box> parse_view_box(std::string_view s);

struct aspect_ratio {
    bool none = false;  ///< stretch to fill, no alignment
    int align_x = 1;    ///< 0 min, 1 mid, 2 max
    int align_y = 1;
    bool slice = false;  ///< cover the viewport instead of fitting inside it
};

/// preserveAspectRatio; the default xMidYMid meet for anything unreadable.
aspect_ratio parse_aspect_ratio(std::string_view s);

/// The matrix that maps a view box into the viewport (x, y, width, height).
agg::trans_affine view_box_matrix(const view_box& box, const aspect_ratio& ratio, double x,
                                  double y, double width, double height);

}  // namespace smith::faithful
