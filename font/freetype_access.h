// The FreeType side of font/'s classes. Only font/ itself, and the tests,
// fuzz targets and benchmarks that look at a face directly, include it: every
// other stage sees fonts through FreeType-free headers, and smith_font links
// FreeType privately.
#pragma once

#include <agg_trans_affine.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include "font/font_source.h"
#include "font/glyph_outline.h"
#include "font/glyph_styling.h"
#include "font/installed_font.h"

namespace smith {

/// The open face of font, null when none is loaded; font keeps owning it.
FT_Face freetypeFace(const FontSource& font);

/// Reads the whole file (the whole collection for a face inside one) and opens
/// the face at its index on a stream that owns the bytes, so the bytes live
/// exactly as long as the face. Null on failure, with everything released.
FT_Face openInstalledFace(const InstalledFace& where);

/// Appends the contours of a FreeType outline (26.6, y up) to out, flipped to
/// y down and mapped through mtx. False when a contour is malformed or a point
/// lands outside the 32-bit stored range; the vertices made before the fault
/// stay in out.
bool decomposeOutline(const FT_Outline& outline, const agg::trans_affine& mtx, GlyphOutline& out);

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

/// FreeType's grid fitting of a kerning value (FT_KERNING_DEFAULT) for a value
/// in font units: scaled, damped below 25 pixels per em so that rounding
/// does not make it too large, and rounded to whole pixels; in 26.6.
FT_Pos fitKerning(FT_Pos units, FT_Fixed scale, FT_UShort ppem);

}  // namespace smith
