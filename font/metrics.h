// Font-wide metrics, advances and kerning at the current size. None of them
// change with the hinting mode or the synthetic styles.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "font/font_source.h"
#include "font/kern_table.h"

namespace smith {

/// Font units to pixels at the current size: y_scale / 64 / 65536 in single precision.
float pixelScale(const FontSource& font);

/// Recomputes ascender, descender, width and height: each trunc(value × scale).
void updateScaledMetrics(FontSource& font);

/// The underline's distance below the baseline in pixels (−position × scale).
float underlineBelowBaseline(const FontSource& font);

/// Half the face's underline thickness, in pixels.
float underlineHalfThickness(const FontSource& font);

/// Advances in pixels of a character's default (hinted) load.
struct GlyphAdvances {
    float hori = 0;
    float vert = 0;
};

/// The advances of c; zero when it has no glyph or does not load.
GlyphAdvances glyphAdvances(const FontSource& font, char16_t c);

/// A kerning pair keyed by its left-hand character, in pixels.
struct KerningEntry {
    char16_t leftChar = 0;
    float x = 0;  ///< added to the pen position before the glyph is drawn
    float y = 0;

    bool operator==(const KerningEntry&) const = default;
};

/// How a kerning gatherer finds the pairs it asks FreeType for.
enum class KerningLookup {
    kernTable,  ///< only pairs the face's 'kern' table lists; every pair when it has none to read
    everyPair,  ///< every ordered pair of the character list
};

/// Kerning of an export's characters against its whole character list, which
/// must outlive the gatherer. The list is mapped to glyph indexes once, which
/// gives the same pairs as mapping both characters of every pair again.
class KerningGatherer {
public:
    KerningGatherer(const FontSource& font, std::u16string_view chars,
                    KerningLookup lookup = KerningLookup::kernTable);

    /// The pairs in which right is the right-hand glyph, in list order; pairs
    /// without kerning are left out, and a face without kerning gives none.
    std::vector<KerningEntry> pairsFor(char16_t right) const;

    /// True when only the pairs of the face's 'kern' table are asked for.
    bool readsKernTable() const { return readsKernTable_; }

private:
    void indexTablePairs(const std::vector<KernPairKey>& keys);
    void appendKerning(std::size_t position, FT_UInt rightIndex,
                       std::vector<KerningEntry>& pairs) const;

    const FontSource& font_;
    std::u16string_view chars_;
    std::vector<FT_UInt> indexes_;
    bool readsKernTable_ = false;
    /// Right-hand glyph → ascending list positions of the characters the
    /// table pairs on its left.
    std::unordered_map<FT_UInt, std::vector<std::uint32_t>> leftPositions_;
};

}  // namespace smith
