// The glyphs of one export held compactly between loading and writing: the
// outlines in one OutlineStore and every kerning pair in one list, so that a
// large character set costs a few allocations rather than several per glyph.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "font_data/font_exporter.h"
#include "font_data/outline_store.h"

namespace smith {

/// The converted glyphs in list order and the characters without one.
struct GlyphSet {
    /// One converted character; its pairs are a range of the set's list.
    struct Glyph {
        char16_t charCode = 0;
        float advanceHori = 0;
        float advanceVert = 0;
        OutlineStore::Ref outline;
        std::size_t kerningBegin = 0;
        std::size_t kerningEnd = 0;
    };

    std::vector<Glyph> glyphs;
    OutlineStore outlines;
    std::vector<KerningEntry> kernings;  ///< each glyph's pairs, it on the right
    std::u16string unconverted;

    std::span<const KerningEntry> kerningsOf(const Glyph& g) const {
        return std::span(kernings).subspan(g.kerningBegin, g.kerningEnd - g.kerningBegin);
    }
};

/// The glyphs collectGlyphs finds, in the compact form.
GlyphSet collectGlyphSet(std::u16string_view chars, const FontSource& font,
                         const FontExportOptions& options);

}  // namespace smith
