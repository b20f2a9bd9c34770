// The glyph pairs listed in a face's 'kern' table, read once so that kerning
// is asked of FreeType only for pairs that can have a value.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "font/font_source.h"

namespace smith {

/// A pair of glyph indexes as a 'kern' table keys it: left << 16 | right.
using KernPairKey = std::uint32_t;

/// Every pair of the face's format-0 'kern' subtables, walked the way FreeType
/// walks them (so no pair that FreeType can find is missed; pairs of subtables
/// it ignores may be included). nullopt when FreeType's kerning for this face
/// may come from elsewhere: not an sfnt face, or no 'kern' table.
std::optional<std::vector<KernPairKey>> readKernTablePairs(const FontSource& font);

}  // namespace smith
