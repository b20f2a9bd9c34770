#include "font/metrics.h"

#include <gtest/gtest.h>

#include "font/font_test_support.h"
#include "font/freetype_access.h"

namespace smith {
namespace {

using test::fixture;

class DejaVuMetricsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(font.loadFile(test::kDejaVuSans));
        font.setSize(14);
    }
    FontSource font;
};

TEST_F(DejaVuMetricsTest, KerningPairsMatchFreeType) {
    const std::u16string chars = u"AVTo";
    const KerningGatherer gatherer(font, chars);
    auto direct = [&](char16_t left, char16_t right) {
        FT_Vector k{0, 0};
        EXPECT_EQ(FT_Get_Kerning(freetypeFace(font), font.glyphIndex(left), font.glyphIndex(right),
                                 FT_KERNING_DEFAULT, &k),
                  0);
        return k;
    };
    const FT_Vector av = direct(u'A', u'V');
    ASSERT_NE(av.x, 0);
    // A followed by V is kept in V's list under the key A, and the other way round.
    const std::vector<KerningEntry> forV = gatherer.pairsFor(u'V');
    ASSERT_FALSE(forV.empty());
    EXPECT_EQ(forV.front(), (KerningEntry{u'A', static_cast<float>(av.x / 64.0), 0}));
    const std::vector<KerningEntry> forA = gatherer.pairsFor(u'A');
    const FT_Vector va = direct(u'V', u'A');
    ASSERT_NE(va.x, 0);
    const auto keyV = std::find_if(forA.begin(), forA.end(),
                                   [](const KerningEntry& e) { return e.leftChar == u'V'; });
    ASSERT_NE(keyV, forA.end());
    EXPECT_EQ(keyV->x, static_cast<float>(va.x / 64.0));

    // Every stored pair is non-zero and in list order; zero pairs are left out.
    for (char16_t right : chars) {
        std::size_t position = 0;
        for (const KerningEntry& e : gatherer.pairsFor(right)) {
            const std::size_t at = chars.find(e.leftChar);
            EXPECT_GE(at, position);
            position = at;
            EXPECT_EQ(e.x, static_cast<float>(direct(e.leftChar, right).x / 64.0));
        }
    }
}

TEST_F(DejaVuMetricsTest, SelfPairsAndMissingCharacters) {
    // "L" followed by itself is queried like any pair; a character the font
    // lacks is never a left side, and has no pairs of its own.
    const std::u16string chars = u"T\uE000T.";
    const KerningGatherer gatherer(font, chars);
    for (const KerningEntry& e : gatherer.pairsFor(u'.')) EXPECT_NE(e.leftChar, u'\uE000');
    EXPECT_TRUE(gatherer.pairsFor(u'\uE000').empty());
    const KerningGatherer twice(font, u"AA");
    FT_Vector k{0, 0};
    FT_Get_Kerning(freetypeFace(font), font.glyphIndex(u'A'), font.glyphIndex(u'A'),
                   FT_KERNING_DEFAULT, &k);
    EXPECT_EQ(twice.pairsFor(u'A').size(), k.x == 0 ? 0u : 2u);
}

TEST(KerningTest, FaceWithoutKerningGivesNothing) {
    FontSource font;
    ASSERT_TRUE(font.loadFile(test::kCantarell));  // no kern table, no GPOS kerning
    font.setSize(14);
    ASSERT_FALSE(FT_HAS_KERNING(freetypeFace(font)));
    EXPECT_TRUE(KerningGatherer(font, u"AVTo").pairsFor(u'V').empty());
}

TEST_F(DejaVuMetricsTest, AdvancesIgnoreHintingAndStyles) {
    const GlyphAdvances plain = glyphAdvances(font, u'W');
    ASSERT_GT(plain.hori, 0);
    ASSERT_GT(plain.vert, 0);
    FT_Load_Glyph(freetypeFace(font), font.glyphIndex(u'W'), FT_LOAD_DEFAULT);
    EXPECT_EQ(plain.hori, freetypeFace(font)->glyph->metrics.horiAdvance / 64.0f);

    font.syntheticBold = true;
    font.thickness = 3;
    font.syntheticItalic = true;
    font.slant = 1;
    GlyphOutline unused;
    font.loadGlyphOutline(u'W', agg::trans_affine(), GlyphAdjustment::Off, unused);
    const GlyphAdvances styled = glyphAdvances(font, u'W');
    EXPECT_EQ(styled.hori, plain.hori);
    EXPECT_EQ(styled.vert, plain.vert);
    EXPECT_EQ(glyphAdvances(font, u'\uE000').hori, 0);
}

TEST_F(DejaVuMetricsTest, UnderlineValues) {
    // The face's underline position is negative below the baseline; the
    // thickness written is half the face's.
    const float scale = pixelScale(font);
    EXPECT_FLOAT_EQ(scale, freetypeFace(font)->size->metrics.y_scale / 64.0f / 65536.0f);
    ASSERT_LT(freetypeFace(font)->underline_position, 0);
    EXPECT_FLOAT_EQ(underlineBelowBaseline(font), -freetypeFace(font)->underline_position * scale);
    EXPECT_FLOAT_EQ(underlineHalfThickness(font),
                    freetypeFace(font)->underline_thickness * scale / 2);
}

TEST(MetricsTest, FixtureMetricsAt72Points) {
    FontSource font;
    ASSERT_TRUE(font.loadFile(fixture("outlines.ttf")));
    font.setSize(72);  // 96 pixels per em of 1024 units
    EXPECT_EQ(font.ascender, 75);
    EXPECT_EQ(font.descender, -21);  // −224 × 96 / 1024 = −21
    // 600 units are 56.25 pixels; the default load is hinted and rounds it.
    EXPECT_EQ(glyphAdvances(font, u'A').hori, 56);
}

}  // namespace
}  // namespace smith
