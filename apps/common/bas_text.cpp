#include "apps/common/bas_text.h"

#include <optional>

#include "font/glyph_outline.h"

namespace smith {

drawing text_drawing(const FontSource& font, std::u16string_view text,
                     const text_setting& setting) {
    std::optional<KerningGatherer> kerning;
    if (setting.kerning) kerning.emplace(font, text, setting.kerning_source, false);
    drawn_path glyph_path;
    glyph_path.fill.kind = drawn_paint::solid;
    glyph_path.fill.colour = setting.colour;
    drawing out;
    double pen_x = 0, pen_y = font.ascender;
    double base_x = pen_x, base_y = pen_y;
    GlyphOutline glyph;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (kerning && i > 0) {
            const KerningEntry shift = kerning->pairOf(text[i - 1], c);
            pen_x = base_x + shift.x;
            pen_y = base_y + shift.y;
        }
        glyph.vertices.clear();
        if (font.loadGlyphOutline(c, agg::trans_affine_translation(pen_x, pen_y), setting.hinting,
                                  glyph)) {
            pen_x += glyphAdvances(font, c).hori;
            walkGlyphOutline(glyph, glyph_path.outline);  // contours close by themselves in a fill
            if (!setting.one_path && !glyph_path.outline.empty()) {
                out.paths.push_back(glyph_path);
                glyph_path.outline = {};
            }
        }
        base_x = pen_x;
        base_y = pen_y;
    }
    if (!glyph_path.outline.empty()) out.paths.push_back(std::move(glyph_path));
    return out;
}

}  // namespace smith
