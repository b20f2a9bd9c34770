// SVG text set as outlines: a text element with its tspan, a and textPath
// children, their characters and positions, laid out with the installed
// fonts (text/font_library.h), shaped, ordered for bidirectional text, and
// turned into glyph outlines in the text's user space.
#pragma once

#include <agg_path_storage.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "text/font_library.h"

namespace smith::text {

enum class text_anchor { start, middle, end };

/// Bits of text-decoration.
enum decoration : unsigned { underline = 1, overline = 2, line_through = 4 };

/// Where the text's baseline lies among the font's lines.
enum class baseline {
    alphabetic,
    middle,
    central,
    hanging,
    text_top,
    text_bottom,
    mathematical,
    ideographic
};

/// How vertical text stands its glyphs: upright those of East Asian
/// scripts and turned the others (mixed), or all of them one way.
enum class orientation { mixed, upright, sideways };

/// unicode-bidi: how an element's direction enters the bidirectional order
/// of the text around it.
enum class bidi_mode { normal, embed, isolate, bidi_override, isolate_override, plaintext };

/// An element's text properties, resolved to user units.
struct text_style {
    font_request font;
    double font_size = 16;  ///< user units
    text_anchor anchor = text_anchor::start;
    double letter_spacing = 0;    ///< user units
    double word_spacing = 0;      ///< user units
    bool preserve_space = false;  ///< xml:space="preserve"
    unsigned decorations = 0;     ///< this element's own text-decoration bits
    double baseline_shift = 0;    ///< user units, up
    baseline dominant = baseline::alphabetic;
    /// alignment-baseline: the baseline of the element's font set on the
    /// line, for its text and its children's; none: the dominant one.
    std::optional<baseline> alignment;
    bidi_mode bidi = bidi_mode::normal;
    bool right_to_left = false;  ///< direction: rtl
    bool vertical = false;       ///< writing-mode: tb, vertical-rl, vertical-lr
    /// text-orientation, or glyph-orientation-vertical (auto, 0, 90).
    orientation glyph_orientation = orientation::mixed;
    bool kerning = true;  ///< font-kerning: none turns it off
    /// OpenType features turned on or off, as HarfBuzz reads them ("smcp",
    /// "liga=0"): font-feature-settings and font-variant.
    std::vector<std::string> features;
    /// textLength in user units (on any element: its own characters and its
    /// children's span it), and whether lengthAdjust stretches glyphs
    /// too (spacingAndGlyphs) or only the space between them.
    std::optional<double> text_length;
    bool adjust_glyphs = false;
};

/// A text, tspan, a or textPath element.
struct text_node {
    text_style style;
    /// The caller's: every piece made of this element's own characters
    /// carries it, and a decoration it declares.
    std::size_t tag = 0;
    /// Per addressable character, in user units (rotate in degrees).
    std::vector<double> x, y, dx, dy, rotate;
    /// The element's character data in UTF-8; children[i] stands before
    /// characters[breaks[i]].
    std::string characters;
    std::vector<std::size_t> breaks;
    std::vector<text_node> children;
    /// textPath: the path the text follows, in the text's user space, and
    /// where along it the text starts (a share of its length when
    /// start_is_share). Empty for other elements.
    agg::path_storage path;
    double start_offset = 0;
    bool start_is_share = false;
    bool on_path = false;
    bool path_reversed = false;  ///< side="right"
    /// method="stretch": each glyph's outline bent along the path, point by
    /// point, instead of set upright on it.
    bool bend_glyphs = false;
};

/// Outlines of glyphs (or of a decoration) painted as one path.
struct text_piece {
    std::size_t tag = 0;
    agg::path_storage outline;  ///< user units, closed contours
};

/// A family the text asked for first that is not installed, and the one
/// that set it.
struct font_substitution {
    std::string requested;
    std::string used;

    friend bool operator==(const font_substitution&, const font_substitution&) = default;
};

struct text_result {
    std::vector<text_piece> pieces;  ///< in painting order
    std::vector<font_substitution> substitutions;
    std::size_t colour_glyphs = 0;  ///< glyphs of colour fonts, drawn by their outlines only
    /// Characters beyond max_text_characters, or that no font could set.
    std::size_t left_out = 0;
};

/// Most addressable characters one text element sets; the rest are left out
/// and counted, so a megabyte of text stays a bounded drawing.
constexpr std::size_t max_text_characters = std::size_t{1} << 16;

/// Largest font size set, in user units: beyond it glyphs would reach past
/// every coordinate the writers keep.
constexpr double max_font_size = 1e6;

/// Lays out the text element root and returns its outlines.
text_result lay_out(const text_node& root, font_library& fonts);

}  // namespace smith::text
