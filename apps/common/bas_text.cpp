#include "apps/common/bas_text.h"

#include <optional>

#include "font/glyph_outline.h"

namespace smith {
namespace {

// A glyph's vertices (1/64 pixel) as outline subpaths; contours close by
// themselves in a fill.
void append_glyph(const GlyphOutline& glyph, drawn_outline& out) {
    const auto& v = glyph.vertices;
    const auto px = [](std::int32_t value) { return value / 64.0; };
    for (std::size_t i = 0; i < v.size();) {
        switch (v[i].kind) {
            case VertexKind::MoveTo:
                out.move_to(px(v[i].x), px(v[i].y));
                i += 1;
                break;
            case VertexKind::LineTo:
                out.line_to(px(v[i].x), px(v[i].y));
                i += 1;
                break;
            case VertexKind::Curve3:  // control, end
                if (i + 1 >= v.size()) return;
                out.quad_to(px(v[i].x), px(v[i].y), px(v[i + 1].x), px(v[i + 1].y));
                i += 2;
                break;
            case VertexKind::Curve4:  // two controls, end
                if (i + 2 >= v.size()) return;
                out.cubic_to(px(v[i].x), px(v[i].y), px(v[i + 1].x), px(v[i + 1].y), px(v[i + 2].x),
                             px(v[i + 2].y));
                i += 3;
                break;
        }
    }
}

}  // namespace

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
            append_glyph(glyph, glyph_path.outline);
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
