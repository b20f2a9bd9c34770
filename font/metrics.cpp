#include "font/metrics.h"

#include <ft2build.h>
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>

#include "font/freetype_access.h"

namespace smith {

float pixelScale(const FontSource& font) {
    if (!freetypeFace(font) || !freetypeFace(font)->size) return 0;
    return static_cast<float>(freetypeFace(font)->size->metrics.y_scale) * (1.0f / 64.0f) *
           (1.0f / 65536.0f);
}

void updateScaledMetrics(FontSource& font) {
    if (!freetypeFace(font)) return;
    const float scale = pixelScale(font);
    // Single-precision products, truncated toward zero: −4.9 px becomes −4.
    auto scaled = [scale](FT_Long units) {
        return static_cast<std::int32_t>(static_cast<float>(units) * scale);
    };
    font.ascender = scaled(freetypeFace(font)->ascender);
    font.descender = scaled(freetypeFace(font)->descender);
    font.width = scaled(freetypeFace(font)->max_advance_width);
    font.height = scaled(freetypeFace(font)->height);
}

float underlineBelowBaseline(const FontSource& font) {
    if (!freetypeFace(font)) return 0;
    return -static_cast<float>(freetypeFace(font)->underline_position) * pixelScale(font);
}

float underlineHalfThickness(const FontSource& font) {
    if (!freetypeFace(font)) return 0;
    return static_cast<float>(freetypeFace(font)->underline_thickness) * pixelScale(font) * 0.5f;
}

GlyphAdvances glyphAdvances(const FontSource& font, char16_t c) {
    GlyphAdvances advances;
    const FT_UInt index = font.glyphIndex(c);
    // One default load gives both advances.
    if (index == 0 || FT_Load_Glyph(freetypeFace(font), index, FT_LOAD_DEFAULT) != 0)
        return advances;
    const FT_Glyph_Metrics& m = freetypeFace(font)->glyph->metrics;
    advances.hori = static_cast<float>(m.horiAdvance) * (1.0f / 64.0f);
    advances.vert = static_cast<float>(m.vertAdvance) * (1.0f / 64.0f);
    return advances;
}

FT_Pos fitKerning(FT_Pos units, FT_Fixed scale, FT_UShort ppem) {
    FT_Pos value = FT_MulFix(units, scale);
    if (ppem < 25) value = FT_MulDiv(value, ppem, 25);
    return (value + 32) & ~63;
}

namespace {

bool hasKernTable(FT_Face face) {
    FT_ULong length = 0;
    return FT_IS_SFNT(face) && FT_Load_Sfnt_Table(face, TTAG_kern, 0, nullptr, &length) == 0;
}

}  // namespace

KerningGatherer::KerningGatherer(const FontSource& font, std::u16string_view chars,
                                 KerningLookup lookup)
    : KerningGatherer(font, chars, KerningSource::automatic, false, lookup) {}

KerningGatherer::KerningGatherer(const FontSource& font, std::u16string_view chars,
                                 KerningSource source, bool vertical, KerningLookup lookup)
    : font_(font), chars_(chars) {
    FT_Face face = freetypeFace(font);
    if (!face) return;
    if (source == KerningSource::automatic)
        source = hasKernTable(face) ? KerningSource::kernTable : KerningSource::gpos;
    if (source == KerningSource::gpos) {
        openGpos(vertical);
        if (!readsGpos()) return;
    } else if (!FT_HAS_KERNING(face)) {
        return;
    }
    indexes_.reserve(chars.size());
    for (char16_t c : chars) indexes_.push_back(font.glyphIndex(c));
    if (lookup == KerningLookup::everyPair) return;
    // A kerning value can only come from a pair the table lists: asking for
    // those alone replaces the square of the list's length by the table's size.
    if (readsGpos()) {
        indexGposPairs();
    } else if (const auto keys = readKernTablePairs(font)) {
        indexTablePairs(*keys);
        readsKernTable_ = true;
    }
}

void KerningGatherer::openGpos(bool vertical) {
    horizontal_ = std::make_unique<GposKerning>(font_, KerningDirection::horizontal);
    if (!horizontal_->available()) horizontal_.reset();
    if (!vertical) return;
    vertical_ = std::make_unique<GposKerning>(font_, KerningDirection::vertical);
    if (!vertical_->available()) vertical_.reset();
}

KerningGatherer::Positions KerningGatherer::listPositions() const {
    Positions positions;
    for (std::size_t i = 0; i < indexes_.size(); ++i)
        if (indexes_[i] != 0) positions[indexes_[i]].push_back(static_cast<std::uint32_t>(i));
    return positions;
}

void KerningGatherer::addCandidate(const Positions& positions, std::uint32_t left,
                                   std::uint32_t right) {
    const auto lefts = positions.find(left);
    if (lefts == positions.end() || !positions.contains(right)) return;
    auto& candidates = leftPositions_[right];
    candidates.insert(candidates.end(), lefts->second.begin(), lefts->second.end());
}

// List order, and one query per position even if the table repeats a pair.
void KerningGatherer::sortCandidates() {
    for (auto& [right, lefts] : leftPositions_) {
        std::sort(lefts.begin(), lefts.end());
        lefts.erase(std::unique(lefts.begin(), lefts.end()), lefts.end());
    }
    candidatesOnly_ = true;
}

void KerningGatherer::indexTablePairs(const std::vector<KernPairKey>& keys) {
    const Positions positions = listPositions();
    for (const KernPairKey key : keys) addCandidate(positions, key >> 16, key & 0xFFFF);
    sortCandidates();
}

void KerningGatherer::indexGposPairs() {
    const Positions positions = listPositions();
    std::vector<std::uint32_t> glyphs;
    glyphs.reserve(positions.size());
    for (const auto& [glyph, where] : positions) glyphs.push_back(glyph);
    std::sort(glyphs.begin(), glyphs.end());
    const auto add = [&](std::uint32_t left, std::uint32_t right) {
        addCandidate(positions, left, right);
    };
    if (horizontal_) horizontal_->collectPairs(glyphs, add);
    if (vertical_) vertical_->collectPairs(glyphs, add);
    sortCandidates();
}

void KerningGatherer::appendKerning(std::size_t position, std::uint32_t rightIndex, char16_t right,
                                    std::vector<KerningEntry>& pairs) const {
    if (readsGpos()) return appendGposKerning(position, right, pairs);
    FT_Vector kerning{0, 0};
    if (FT_Get_Kerning(freetypeFace(font_), indexes_[position], rightIndex, FT_KERNING_DEFAULT,
                       &kerning) != 0)
        return;
    const double x = static_cast<double>(kerning.x) / 64.0;
    const double y = static_cast<double>(kerning.y) / 64.0;
    if (x != 0 || y != 0)
        pairs.push_back(
            KerningEntry{chars_[position], static_cast<float>(x), static_cast<float>(y)});
}

void KerningGatherer::appendGposKerning(std::size_t position, char16_t right,
                                        std::vector<KerningEntry>& pairs) const {
    const char16_t left = chars_[position];
    const FT_Size_Metrics& size = freetypeFace(font_)->size->metrics;
    FT_Pos x = 0;
    FT_Pos y = 0;
    if (horizontal_)
        x = fitKerning(horizontal_->adjustment(left, right), size.x_scale, size.x_ppem);
    // The shaper's y grows upward; a pair set closer moves the pen up less.
    if (vertical_) y = -fitKerning(vertical_->adjustment(left, right), size.y_scale, size.y_ppem);
    if (x != 0 || y != 0)
        pairs.push_back(KerningEntry{left, static_cast<float>(static_cast<double>(x) / 64.0),
                                     static_cast<float>(static_cast<double>(y) / 64.0)});
}

std::vector<KerningEntry> KerningGatherer::pairsFor(char16_t right) const {
    std::vector<KerningEntry> pairs;
    if (indexes_.empty()) return pairs;
    const FT_UInt rightIndex = font_.glyphIndex(right);
    if (rightIndex == 0) return pairs;
    if (candidatesOnly_) {
        const auto lefts = leftPositions_.find(rightIndex);
        if (lefts == leftPositions_.end()) return pairs;
        for (const std::uint32_t i : lefts->second) appendKerning(i, rightIndex, right, pairs);
        return pairs;
    }
    for (std::size_t i = 0; i < indexes_.size(); ++i)
        if (indexes_[i] != 0) appendKerning(i, rightIndex, right, pairs);
    return pairs;
}

KerningEntry KerningGatherer::pairOf(char16_t left, char16_t right) const {
    for (const KerningEntry& e : pairsFor(right))
        if (e.leftChar == left) return e;
    return KerningEntry{left, 0, 0};
}

void pairKerning(const FontSource& font, char16_t left, char16_t right, float& x, float& y) {
    const char16_t pair[] = {left, right};
    const KerningEntry kerning =
        KerningGatherer(font, std::u16string_view(pair, 2)).pairOf(left, right);
    x = kerning.x;
    y = kerning.y;
}

}  // namespace smith
