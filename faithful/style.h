// Computed styles: the presentation properties of one element after the
// cascade (presentation attributes, style sheets by specificity and order,
// the style attribute, !important) and inheritance from its parent.
#pragma once

#include <agg_color_rgba.h>
#include <agg_trans_affine.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/player_model.h"
#include "faithful/css.h"
#include "faithful/values.h"
#include "faithful/xml_tree.h"
#include "text/text_layout.h"

namespace smith::faithful {

/// What paint-order orders.
enum class paint_layer : std::uint8_t { fill, stroke, markers };

struct computed_style {
    // Inherited.
    paint_value fill = [] {
        paint_value p;
        p.kind = paint_value::colour;
        return p;
    }();
    paint_value stroke;  ///< none
    double fill_opacity = 1;
    double stroke_opacity = 1;
    bool even_odd = false;
    length stroke_width{1, length_unit::px};
    smith::line_cap line_cap = smith::line_cap::butt;
    smith::line_join line_join = smith::line_join::miter;
    double miter_limit = 4;
    std::vector<length> dash_array;  ///< empty: solid
    length dash_offset;
    agg::rgba8 color{0, 0, 0, 255};
    bool visible = true;
    bool clip_even_odd = false;  ///< clip-rule
    std::array<paint_layer, 3> paint_order{paint_layer::fill, paint_layer::stroke,
                                           paint_layer::markers};
    /// The ids marker-start, marker-mid and marker-end name; empty: none.
    std::string marker_start, marker_mid, marker_end;
    // Inherited text properties; lengths that count from the font size are
    // resolved where they are used.
    text::font_request font;
    double font_size = default_font_size;  ///< user units
    text::text_anchor text_anchor = text::text_anchor::start;
    length letter_spacing;  ///< normal: 0
    length word_spacing;
    bool preserve_space = false;  ///< xml:space, or a white-space that keeps spaces
    text::baseline dominant_baseline = text::baseline::alphabetic;
    bool right_to_left = false;
    bool vertical = false;
    text::orientation glyph_orientation = text::orientation::mixed;
    bool kerning = true;
    std::vector<std::string> font_variant;   ///< its features, as the text stage reads them
    std::vector<std::string> font_features;  ///< font-feature-settings

    // Not inherited.
    double opacity = 1;
    bool display_none = false;
    paint_value stop_color = fill;
    double stop_opacity = 1;
    std::string clip_path;          ///< the id clip-path names; empty: none
    std::string mask;               ///< the id mask names; empty: none
    bool overflow_visible = false;  ///< overflow visible or auto: a viewport does not clip
    /// clip: rect(top, right, bottom, left), offsets from a viewport's top
    /// left corner; an edge left empty (auto, as all are by default) is the
    /// viewport's own.
    std::array<std::optional<length>, 4> clip_rect;
    bool filter = false;
    unsigned text_decoration = 0;                      ///< text::decoration bits
    length baseline_shift;                             ///< a percentage is of the font size
    std::optional<text::baseline> alignment_baseline;  ///< none: auto
    text::bidi_mode unicode_bidi = text::bidi_mode::normal;
    /// The transform attribute, or the transform property that overrides it,
    /// about the origin (0, 0); see transform_about_origin.
    agg::trans_affine transform;
    /// transform-origin: the point the transform keeps in place.
    length origin_x, origin_y;

    /// The transform about transform-origin, its percentages of a viewport
    /// of the given size.
    agg::trans_affine transform_about_origin(double view_width, double view_height) const {
        return about_origin(transform, view_width, view_height);
    }
    /// The rectangle a viewport at (x, y) of size w × h clips its content
    /// to when overflow hides it: the viewport cut by the clip property.
    std::array<double, 4> viewport_clip(double x, double y, double w, double h) const;
    /// Any transform (a gradient's or a pattern's own) about transform-origin.
    agg::trans_affine about_origin(const agg::trans_affine& t, double view_width,
                                   double view_height) const;
};

/// The style rules of a document and the cascade over its elements.
class style_cascade {
public:
    /// Reads every style sheet (style elements of type text/css or none) of
    /// the document, in document order.
    explicit style_cascade(const xml_element& root);

    /// The computed style of element, inheriting from parent (the style of
    /// the element's parent, or of the use element that shows it).
    computed_style compute(const xml_element& element, const computed_style& parent) const;

    std::size_t rule_count() const { return rules_.size(); }

private:
    std::vector<css_rule> rules_;
};

}  // namespace smith::faithful
