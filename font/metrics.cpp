#include "font/metrics.h"

#include <algorithm>

namespace smith {

float pixelScale(const FontSource& font) {
    if (!font.face() || !font.face()->size) return 0;
    return static_cast<float>(font.face()->size->metrics.y_scale) * (1.0f / 64.0f) *
           (1.0f / 65536.0f);
}

void updateScaledMetrics(FontSource& font) {
    if (!font.face()) return;
    const float scale = pixelScale(font);
    // Single-precision products, truncated toward zero: −4.9 px becomes −4.
    auto scaled = [scale](FT_Long units) {
        return static_cast<std::int32_t>(static_cast<float>(units) * scale);
    };
    font.ascender = scaled(font.face()->ascender);
    font.descender = scaled(font.face()->descender);
    font.width = scaled(font.face()->max_advance_width);
    font.height = scaled(font.face()->height);
}

float underlineBelowBaseline(const FontSource& font) {
    if (!font.face()) return 0;
    return -static_cast<float>(font.face()->underline_position) * pixelScale(font);
}

float underlineHalfThickness(const FontSource& font) {
    if (!font.face()) return 0;
    return static_cast<float>(font.face()->underline_thickness) * pixelScale(font) * 0.5f;
}

GlyphAdvances glyphAdvances(const FontSource& font, char16_t c) {
    GlyphAdvances advances;
    const FT_UInt index = font.glyphIndex(c);
    // One default load gives both advances.
    if (index == 0 || FT_Load_Glyph(font.face(), index, FT_LOAD_DEFAULT) != 0) return advances;
    const FT_Glyph_Metrics& m = font.face()->glyph->metrics;
    advances.hori = static_cast<float>(m.horiAdvance) * (1.0f / 64.0f);
    advances.vert = static_cast<float>(m.vertAdvance) * (1.0f / 64.0f);
    return advances;
}

KerningGatherer::KerningGatherer(const FontSource& font, std::u16string_view chars,
                                 KerningLookup lookup)
    : font_(font), chars_(chars) {
    if (!font.face() || !FT_HAS_KERNING(font.face())) return;
    indexes_.reserve(chars.size());
    for (char16_t c : chars) indexes_.push_back(font.glyphIndex(c));
    if (lookup == KerningLookup::everyPair) return;
    // A kerning value can only come from a pair the table lists: asking for
    // those alone replaces the square of the list's length by the table's size.
    if (const auto keys = readKernTablePairs(font.face())) {
        indexTablePairs(*keys);
        readsKernTable_ = true;
    }
}

void KerningGatherer::indexTablePairs(const std::vector<KernPairKey>& keys) {
    std::unordered_map<FT_UInt, std::vector<std::uint32_t>> positions;
    for (std::size_t i = 0; i < indexes_.size(); ++i)
        if (indexes_[i] != 0) positions[indexes_[i]].push_back(static_cast<std::uint32_t>(i));
    for (const KernPairKey key : keys) {
        const auto right = positions.find(key & 0xFFFF);
        const auto left = positions.find(key >> 16);
        if (right == positions.end() || left == positions.end()) continue;
        auto& lefts = leftPositions_[right->first];
        lefts.insert(lefts.end(), left->second.begin(), left->second.end());
    }
    // List order, and one query per position even if subtables repeat a pair.
    for (auto& [right, lefts] : leftPositions_) {
        std::sort(lefts.begin(), lefts.end());
        lefts.erase(std::unique(lefts.begin(), lefts.end()), lefts.end());
    }
}

void KerningGatherer::appendKerning(std::size_t position, FT_UInt rightIndex,
                                    std::vector<KerningEntry>& pairs) const {
    FT_Vector kerning{0, 0};
    if (FT_Get_Kerning(font_.face(), indexes_[position], rightIndex, FT_KERNING_DEFAULT,
                       &kerning) != 0)
        return;
    const double x = static_cast<double>(kerning.x) / 64.0;
    const double y = static_cast<double>(kerning.y) / 64.0;
    if (x != 0 || y != 0)
        pairs.push_back(
            KerningEntry{chars_[position], static_cast<float>(x), static_cast<float>(y)});
}

std::vector<KerningEntry> KerningGatherer::pairsFor(char16_t right) const {
    std::vector<KerningEntry> pairs;
    if (indexes_.empty()) return pairs;
    const FT_UInt rightIndex = font_.glyphIndex(right);
    if (rightIndex == 0) return pairs;
    if (readsKernTable_) {
        const auto lefts = leftPositions_.find(rightIndex);
        if (lefts == leftPositions_.end()) return pairs;
        for (const std::uint32_t i : lefts->second) appendKerning(i, rightIndex, pairs);
        return pairs;
    }
    for (std::size_t i = 0; i < indexes_.size(); ++i)
        if (indexes_[i] != 0) appendKerning(i, rightIndex, pairs);
    return pairs;
}

}  // namespace smith
