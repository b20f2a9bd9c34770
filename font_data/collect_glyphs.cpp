#include <vector>

#include "font_data/font_exporter.h"

namespace smith {

namespace {

// Distinct code units in order of first appearance, without CR and LF.
std::u16string characterList(std::u16string_view chars) {
    std::vector<bool> seen(0x10000, false);
    std::u16string list;
    for (char16_t c : chars) {
        if (c == u'\r' || c == u'\n' || seen[c]) continue;
        seen[c] = true;
        list.push_back(c);
    }
    return list;
}

}  // namespace

CollectedGlyphs FontExporter::collectGlyphs(std::u16string_view chars, const FontSource& font,
                                            const FontExportOptions& options) const {
    const std::u16string list = characterList(chars);
    const agg::trans_affine mtx(1, 0, 0, 1, 0,
                                options.baselineOrigin ? 0.0 : static_cast<double>(font.ascender));
    // Pairs are gathered against the whole list, unconvertible characters
    // included, whether or not they are written.
    const KerningGatherer kerning(font, list);

    CollectedGlyphs result;
    for (char16_t c : list) {
        ExportedGlyph glyph;
        glyph.charCode = c;
        if (!font.loadGlyphOutline(c, mtx, options.glyphAdjustment, glyph.outline)) {
            result.unconverted.push_back(c);
            continue;
        }
        const GlyphAdvances advances = glyphAdvances(font, c);
        glyph.advanceHori = advances.hori;
        glyph.advanceVert = advances.vert;
        glyph.kernings = kerning.pairsFor(c);
        result.glyphs.push_back(std::move(glyph));
    }
    return result;
}

}  // namespace smith
