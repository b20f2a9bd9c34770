#include "font/metrics.h"

namespace smith {

float pixelScale(const FontSource& font) {
    if (!font.face || !font.face->size) return 0;
    return static_cast<float>(font.face->size->metrics.y_scale) * (1.0f / 64.0f) *
           (1.0f / 65536.0f);
}

void updateScaledMetrics(FontSource& font) {
    if (!font.face) return;
    const float scale = pixelScale(font);
    // Single-precision products, truncated toward zero: −4.9 px becomes −4.
    auto scaled = [scale](FT_Long units) {
        return static_cast<std::int32_t>(static_cast<float>(units) * scale);
    };
    font.ascender = scaled(font.face->ascender);
    font.descender = scaled(font.face->descender);
    font.width = scaled(font.face->max_advance_width);
    font.height = scaled(font.face->height);
}

float underlineBelowBaseline(const FontSource& font) {
    if (!font.face) return 0;
    return -static_cast<float>(font.face->underline_position) * pixelScale(font);
}

float underlineHalfThickness(const FontSource& font) {
    if (!font.face) return 0;
    return static_cast<float>(font.face->underline_thickness) * pixelScale(font) * 0.5f;
}

GlyphAdvances glyphAdvances(const FontSource& font, char16_t c) {
    GlyphAdvances advances;
    const FT_UInt index = font.glyphIndex(c);
    // One default load gives both advances.
    if (index == 0 || FT_Load_Glyph(font.face, index, FT_LOAD_DEFAULT) != 0) return advances;
    const FT_Glyph_Metrics& m = font.face->glyph->metrics;
    advances.hori = static_cast<float>(m.horiAdvance) * (1.0f / 64.0f);
    advances.vert = static_cast<float>(m.vertAdvance) * (1.0f / 64.0f);
    return advances;
}

KerningGatherer::KerningGatherer(const FontSource& font, std::u16string_view chars)
    : font_(font), chars_(chars) {
    if (!font.face || !FT_HAS_KERNING(font.face)) return;
    indexes_.reserve(chars.size());
    for (char16_t c : chars) indexes_.push_back(font.glyphIndex(c));
}

std::vector<KerningEntry> KerningGatherer::pairsFor(char16_t right) const {
    std::vector<KerningEntry> pairs;
    if (indexes_.empty()) return pairs;
    const FT_UInt rightIndex = font_.glyphIndex(right);
    if (rightIndex == 0) return pairs;
    for (std::size_t i = 0; i < indexes_.size(); ++i) {
        if (indexes_[i] == 0) continue;
        FT_Vector kerning{0, 0};
        if (FT_Get_Kerning(font_.face, indexes_[i], rightIndex, FT_KERNING_DEFAULT, &kerning) != 0)
            continue;
        const double x = static_cast<double>(kerning.x) / 64.0;
        const double y = static_cast<double>(kerning.y) / 64.0;
        if (x != 0 || y != 0)
            pairs.push_back(KerningEntry{chars_[i], static_cast<float>(x), static_cast<float>(y)});
    }
    return pairs;
}

}  // namespace smith
