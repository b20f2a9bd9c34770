// A line of text as BAS paths: the glyphs set in the chosen font, advance by
// advance with the kerning smith font writes, so the text shows in that font
// whatever fonts the viewer has.
#pragma once

#include <string_view>

#include "drawing/drawing.h"
#include "font/font_source.h"
#include "font/glyph_styling.h"
#include "font/metrics.h"

namespace smith {

struct text_setting {
    GlyphAdjustment hinting = GlyphAdjustment::Auto;
    bool kerning = false;
    KerningSource kerning_source = KerningSource::automatic;
    bool one_path = false;  ///< the whole line one path, else one per glyph
    agg::rgba8 colour{255, 255, 255, 255};
};

/// The text set in font at its size and styles as a drawing in pixels, the
/// pen starting at the top of the ascender: each glyph a path (or the whole
/// line one), filled non-zero. A character without a glyph draws nothing and
/// does not move the pen; a kerning shift made before it stays.
drawing text_drawing(const FontSource& font, std::u16string_view text, const text_setting& setting);

}  // namespace smith
