// What the hinting mode and the synthetic italic and bold do to an outline.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>

namespace smith {

/// Hinting mode of the outline loads ("字形调整").
enum class GlyphAdjustment : std::int32_t {
    Auto = 0,   ///< FreeType's default hinting
    Force = 1,  ///< always FreeType's auto-hinter
    Off = 2,    ///< scaled, not hinted
};

/// FreeType load flags of a mode; embedded bitmaps are never loaded, and an
/// unknown value behaves as Auto.
FT_Int32 outlineLoadFlags(GlyphAdjustment mode);

/// The 16.16 shear of a slant, computed in single precision and truncated.
FT_Fixed slantShear(float slant);

/// The 26.6 emboldening strength of a thickness in pixels, computed in single
/// precision and truncated.
FT_Pos emboldenStrength(float thickness);

/// Shears the outline when italic is set, then emboldens it when bold is set.
void applySyntheticStyles(FT_Outline& outline, bool italic, float slant, bool bold,
                          float thickness);

}  // namespace smith
