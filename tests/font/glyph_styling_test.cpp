#include "font/glyph_styling.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "font/font_source.h"
#include "font/font_test_support.h"
#include "font/freetype_access.h"

namespace smith {
namespace {

using test::fixture;
using test::shiftedDown;

TEST(GlyphStylingTest, LoadFlagsOfEachMode) {
    EXPECT_EQ(outlineLoadFlags(GlyphAdjustment::Auto), 8);
    EXPECT_EQ(outlineLoadFlags(GlyphAdjustment::Force), 40);
    EXPECT_EQ(outlineLoadFlags(GlyphAdjustment::Off), 10);
    EXPECT_EQ(outlineLoadFlags(static_cast<GlyphAdjustment>(7)), 8);  // unknown: Auto
}

TEST(GlyphStylingTest, FixedPointFactorsTruncate) {
    EXPECT_EQ(slantShear(0.1f), 6553);
    EXPECT_EQ(slantShear(0.5f), 32768);
    EXPECT_EQ(slantShear(-0.5f), -32768);
    EXPECT_EQ(emboldenStrength(2.0f), 128);
    EXPECT_EQ(emboldenStrength(0.01f), 0);
    EXPECT_EQ(emboldenStrength(1.5f), 96);
}

// The fixture's 'A' is a 32-pixel square on the baseline at 48 points, loaded
// unhinted with the baseline as origin.
class StyledSquareTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(font.loadFile(fixture("outlines.ttf")));
        font.setSize(48);
    }
    std::vector<OutlineVertex> square() {
        GlyphOutline out;
        EXPECT_TRUE(font.loadGlyphOutline(u'A', shiftedDown(0), GlyphAdjustment::Off, out));
        return out.vertices;
    }
    FontSource font;
};

struct SlantCase {
    float slant;
    std::int32_t topShift;  // 1/64 pixel
};

void PrintTo(const SlantCase& c, std::ostream* os) {
    *os << "slant " << c.slant;
}

class SlantedSquareTest : public StyledSquareTest, public testing::WithParamInterface<SlantCase> {};

TEST_P(SlantedSquareTest, LeansTheTopAndKeepsTheBaseline) {
    font.syntheticItalic = true;
    font.slant = GetParam().slant;
    const std::int32_t shift = GetParam().topShift;
    const std::vector<OutlineVertex> v = square();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].x, 0);  // (0, 0) on the baseline
    // (0, 32 px up); a negative x is stored one unit greater.
    EXPECT_EQ(v[1].x, shift + (shift < 0 ? 1 : 0));
    EXPECT_EQ(v[2].x, 32 * 64 + shift);
    EXPECT_EQ(v[3].x, 32 * 64);
}

INSTANTIATE_TEST_SUITE_P(Slants, SlantedSquareTest,
                         testing::Values(SlantCase{0.5f, 16 * 64}, SlantCase{-0.5f, -16 * 64},
                                         SlantCase{0.0f, 0}));

TEST_F(StyledSquareTest, SlantNeedsTheFlag) {
    font.slant = 0.5f;
    EXPECT_EQ(square()[1].x, 0);
}

TEST_F(StyledSquareTest, BoldWidensByTheThickness) {
    auto width = [](const std::vector<OutlineVertex>& v) {
        auto [lo, hi] = std::minmax_element(v.begin(), v.end(),
                                            [](const auto& a, const auto& b) { return a.x < b.x; });
        return hi->x - lo->x;
    };
    EXPECT_EQ(width(square()), 32 * 64);
    font.syntheticBold = true;
    font.thickness = 2.0f;
    EXPECT_EQ(width(square()), 34 * 64);
    font.thickness = 0.01f;  // a strength of 0
    EXPECT_EQ(width(square()), 32 * 64);
}

TEST(OriginTest, BaselineOriginMovesUpByTheAscender) {
    FontSource font;
    ASSERT_TRUE(font.loadFile(test::kDejaVuSans));
    font.setSize(14);
    for (char16_t c : std::u16string(u"Ag")) {
        GlyphOutline fromAscender, fromBaseline;
        ASSERT_TRUE(font.loadGlyphOutline(c, shiftedDown(font.ascender), GlyphAdjustment::Auto,
                                          fromAscender));
        ASSERT_TRUE(font.loadGlyphOutline(c, shiftedDown(0), GlyphAdjustment::Auto, fromBaseline));
        ASSERT_EQ(fromAscender.vertices.size(), fromBaseline.vertices.size());
        bool sawAboveBaseline = false;
        for (std::size_t i = 0; i < fromBaseline.vertices.size(); ++i) {
            const std::int32_t y = fromBaseline.vertices[i].y;
            // Negative values (above the baseline) are stored one unit greater.
            const std::int32_t expected = font.ascender * 64 - (y < 0 ? 1 : 0);
            EXPECT_EQ(fromAscender.vertices[i].y - y, expected);
            sawAboveBaseline |= y < 0;
        }
        EXPECT_TRUE(sawAboveBaseline);
    }
}

}  // namespace
}  // namespace smith
