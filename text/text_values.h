// The values of the font and text properties, read from CSS text. Lengths
// stay the caller's to resolve: the font shorthand hands its size back as
// text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/text_layout.h"

namespace smith::text {

/// A font-family list: quoted names as written, unquoted ones with their
/// words joined by one space, generic families in lower case. Nothing for
/// an empty list or an empty entry.
std::optional<std::vector<std::string>> parse_font_family(std::string_view value);

/// A font-weight: normal, bold, 1 to 1000, or bolder and lighter than
/// parent_weight.
std::optional<int> parse_font_weight(std::string_view value, int parent_weight);

/// A font-style: normal, italic, oblique (with an angle or none).
std::optional<font_slant> parse_font_style(std::string_view value);

/// A font-stretch as a percentage of the normal width: a keyword or a
/// percentage.
std::optional<double> parse_font_stretch(std::string_view value);

/// A font-size keyword as a size: the absolute ones from medium at 16,
/// larger and smaller against parent_size.
std::optional<double> font_size_keyword(std::string_view value, double parent_size);

/// The font shorthand's parts: style, weight and stretch (their initial
/// values when left out), the size's text and the family list.
struct font_shorthand {
    font_slant slant = font_slant::normal;
    int weight = 400;
    double stretch = 100;
    std::string_view size;
    std::vector<std::string> families;
};

/// The font shorthand; nothing when it lacks a size or a family.
std::optional<font_shorthand> parse_font(std::string_view value, int parent_weight);

std::optional<text_anchor> parse_text_anchor(std::string_view value);

/// text-decoration's lines as bits: none, or the words underline, overline
/// and line-through among others (colours and styles are not drawn).
std::optional<unsigned> parse_text_decoration(std::string_view value);

/// dominant-baseline (and alignment-baseline): auto is alphabetic.
std::optional<baseline> parse_baseline(std::string_view value);

std::optional<bidi_mode> parse_unicode_bidi(std::string_view value);

/// text-orientation: mixed, upright, sideways (sideways-right too).
std::optional<orientation> parse_text_orientation(std::string_view value);

/// glyph-orientation-vertical: auto (mixed), 0 (upright) or 90 (sideways),
/// the angles with or without deg.
std::optional<orientation> parse_glyph_orientation_vertical(std::string_view value);

/// font-feature-settings: normal, or quoted four-letter tags each with an
/// optional value (on, off or a number), as HarfBuzz's feature strings.
std::optional<std::vector<std::string>> parse_font_feature_settings(std::string_view value);

/// font-variation-settings: normal, or quoted four-letter axis tags each
/// with a number, as HarfBuzz's variation strings ("wght=650").
std::optional<std::vector<std::string>> parse_font_variation_settings(std::string_view value);

/// font-variant's features: normal, small-caps, all-small-caps and the
/// ligature and numeric keywords.
std::optional<std::vector<std::string>> parse_font_variant(std::string_view value);

/// writing-mode: whether it is vertical.
std::optional<bool> parse_writing_mode(std::string_view value);

/// white-space: whether it keeps spaces as xml:space="preserve" does.
std::optional<bool> parse_white_space(std::string_view value);

}  // namespace smith::text
