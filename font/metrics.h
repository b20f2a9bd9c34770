// Font-wide metrics, advances and kerning at the current size. None of them
// change with the hinting mode or the synthetic styles.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "font/font_source.h"
#include "font/gpos_kerning.h"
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

/// The kerning of the pair (left, right) in pixels, as an export gathers it
/// with the automatic source (the 'kern' table, else GPOS 'kern'); zero when
/// either has no glyph or the face has no kerning. For the pairs of a whole
/// text a KerningGatherer over the text is quicker: this opens one per call.
void pairKerning(const FontSource& font, char16_t left, char16_t right, float& x, float& y);

/// A kerning pair keyed by its left-hand character, in pixels.
struct KerningEntry {
    char16_t leftChar = 0;
    float x = 0;  ///< added to the pen position before the glyph is drawn
    float y = 0;

    bool operator==(const KerningEntry&) const = default;
};

/// Where kerning comes from.
enum class KerningSource {
    automatic,  ///< the 'kern' table when the face has one, else GPOS
    kernTable,  ///< FreeType's kerning: the 'kern' table
    gpos,       ///< the GPOS 'kern' feature, and 'vkrn' for vertical kerning
};

/// How a kerning gatherer finds the pairs it asks for.
enum class KerningLookup {
    kernTable,  ///< only pairs the kerning table lists ('kern' or GPOS pair
                ///< adjustments); every pair when it has none to read
    everyPair,  ///< every ordered pair of the character list
};

/// Kerning of an export's characters against its whole character list, which
/// must outlive the gatherer, as must the font. The list is mapped to glyph
/// indexes once, which gives the same pairs as mapping both characters of
/// every pair again.
class KerningGatherer {
public:
    KerningGatherer(const FontSource& font, std::u16string_view chars,
                    KerningLookup lookup = KerningLookup::kernTable);

    /// With the source chosen; vertical asks GPOS for 'vkrn' values too (the
    /// 'kern' table gives none).
    KerningGatherer(const FontSource& font, std::u16string_view chars, KerningSource source,
                    bool vertical, KerningLookup lookup = KerningLookup::kernTable);

    /// The pairs in which right is the right-hand glyph, in list order; pairs
    /// without kerning are left out, and a face without kerning gives none.
    /// GPOS values are fitted to the size as FreeType fits 'kern' values;
    /// y grows downward, as the outlines' y does.
    std::vector<KerningEntry> pairsFor(char16_t right) const;

    /// The kerning of the pair (left, right), both of the list; zero when the
    /// pair has none.
    KerningEntry pairOf(char16_t left, char16_t right) const;

    /// True when only the pairs of the face's 'kern' table are asked for.
    bool readsKernTable() const { return readsKernTable_; }

    /// True when the pairs come from the GPOS table.
    bool readsGpos() const { return horizontal_ || vertical_; }

private:
    using Positions = std::unordered_map<std::uint32_t, std::vector<std::uint32_t>>;

    void openGpos(bool vertical);
    Positions listPositions() const;
    void addCandidate(const Positions& positions, std::uint32_t left, std::uint32_t right);
    void sortCandidates();
    void indexTablePairs(const std::vector<KernPairKey>& keys);
    void indexGposPairs();
    void appendKerning(std::size_t position, std::uint32_t rightIndex, char16_t right,
                       std::vector<KerningEntry>& pairs) const;
    void appendGposKerning(std::size_t position, char16_t right,
                           std::vector<KerningEntry>& pairs) const;

    const FontSource& font_;
    std::u16string_view chars_;
    std::vector<std::uint32_t> indexes_;
    bool readsKernTable_ = false;
    bool candidatesOnly_ = false;
    std::unique_ptr<GposKerning> horizontal_;
    std::unique_ptr<GposKerning> vertical_;
    /// Right-hand glyph → ascending list positions of the characters that the
    /// table pairs on its left.
    Positions leftPositions_;
};

}  // namespace smith
