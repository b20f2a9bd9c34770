// Readers of Glyphsmith's two outputs: the fontData object (either layout,
// either key set, with or without vertical information) and the
// compressedFontData statement, both into the same glyph list.
#pragma once

#include <string>
#include <vector>

#include "render/script_scanner.h"

namespace smith::render {

struct font_kerning {
    char16_t left = 0;  ///< the character before the glyph
    double x = 0;       ///< pixels added to the pen before the glyph is drawn
    double y = 0;
};

struct font_glyph {
    char16_t code = 0;
    double advance = 0;  ///< pixels
    /// The outline as drawPath commands and data, in pixels, y downwards.
    std::vector<int> commands;
    std::vector<double> coordinates;
    std::vector<font_kerning> kernings;
};

struct font_data {
    double ascender = 0;
    double descender = 0;
    double height = 0;
    std::vector<font_glyph> glyphs;  ///< in the file's order, each character once
};

/// Reads "var fontData = { ... };" from the start of in to its end.
font_data read_font_data(script_scanner& in);

/// Reads "var compressedFontData = '...';" from the start of in to its end.
font_data read_compressed_font_data(script_scanner& in);

}  // namespace smith::render
