#include <span>
#include <vector>

#include "font_data/font_exporter.h"
#include "font_data/glyph_set.h"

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

GlyphSet collectGlyphSet(std::u16string_view chars, const FontSource& font,
                         const FontExportOptions& options) {
    const std::u16string list = characterList(chars);
    const agg::trans_affine mtx(1, 0, 0, 1, 0,
                                options.baselineOrigin ? 0.0 : static_cast<double>(font.ascender));
    // Pairs are gathered against the whole list, unconvertible characters
    // included, whether or not they are written; vertical GPOS values only
    // when they are.
    const KerningGatherer kerning(font, list, options.kerningSource, options.verticalInfo);

    GlyphSet set;
    set.glyphs.reserve(list.size());
    GlyphOutline outline;  // one list reused for every load
    for (char16_t c : list) {
        outline.vertices.clear();
        if (!font.loadGlyphOutline(c, mtx, options.glyphAdjustment, outline)) {
            set.unconverted.push_back(c);
            continue;
        }
        const GlyphAdvances advances = glyphAdvances(font, c);
        const std::vector<KerningEntry> pairs = kerning.pairsFor(c);
        set.glyphs.push_back(
            GlyphSet::Glyph{c, advances.hori, advances.vert, set.outlines.add(outline.vertices),
                            set.kernings.size(), set.kernings.size() + pairs.size()});
        set.kernings.insert(set.kernings.end(), pairs.begin(), pairs.end());
    }
    return set;
}

CollectedGlyphs FontExporter::collectGlyphs(std::u16string_view chars, const FontSource& font,
                                            const FontExportOptions& options) const {
    const GlyphSet set = collectGlyphSet(chars, font, options);
    CollectedGlyphs result;
    result.glyphs.reserve(set.glyphs.size());
    for (const GlyphSet::Glyph& g : set.glyphs) {
        ExportedGlyph glyph{g.charCode, {}, g.advanceHori, g.advanceVert, {}};
        set.outlines.read(g.outline, glyph.outline.vertices);
        const std::span<const KerningEntry> pairs = set.kerningsOf(g);
        glyph.kernings.assign(pairs.begin(), pairs.end());
        result.glyphs.push_back(std::move(glyph));
    }
    result.unconverted = set.unconverted;
    return result;
}

}  // namespace smith
