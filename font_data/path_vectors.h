// A glyph's outline as Biliscript drawPath vectors: the commands and pixel
// coordinates that fontData and the compressed font record both hold, and
// their text in the export.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "font/glyph_outline.h"

namespace smith {

/// Appends drawPath commands (1 move, 2 line, 3 quadratic) and their
/// coordinates in pixels; each cubic becomes four quadratics.
void buildPathVectors(const GlyphOutline& outline, std::vector<std::int32_t>& commands,
                      std::vector<double>& coordinates);

/// Appends "$.toIntVector([...])" of the commands to out.
void appendIntVectorText(std::string& out, std::span<const std::int32_t> commands);

/// Appends "$.toNumberVector([...])" of the coordinates to out, six
/// significant digits each.
void appendNumberVectorText(std::string& out, std::span<const double> coordinates);

/// The two Biliscript texts of a glyph's path vectors.
struct PathTexts {
    std::u16string commands;     ///< "$.toIntVector([...])"
    std::u16string coordinates;  ///< "$.toNumberVector([...])"
};

/// The path vectors of outline written as Biliscript expressions, numbers with
/// six significant digits.
PathTexts formatPathVectors(const GlyphOutline& outline);

}  // namespace smith
