// The sample line: its bitmap's size and offsets for known outlines, the pen
// rules (advances, missing glyphs, kerning), the 2048-pixel limit, and the
// pixels themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "apps/glyphsmith/sample.h"
#include "font/font_test_support.h"
#include "font/metrics.h"

namespace {

using glyphsmith::SampleOptions;
using glyphsmith::SampleRenderer;
using glyphsmith::SampleSize;
using smith::GlyphAdjustment;

// Fixture glyphs at 48 points (64 pixels per em, 1/16 pixel per unit,
// ascender 800 units = 50 pixels): A is a 32-pixel square on the baseline,
// D a square whose contour starts off-curve, and A then D kerns by -4 pixels.
class SampleOfSquares : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(font_.loadFile(smith::test::fixture("outlines.ttf")));
        font_.setSize(48);
        ASSERT_EQ(font_.ascender, 50);
    }
    smith::FontSource font_;
    SampleRenderer renderer_;
    SampleOptions unhinted_{false, GlyphAdjustment::Off};
};

TEST_F(SampleOfSquares, OneSquareFillsItsBitmapBelowTheAscenderLine) {
    const auto bitmap = renderer_.RenderSample(&font_, u"A", unhinted_);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->pixels.width(), 32);
    EXPECT_EQ(bitmap->pixels.height(), 32);
    EXPECT_EQ(bitmap->ox, 0);
    EXPECT_EQ(bitmap->oy, 50 - 32);
    EXPECT_EQ(renderer_.MeasureSample(font_, u"A", unhinted_), (SampleSize{32, 32}));
    // Opaque black, premultiplied: colour channels 0 and full alpha.
    for (int y : {0, 16, 31})
        for (int x : {0, 16, 31}) {
            const std::uint8_t* p = bitmap->pixels.row(y) + 4 * x;
            EXPECT_EQ(p[0] + p[1] + p[2], 0);
            EXPECT_EQ(p[3], 255) << x << "," << y;
        }
}

// The second square starts one advance (600 units, hinted to whole pixels)
// after the first; a character without a glyph adds neither outline nor
// advance, and blanks add no outline.
TEST_F(SampleOfSquares, ThePenMovesByEachAdvance) {
    const int advance = static_cast<int>(smith::glyphAdvances(font_, u'A').hori);
    ASSERT_EQ(static_cast<float>(advance), smith::glyphAdvances(font_, u'A').hori);
    EXPECT_EQ(renderer_.MeasureSample(font_, u"AA", unhinted_), (SampleSize{advance + 32, 32}));
    EXPECT_EQ(renderer_.MeasureSample(font_, u"A\uE000A", unhinted_),
              (SampleSize{advance + 32, 32}));
    const int space = static_cast<int>(smith::glyphAdvances(font_, u' ').hori);
    const auto spaced = renderer_.RenderSample(&font_, u" A", unhinted_);
    ASSERT_NE(spaced, nullptr);
    EXPECT_EQ(spaced->ox, space);
    EXPECT_EQ(renderer_.RenderSample(&font_, u"   ", unhinted_), nullptr);
    EXPECT_EQ(renderer_.RenderSample(&font_, u"", unhinted_), nullptr);
    EXPECT_EQ(renderer_.RenderSample(nullptr, u"A", unhinted_), nullptr);
}

TEST_F(SampleOfSquares, KerningMovesTheSecondGlyph) {
    const SampleSize plain = renderer_.MeasureSample(font_, u"AD", unhinted_);
    const SampleSize kerned = renderer_.MeasureSample(font_, u"AD", {true, GlyphAdjustment::Off});
    EXPECT_EQ(kerned.width, plain.width - 4);
    // D then A kerns by +2.
    EXPECT_EQ(renderer_.MeasureSample(font_, u"DA", {true, GlyphAdjustment::Off}).width,
              renderer_.MeasureSample(font_, u"DA", unhinted_).width + 2);
}

TEST_F(SampleOfSquares, ALongLineIsCutAt2048Pixels) {
    font_.setSize(1000);
    const std::u16string line(8, u'A');
    const auto bitmap = renderer_.RenderSample(&font_, line, unhinted_);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->pixels.width(), 2048);
    EXPECT_EQ(renderer_.MeasureSample(font_, line, unhinted_).width, 2048);
    // Covered to the last column that is kept.
    EXPECT_EQ(bitmap->pixels.row(bitmap->pixels.height() / 2)[4 * 2047 + 3], 255);
}

// A renderer keeps its memory, not its pictures: a short line after a long
// one is drawn as a fresh renderer draws it.
TEST_F(SampleOfSquares, ARenderAfterALargerOneDrawsTheSame) {
    renderer_.RenderSample(&font_, u"ADADAD", unhinted_);
    const auto reused = renderer_.RenderSample(&font_, u"DA", {true, GlyphAdjustment::Off});
    ASSERT_NE(reused, nullptr);
    SampleRenderer fresh;
    const auto drawn = fresh.RenderSample(&font_, u"DA", {true, GlyphAdjustment::Off});
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(reused->pixels.width(), drawn->pixels.width());
    EXPECT_EQ(reused->pixels.height(), drawn->pixels.height());
    EXPECT_EQ(reused->ox, drawn->ox);
    EXPECT_EQ(reused->oy, drawn->oy);
    EXPECT_TRUE(std::ranges::equal(reused->pixels.pixels(), drawn->pixels.pixels()));
}

// DejaVu Sans kerns A and V: checking the kerning box draws them closer.
TEST(SampleOfDejaVu, KerningDrawsAVCloser) {
    SampleRenderer renderer;
    smith::FontSource font;
    ASSERT_TRUE(font.loadFile(smith::test::kDejaVuSans));
    font.setSize(72);
    const SampleSize plain = renderer.MeasureSample(font, u"AV", {});
    const SampleSize kerned = renderer.MeasureSample(font, u"AV", {true, GlyphAdjustment::Auto});
    EXPECT_LT(kerned.width, plain.width - 2);
    EXPECT_EQ(kerned.height, plain.height);
}

// Italic and bold reach the sample: the slanted line leans right, the bold
// one is wider, as the export's outlines are.
TEST(SampleOfDejaVu, StylesChangeTheLine) {
    SampleRenderer renderer;
    smith::FontSource font;
    ASSERT_TRUE(font.loadFile(smith::test::kDejaVuSans));
    font.setSize(36);
    const SampleSize plain = renderer.MeasureSample(font, u"Il", {});
    font.syntheticItalic = true;
    font.slant = 0.5f;
    EXPECT_GT(renderer.MeasureSample(font, u"Il", {}).width, plain.width + 10);
    font.syntheticItalic = false;
    font.syntheticBold = true;
    font.thickness = 4;
    EXPECT_GE(renderer.MeasureSample(font, u"Il", {}).width, plain.width + 4);
}

}  // namespace
