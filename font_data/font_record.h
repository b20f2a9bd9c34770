// The binary FontRecord behind compressedFontData: a little-endian header of
// font metrics, then one block per glyph with its advances, drawPath commands
// and coordinates (1/32 pixel), kerning pairs and character code.
#pragma once

#include <optional>
#include <vector>

#include "font_data/font_exporter.h"

namespace smith {

/// The record of the collected glyphs; empty when a value does not fit its
/// field (a coordinate beyond the 16-bit 1/32-pixel range, a kerning beyond
/// ±127 pixels, an advance or count beyond 65535), so nothing ever wraps.
std::optional<std::vector<unsigned char>> buildFontRecord(const std::vector<ExportedGlyph>& glyphs,
                                                          const FontSource& font,
                                                          const FontExportOptions& options);

}  // namespace smith
