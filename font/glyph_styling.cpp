#include "font/glyph_styling.h"

#include "font/freetype_access.h"

namespace smith {

FT_Int32 outlineLoadFlags(GlyphAdjustment mode) {
    switch (mode) {
        case GlyphAdjustment::Force:
            return FT_LOAD_FORCE_AUTOHINT | FT_LOAD_NO_BITMAP;
        case GlyphAdjustment::Off:
            return FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;
        default:
            return FT_LOAD_NO_BITMAP;
    }
}

FT_Fixed slantShear(float slant) {
    return static_cast<FT_Fixed>(slant * 65536.0f);
}

FT_Pos emboldenStrength(float thickness) {
    return static_cast<FT_Pos>(thickness * 64.0f);
}

void applySyntheticStyles(FT_Outline& outline, bool italic, float slant, bool bold,
                          float thickness) {
    if (italic) {
        // x' = x + slant * y with y up: the baseline stays, the top leans.
        FT_Matrix shear{0x10000, slantShear(slant), 0, 0x10000};
        FT_Outline_Transform(&outline, &shear);
    }
    if (bold) FT_Outline_Embolden(&outline, emboldenStrength(thickness));
}

}  // namespace smith
