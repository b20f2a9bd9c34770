// The sample line: its bitmap's size and offsets for known outlines, the pen
// rules (advances, missing glyphs, kerning), the 2048-pixel limit, and the
// pixels themselves, none of them cut off.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "apps/glyphsmith/sample.h"
#include "apps/glyphsmith/sample_placement.h"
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

// The rasteriser counts the pixels that the square's right and bottom edges
// lie on as touched, though it covers nothing of them: the bitmap holds them
// too, one transparent column and row beyond the square.
TEST_F(SampleOfSquares, OneSquareFillsItsBitmapBelowTheAscenderLine) {
    const auto bitmap = renderer_.RenderSample(&font_, u"A", unhinted_);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->pixels.width(), 33);
    EXPECT_EQ(bitmap->pixels.height(), 33);
    EXPECT_EQ(bitmap->ox, 0);
    EXPECT_EQ(bitmap->oy, 50 - 32);
    EXPECT_EQ(renderer_.MeasureSample(font_, u"A", unhinted_), (SampleSize{33, 33}));
    // Opaque black, premultiplied: colour channels 0 and full alpha.
    for (int y : {0, 16, 31})
        for (int x : {0, 16, 31}) {
            const std::uint8_t* p = bitmap->pixels.row(y) + 4 * x;
            EXPECT_EQ(p[0] + p[1] + p[2], 0);
            EXPECT_EQ(p[3], 255) << x << "," << y;
        }
    for (int i : {0, 16, 32}) {
        EXPECT_EQ(bitmap->pixels.row(i)[4 * 32 + 3], 0) << i;
        EXPECT_EQ(bitmap->pixels.row(32)[4 * i + 3], 0) << i;
    }
}

// The second square starts one advance (600 units, hinted to whole pixels)
// after the first; a character without a glyph adds neither outline nor
// advance, and blanks add no outline.
TEST_F(SampleOfSquares, ThePenMovesByEachAdvance) {
    const int advance = static_cast<int>(smith::glyphAdvances(font_, u'A').hori);
    ASSERT_EQ(static_cast<float>(advance), smith::glyphAdvances(font_, u'A').hori);
    EXPECT_EQ(renderer_.MeasureSample(font_, u"AA", unhinted_), (SampleSize{advance + 33, 33}));
    EXPECT_EQ(renderer_.MeasureSample(font_, u"A\uE000A", unhinted_),
              (SampleSize{advance + 33, 33}));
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

// Scaled down, a line beyond 2048 pixels is drawn whole: its bitmap is the
// scaled width of the line it cuts, and covered to the last glyph's edge.
TEST_F(SampleOfSquares, AScaledLineIsDrawnWhole) {
    font_.setSize(1000);
    const std::u16string line(8, u'A');
    const auto cut = renderer_.RenderSample(&font_, line, unhinted_);
    ASSERT_NE(cut, nullptr);
    const int whole = cut->line_width;
    EXPECT_GT(whole, 2048);
    SampleOptions quarter = unhinted_;
    quarter.scale = 0.25;
    const auto scaled = renderer_.RenderSample(&font_, line, quarter);
    ASSERT_NE(scaled, nullptr);
    EXPECT_NEAR(scaled->pixels.width(), whole / 4.0, 2);
    EXPECT_EQ(scaled->line_width, scaled->pixels.width());
    EXPECT_EQ(scaled->ox, cut->ox / 4);
    const int w = scaled->pixels.width();
    EXPECT_EQ(scaled->pixels.row(scaled->pixels.height() / 2)[4 * (w - 3) + 3], 255);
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

// Every pixel the rasteriser touches lies inside the bitmap: the same line
// painted on an image with a margin around the bitmap's place puts the same
// coverage at the same pixels and nothing in the margin.
struct LineCase {
    const char* name;
    std::filesystem::path font;
    std::u16string text;
    int size;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class SampleHoldsEveryPixel : public testing::TestWithParam<LineCase> {};

TEST_P(SampleHoldsEveryPixel, AsAWiderImageDoes) {
    const LineCase& c = GetParam();
    smith::FontSource font;
    ASSERT_TRUE(font.loadFile(c.font));
    font.setSize(c.size);
    SampleRenderer renderer;
    const auto bitmap = renderer.RenderSample(&font, c.text, {});
    ASSERT_NE(bitmap, nullptr);
    const int w = bitmap->pixels.width(), h = bitmap->pixels.height();

    constexpr int margin = 4;
    smith::render::image wide(w + 2 * margin, h + 2 * margin);
    smith::render::coverage line;
    SampleRenderer layout;
    layout.LayOutSample(font, c.text, {}, line, margin - bitmap->ox, margin - bitmap->oy);
    smith::render::canvas(wide).paint(line, agg::rgba8(0, 0, 0, 255));

    int differing = 0, in_margin = 0;
    for (int y = 0; y < wide.height(); ++y)
        for (int x = 0; x < wide.width(); ++x) {
            const std::uint8_t alpha = wide.row(y)[4 * x + 3];
            const bool inside = x >= margin && x < margin + w && y >= margin && y < margin + h;
            if (!inside)
                in_margin += alpha != 0;
            else
                differing += alpha != bitmap->pixels.row(y - margin)[4 * (x - margin) + 3];
        }
    EXPECT_EQ(in_margin, 0);
    EXPECT_EQ(differing, 0);
}

// Noto Sans's "m" at 14 ends in a stem that covers part of its last column.
INSTANTIATE_TEST_SUITE_P(
    Lines, SampleHoldsEveryPixel,
    testing::Values(
        LineCase{"NotoSansM", "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf", u"m", 14},
        LineCase{"NotoSansDefaultSample", "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
                 u"QwertyuiopAsdfghjklZxcvbnm", 14},
        LineCase{"DejaVuSansLarge", smith::test::kDejaVuSans, u"AVToday", 72},
        LineCase{"SquaresOnWholePixels", smith::test::fixture("outlines.ttf"), u"AD", 48}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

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

// How a line fits across a dialog of 700 pixels whose sample edit leaves 30
// on its two sides, on a screen that holds 1000 (or 600, less than the
// template): a long line widens the window, one beyond the screen is scaled
// so that it and its offset fill the edit.
struct FitCase {
    const char* name;
    int width, ox, max_width;
    glyphsmith::SampleFit fit;
};

void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

class FitSample : public testing::TestWithParam<FitCase> {};

TEST_P(FitSample, WidensThenScales) {
    const FitCase& c = GetParam();
    EXPECT_EQ(glyphsmith::fit_sample(700, 30, c.width, c.ox, c.max_width), c.fit);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, FitSample,
    testing::Values(FitCase{"Short", 300, 2, 1000, {700, 1}},
                    FitCase{"FillingTheEdit", 666, -2, 1000, {700, 1}},
                    FitCase{"OnePixelMore", 667, -2, 1000, {701, 1}},
                    FitCase{"Wider", 900, 5, 1000, {940, 1}},
                    FitCase{"AsWideAsTheScreen", 960, 5, 1000, {1000, 1}},
                    FitCase{"BeyondTheScreen", 1200, -10, 1000, {1000, 970.0 / 1220}},
                    FitCase{"ScreenNarrowerThanTheTemplate", 1000, 0, 600, {700, 0.67}},
                    FitCase{"Nothing", 0, 0, 1000, {700, 1}}),
    [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

}  // namespace
