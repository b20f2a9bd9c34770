// The hinting mode of outline loads. What it and the synthetic italic and bold
// do to a FreeType outline is in font/freetype_access.h.
#pragma once

#include <cstdint>

namespace smith {

/// Hinting mode of the outline loads ("字形调整").
enum class GlyphAdjustment : std::int32_t {
    Auto = 0,   ///< FreeType's default hinting
    Force = 1,  ///< always FreeType's auto-hinter
    Off = 2,    ///< scaled, not hinted
};

}  // namespace smith
