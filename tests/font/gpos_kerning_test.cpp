// Kerning from GPOS tables: the values HarfBuzz's shaper applies, fitted to
// the size as FreeType fits 'kern' table values, and the choice of source.
#include <gtest/gtest.h>
#include <hb-ft.h>
#include <hb-ot.h>
#include <hb.h>

#include <ostream>

#include "font/font_test_support.h"
#include "font/freetype_access.h"
#include "font/metrics.h"

namespace smith {
namespace {

using test::fixture;

std::u16string range(char16_t first, char16_t last) {
    std::u16string chars;
    for (char16_t c = first; c <= last; ++c) chars.push_back(c);
    return chars;
}

std::optional<KerningEntry> pairOf(const KerningGatherer& gatherer, char16_t left, char16_t right) {
    for (const KerningEntry& e : gatherer.pairsFor(right))
        if (e.leftChar == left) return e;
    return std::nullopt;
}

// FreeType's own fitting of 'kern' values is what GPOS values go through.
class FitKerningTest : public testing::TestWithParam<int> {};

TEST_P(FitKerningTest, EqualsFreeTypeOnKernTableValues) {
    FontSource font;
    ASSERT_TRUE(font.loadFile(test::kDejaVuSans));
    font.setSize(GetParam());
    const FT_Size_Metrics& m = freetypeFace(font)->size->metrics;
    std::size_t nonZero = 0;
    for (FT_UInt left = 1; left < 300; ++left) {
        for (FT_UInt right = 1; right < 300; ++right) {
            FT_Vector fitted{}, units{};
            FT_Get_Kerning(freetypeFace(font), left, right, FT_KERNING_DEFAULT, &fitted);
            FT_Get_Kerning(freetypeFace(font), left, right, FT_KERNING_UNSCALED, &units);
            ASSERT_EQ(fitKerning(units.x, m.x_scale, m.x_ppem), fitted.x)
                << "glyphs " << left << ", " << right;
            nonZero += fitted.x != 0;
        }
    }
    EXPECT_GT(nonZero, 20u);
}

// FreeType damps kerning below 25 pixels per em: 18 points are 24 pixels,
// 19 points 25.
INSTANTIATE_TEST_SUITE_P(Sizes, FitKerningTest, testing::Values(9, 14, 18, 19, 40, 300));

struct FixturePair {
    const char* name;
    char16_t left;
    char16_t right;
    float x;
    float y;  // from 'vkrn', y growing downward

    friend void PrintTo(const FixturePair& p, std::ostream* os) { *os << p.name; }
};

// scripts/make-font-fixtures: gpos_kern.ttf at 48 points, 1/16 pixel a unit.
class GposFixtureTest : public testing::TestWithParam<FixturePair> {
protected:
    void SetUp() override {
        ASSERT_TRUE(font.loadFile(fixture("gpos_kern.ttf")));
        font.setSize(48);
    }
    FontSource font;
    const std::u16string chars = u"AVOD Z";
};

TEST_P(GposFixtureTest, GivesTheFeatureValues) {
    const FixturePair& p = GetParam();
    const KerningGatherer gatherer(font, chars, KerningSource::automatic, true);
    ASSERT_TRUE(gatherer.readsGpos());
    const std::optional<KerningEntry> pair = pairOf(gatherer, p.left, p.right);
    if (p.x == 0 && p.y == 0) {
        EXPECT_FALSE(pair) << "x " << pair->x << " y " << pair->y;
        return;
    }
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->x, p.x);
    EXPECT_EQ(pair->y, p.y);
}

INSTANTIATE_TEST_SUITE_P(Pairs, GposFixtureTest,
                         testing::Values(
                             // Glyph pairs, format 1; vertically A above V is 5 pixels closer.
                             FixturePair{"GlyphPair", u'A', u'V', -4, -5},
                             FixturePair{"Reversed", u'V', u'A', 2, 0},
                             // Class pairs, format 2 in an extension lookup.
                             FixturePair{"ClassPair", u'D', u'V', -3, 0},
                             // O A is listed in both lookups: the shaper adds them.
                             FixturePair{"TwoLookupsAdd", u'O', u'A', -4, 0},
                             // Class 0 of the second classes: every glyph they omit.
                             FixturePair{"SecondClassZero", u'O', u' ', -1, 0},
                             FixturePair{"SecondClassZeroSelf", u'D', u'D', -1, 0},
                             FixturePair{"Unlisted", u'A', u'A', 0, 0},
                             // Z has no glyph: neither side of a pair.
                             FixturePair{"MissingLeft", u'Z', u'A', 0, 0},
                             FixturePair{"MissingRight", u'O', u'Z', 0, 0}),
                         [](const testing::TestParamInfo<FixturePair>& info) {
                             return info.param.name;
                         });

TEST_F(GposFixtureTest, VerticalValuesOnlyWhenAsked) {
    const KerningGatherer horizontal(font, chars, KerningSource::automatic, false);
    EXPECT_EQ(pairOf(horizontal, u'A', u'V'), (KerningEntry{u'A', -4, 0}));
}

TEST_F(GposFixtureTest, ForcedKernTableGivesNothing) {
    const KerningGatherer gatherer(font, chars, KerningSource::kernTable, true);
    EXPECT_FALSE(gatherer.readsGpos());
    for (char16_t right : chars) EXPECT_TRUE(gatherer.pairsFor(right).empty());
}

TEST(KerningSourceTest, FaceWithAKernTableKeepsIt) {
    FontSource font;
    ASSERT_TRUE(font.loadFile(test::kDejaVuSans));  // both a 'kern' table and GPOS kerning
    font.setSize(14);
    const std::u16string chars = range(u'!', u'~');
    const KerningGatherer automatic(font, chars, KerningSource::automatic, true);
    const KerningGatherer table(font, chars, KerningSource::kernTable, true);
    const KerningGatherer gpos(font, chars, KerningSource::gpos, true);
    EXPECT_FALSE(automatic.readsGpos());
    EXPECT_TRUE(gpos.readsGpos());
    std::size_t both = 0;
    for (char16_t right : chars) {
        const std::vector<KerningEntry> fromTable = table.pairsFor(right);
        ASSERT_EQ(automatic.pairsFor(right), fromTable);
        // DejaVu holds the same values in both tables: the same numbers.
        for (const KerningEntry& e : gpos.pairsFor(right)) {
            const auto same =
                std::find_if(fromTable.begin(), fromTable.end(),
                             [&](const KerningEntry& t) { return t.leftChar == e.leftChar; });
            if (same == fromTable.end()) continue;
            EXPECT_EQ(*same, e);
            ++both;
        }
    }
    EXPECT_GT(both, 100u);
}

TEST(KerningSourceTest, ForcedGposOnAKernTableOnlyFaceGivesNothing) {
    FontSource font;
    ASSERT_TRUE(font.loadFile(fixture("outlines.ttf")));
    font.setSize(48);
    const KerningGatherer gpos(font, u"AD", KerningSource::gpos, false);
    EXPECT_FALSE(gpos.readsGpos());
    EXPECT_TRUE(gpos.pairsFor(u'D').empty());
    EXPECT_FALSE(KerningGatherer(font, u"AD").pairsFor(u'D').empty());
}

// What Glyphsmith's sample applies between two characters is what an export
// writes for them.
TEST(PairKerningTest, GivesTheExportsPairs) {
    const struct {
        std::filesystem::path file;
        std::int32_t size;
        std::u16string chars;
    } faces[] = {{fixture("gpos_kern.ttf"), 48, u"AVOD Z"}, {test::kDejaVuSans, 14, u"AVTo.,LY'"}};
    for (const auto& face : faces) {
        FontSource font;
        ASSERT_TRUE(font.loadFile(face.file));
        font.setSize(face.size);
        const KerningGatherer gatherer(font, face.chars);
        std::size_t kerned = 0;
        for (char16_t right : face.chars) {
            for (char16_t left : face.chars) {
                float x = 1, y = 1;
                pairKerning(font, left, right, x, y);
                const KerningEntry expected =
                    pairOf(gatherer, left, right).value_or(KerningEntry{left, 0, 0});
                EXPECT_EQ((KerningEntry{left, x, y}), expected) << face.file;
                kerned += x != 0;
            }
        }
        EXPECT_GT(kerned, 5u) << face.file;
    }
}

// The same ~1,400 pairs as a 'kern' table and as a GPOS feature give the
// same kerning, below and above FreeType's damping at 25 pixels per em.
class SameKerningTest : public testing::TestWithParam<int> {};

TEST_P(SameKerningTest, KernTableAndGposAgree) {
    FontSource table, gpos;
    ASSERT_TRUE(table.loadFile(fixture("wqy-zenhei-kern.ttf")));
    ASSERT_TRUE(gpos.loadFile(fixture("wqy-zenhei-gpos.ttf")));
    table.setSize(GetParam());
    gpos.setSize(GetParam());
    std::u16string chars =
        range(u'!', u'~') + range(u'\u4E00', u'\u5000') + u"，。、；：？！“”（）";
    const KerningGatherer fromTable(table, chars);
    const KerningGatherer fromGpos(gpos, chars);
    ASSERT_TRUE(fromTable.readsKernTable());
    ASSERT_TRUE(fromGpos.readsGpos());
    std::size_t pairs = 0;
    for (char16_t right : chars) {
        const std::vector<KerningEntry> expected = fromTable.pairsFor(right);
        ASSERT_EQ(fromGpos.pairsFor(right), expected) << "U+" << std::hex << int(right);
        pairs += expected.size();
    }
    EXPECT_GT(pairs, 20u);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SameKerningTest, testing::Values(9, 14, 40));

// The pairs equal what HarfBuzz's shaper applies to each ordered pair of the
// list through its own character map and default positioning features, with
// no substitution: the advance of the first glyph with kerning on, less that
// with kerning off.
struct ShaperFace {
    const char* name;
    std::filesystem::path file;
    std::u16string chars;
    std::int32_t size;
    std::size_t fewestPairs;

    friend void PrintTo(const ShaperFace& face, std::ostream* os) { *os << face.name; }
};

class ShaperAgreementTest : public testing::TestWithParam<ShaperFace> {};

std::vector<hb_feature_t> noSubstitution(hb_face_t* face, bool kern) {
    hb_tag_t tags[256];
    unsigned count = 256;
    hb_ot_layout_table_get_feature_tags(face, HB_OT_TAG_GSUB, 0, &count, tags);
    std::vector<hb_feature_t> features;
    for (unsigned i = 0; i < count; ++i) features.push_back({tags[i], 0, 0, ~0u});
    features.push_back({HB_TAG('k', 'e', 'r', 'n'), kern ? 1u : 0u, 0, ~0u});
    return features;
}

std::optional<hb_position_t> shapedAdvance(hb_font_t* font, char16_t left, char16_t right,
                                           bool kern) {
    hb_buffer_t* buffer = hb_buffer_create();
    const std::uint16_t text[] = {left, right};
    hb_buffer_add_utf16(buffer, text, 2, 0, 2);
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_guess_segment_properties(buffer);
    hb_buffer_set_language(buffer, hb_language_from_string("", 0));
    const std::vector<hb_feature_t> features = noSubstitution(hb_font_get_face(font), kern);
    hb_shape(font, buffer, features.data(), static_cast<unsigned>(features.size()));
    unsigned count = 0;
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    std::optional<hb_position_t> advance;
    if (count == 2) advance = pos[0].x_advance;
    hb_buffer_destroy(buffer);
    return advance;
}

TEST_P(ShaperAgreementTest, PairsAreTheShapersKerning) {
    const ShaperFace& param = GetParam();
    if (!std::filesystem::exists(param.file)) GTEST_SKIP() << param.file << " is missing";
    FontSource font;
    ASSERT_TRUE(font.loadFile(param.file));
    font.setSize(param.size);
    const KerningGatherer gatherer(font, param.chars);
    ASSERT_TRUE(gatherer.readsGpos());

    hb_face_t* face = hb_ft_face_create_referenced(freetypeFace(font));
    hb_font_t* shaper = hb_font_create(face);
    const FT_Size_Metrics& m = freetypeFace(font)->size->metrics;
    std::size_t pairs = 0;
    for (char16_t right : param.chars) {
        std::vector<KerningEntry> expected;
        for (char16_t left : param.chars) {
            const auto kerned = shapedAdvance(shaper, left, right, true);
            const auto plain = shapedAdvance(shaper, left, right, false);
            if (!kerned || !plain) continue;
            const FT_Pos x = fitKerning(*kerned - *plain, m.x_scale, m.x_ppem);
            if (x != 0) expected.push_back(KerningEntry{left, static_cast<float>(x / 64.0), 0});
        }
        ASSERT_EQ(gatherer.pairsFor(right), expected) << "U+" << std::hex << int(right);
        pairs += expected.size();
    }
    EXPECT_GE(pairs, param.fewestPairs);
    hb_font_destroy(shaper);
    hb_face_destroy(face);
}

const std::filesystem::path kNotoSans = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
const std::filesystem::path kInter = "/usr/share/fonts/truetype/inter-vf/Inter-roman.var.ttf";

INSTANTIATE_TEST_SUITE_P(
    Faces, ShaperAgreementTest,
    testing::Values(ShaperFace{"Fixture48", fixture("gpos_kern.ttf"), u"AVOD ", 48, 10},
                    // Noto Sans keeps its kerning in GPOS only, in class pairs.
                    ShaperFace{"NotoSans14", kNotoSans,
                               range(u'!', u'~') + range(u'\u00C0', u'\u017F'), 14, 500},
                    ShaperFace{"NotoSans40", kNotoSans, range(u'!', u'~'), 40, 300},
                    // Inter: class and glyph pairs in an extension lookup,
                    // values that vary with the weight.
                    ShaperFace{"InterVariable14", kInter, range(u'!', u'~'), 14, 300}),
    [](const testing::TestParamInfo<ShaperFace>& info) { return info.param.name; });

}  // namespace
}  // namespace smith
