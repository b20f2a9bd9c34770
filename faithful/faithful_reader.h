// The faithful conversion: an SVG document read the way a browser draws it,
// into a drawing in output pixels (drawing/drawing.h). Transforms, view
// boxes, use, symbol, nested svg, switch, style sheets, gradients and
// strokes are all resolved here; what the player cannot show is counted in
// a report instead of failing the file.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "drawing/drawing.h"
#include "faithful/xml_tree.h"
#include "text/font_library.h"
#include "text/text_layout.h"

namespace smith::faithful {

struct faithful_options {
    /// How far a written curve may stray from the true curve, in output pixels.
    double tolerance = 0.1;
    /// When both are set, the drawing is scaled to fit inside this box,
    /// keeping its proportions.
    double fit_width = 0;
    double fit_height = 0;
    /// A further scale applied to the whole drawing.
    double scale = 1;
    /// The reader's language, which systemLanguage is matched against.
    std::string language = "en";
    /// Where text's fonts are looked up before the installed ones.
    text::font_options fonts;

    friend bool operator==(const faithful_options&, const faithful_options&) = default;
};

/// What the conversion could not carry into the drawing.
struct faithful_report {
    std::size_t colour_glyphs = 0;  ///< glyphs of colour fonts, drawn by their outlines only
    std::size_t text_left_out = 0;  ///< characters beyond a text's limit or without a font
    std::size_t image = 0;
    std::size_t foreign_object = 0;
    std::size_t filter = 0;  ///< elements drawn without their filter
    std::size_t too_deep = 0;
    std::size_t over_limit = 0;  ///< elements left out once the drawing reached its limit
    /// Masked elements drawn with their alphas scaled by their mask's mean.
    std::size_t masks_approximated = 0;
    /// Pattern paints of more tiles than max_pattern_tiles, painted with
    /// their tile's mean colour.
    std::size_t patterns_approximated = 0;
    /// Families text asked for first that are not installed, each once, with
    /// the family that set it: said, but nothing left out.
    std::vector<text::font_substitution> substitutions;

    /// Whether nothing was left out (substitutions are not counted).
    bool empty() const;

    friend bool operator==(const faithful_report&, const faithful_report&) = default;
};

struct faithful_drawing {
    drawing picture;
    faithful_report report;
    /// The drawing's size in output pixels, from its outermost viewport; 0
    /// when the document gives neither a size nor a view box.
    double width = 0;
    double height = 0;
};

/// Most coordinates a drawing may hold; the content beyond it is left out
/// and counted, so a small file of nested use elements stays small.
constexpr std::size_t max_drawing_coordinates = std::size_t{1} << 24;

/// Most elements that use may show beyond the document's own, for the same
/// reason: ten levels of ten uses each would show 10^10 elements.
constexpr std::size_t max_expanded_elements = std::size_t{1} << 19;

/// Converts a whole document. Throws unreadable_document when it is not XML
/// or has no svg root; every other fault is handled as SVG handles it.
faithful_drawing read_faithfully(std::string_view document, const faithful_options& options);

/// How far from the true curves a drawing's writer may put its quadratics,
/// in output pixels: the share of the tolerance that arcs leave.
double written_tolerance(const faithful_options& options);

/// Takes each path of the drawing as soon as it is made, in painting order.
using path_sink = std::function<void(drawn_path&&)>;

/// Reads the file at path and converts it. Throws unreadable_document when
/// the file cannot be read either. With a sink, each path goes to it as soon
/// as it is made and the drawing returned holds none, so a large document's
/// drawing is never held whole.
faithful_drawing read_file_faithfully(const std::string& path, const faithful_options& options,
                                      const path_sink* sink = nullptr);

}  // namespace smith::faithful
