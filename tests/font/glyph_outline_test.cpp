#include "font/glyph_outline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "font/font_source.h"
#include "font/font_test_support.h"
#include "font/freetype_access.h"

namespace smith {
namespace {

using test::fixture;
using test::shiftedDown;
using V = OutlineVertex;
using K = VertexKind;

}  // namespace

void PrintTo(const OutlineVertex& v, std::ostream* os) {
    static const char* const kinds[] = {"MoveTo", "LineTo", "Curve3", "Curve4"};
    *os << kinds[static_cast<int>(v.kind)] << "(" << v.x << ", " << v.y << ")";
}

namespace {

constexpr char kOn = FT_CURVE_TAG_ON;
constexpr char kConic = FT_CURVE_TAG_CONIC;
constexpr char kCubic = FT_CURVE_TAG_CUBIC;

// An FT_Outline over vectors, for contours no font file can carry.
struct MemoryOutline {
    std::vector<FT_Vector> points;
    std::vector<char> tags;
    std::vector<short> contours;

    FT_Outline outline() {
        FT_Outline o{};
        o.n_contours = static_cast<short>(contours.size());
        o.n_points = static_cast<short>(points.size());
        o.points = points.data();
        o.tags = tags.data();
        o.contours = contours.data();
        return o;
    }
};

struct DecomposeCase {
    const char* what;
    MemoryOutline input;
    bool result;
    std::vector<OutlineVertex> expected;  // identity transform: y is negated
};

class DecomposeTest : public testing::TestWithParam<DecomposeCase> {};

TEST_P(DecomposeTest, WalksTheContours) {
    DecomposeCase t = GetParam();
    GlyphOutline out;
    const FT_Outline outline = t.input.outline();
    EXPECT_EQ(decomposeOutline(outline, agg::trans_affine(), out), t.result);
    EXPECT_EQ(out.vertices, t.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Contours, DecomposeTest,
    testing::Values(
        DecomposeCase{"straight_edges_close_implicitly",
                      {{{0, 0}, {0, 64}, {64, 64}}, {kOn, kOn, kOn}, {2}},
                      true,
                      {{0, 0, K::MoveTo}, {0, -63, K::LineTo}, {64, -63, K::LineTo}}},
        DecomposeCase{"conic_between_on_points",
                      {{{0, 0}, {64, 128}, {128, 0}}, {kOn, kConic, kOn}, {2}},
                      true,
                      {{0, 0, K::MoveTo}, {64, -127, K::Curve3}, {128, 0, K::Curve3}}},
        DecomposeCase{"two_conics_meet_at_their_midpoint",
                      {{{0, 0}, {0, 64}, {64, 64}, {64, 0}}, {kOn, kConic, kConic, kOn}, {3}},
                      true,
                      {{0, 0, K::MoveTo},
                       {0, -63, K::Curve3},
                       {32, -63, K::Curve3},
                       {64, -63, K::Curve3},
                       {64, 0, K::Curve3}}},
        DecomposeCase{
            "trailing_conic_closes_to_start",
            {{{0, 0}, {64, 0}, {64, 64}}, {kOn, kOn, kConic}, {2}},
            true,
            {{0, 0, K::MoveTo}, {64, 0, K::LineTo}, {64, -63, K::Curve3}, {0, 0, K::Curve3}}},
        // Midpoints are integer halves rounded toward zero: (-3 + 0) / 2 = -1,
        // stored as 0 (a floor would give -2, stored as -1); -3 is stored as -2.
        DecomposeCase{"all_conic_starts_at_integer_midpoint",
                      {{{-3, 0}, {0, 0}}, {kConic, kConic}, {1}},
                      true,
                      {{0, 0, K::MoveTo},
                       {-2, 0, K::Curve3},
                       {0, 0, K::Curve3},
                       {0, 0, K::Curve3},
                       {0, 0, K::Curve3}}},
        DecomposeCase{
            "cubic_segment",
            {{{0, 0}, {0, 64}, {64, 64}, {64, 0}}, {kOn, kCubic, kCubic, kOn}, {3}},
            true,
            {{0, 0, K::MoveTo}, {0, -63, K::Curve4}, {64, -63, K::Curve4}, {64, 0, K::Curve4}}},
        DecomposeCase{
            "trailing_cubic_closes_to_start",
            {{{0, 0}, {0, 64}, {64, 64}}, {kOn, kCubic, kCubic}, {2}},
            true,
            {{0, 0, K::MoveTo}, {0, -63, K::Curve4}, {64, -63, K::Curve4}, {0, 0, K::Curve4}}},
        // A contour that starts with a cubic control stops the walk; the
        // contours before it are kept.
        DecomposeCase{"cubic_first_point_keeps_earlier_contours",
                      {{{0, 0}, {64, 0}, {64, 64}, {0, 0}, {64, 64}, {64, 0}},
                       {kOn, kOn, kOn, kCubic, kCubic, kOn},
                       {2, 5}},
                      false,
                      {{0, 0, K::MoveTo}, {64, 0, K::LineTo}, {64, -63, K::LineTo}}},
        DecomposeCase{"lone_cubic_control",
                      {{{0, 0}, {0, 64}, {64, 64}}, {kOn, kCubic, kOn}, {2}},
                      false,
                      {{0, 0, K::MoveTo}}},
        DecomposeCase{"cubic_after_conic",
                      {{{0, 0}, {0, 64}, {64, 64}, {64, 0}}, {kOn, kConic, kCubic, kCubic}, {3}},
                      false,
                      {{0, 0, K::MoveTo}}},
        DecomposeCase{
            "contour_end_beyond_the_points", {{{0, 0}, {0, 64}}, {kOn, kOn}, {5}}, false, {}}),
    [](const testing::TestParamInfo<DecomposeCase>& info) { return info.param.what; });

TEST(DecomposeTest, RoundsHalfUpTowardZero) {
    // trunc(v × 64 + 0.5): positive values stay, negative ones move up by one
    // unit, and exactly −3/64 gives −2.5, stored as −2.
    MemoryOutline m{{{5, -5}, {-5, 0}, {-3, 3}}, {kOn, kOn, kOn}, {2}};
    const FT_Outline outline = m.outline();
    GlyphOutline out;
    ASSERT_TRUE(decomposeOutline(outline, agg::trans_affine(), out));
    EXPECT_EQ(out.vertices,
              (std::vector<V>{{5, 5, K::MoveTo}, {-4, 0, K::LineTo}, {-2, -2, K::LineTo}}));
}

TEST(DecomposeTest, AppliesTheTransformAfterTheFlip) {
    MemoryOutline m{{{64, 128}}, {kOn}, {0}};
    const FT_Outline outline = m.outline();
    GlyphOutline out;
    ASSERT_TRUE(decomposeOutline(outline, agg::trans_affine(2, 0, 0, 1, 10, 17), out));
    // x = 2 × 1 + 10, y = −2 + 17, in 1/64 pixel.
    EXPECT_EQ(out.vertices, (std::vector<V>{{12 * 64, 15 * 64, K::MoveTo}}));
}

// The fixture font at 48 points: 64 pixels per em, one unit = 1/16 pixel = 4/64.
class FixtureOutlineTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(font.loadFile(fixture("outlines.ttf")));
        font.setSize(48);
        ASSERT_EQ(font.ascender, 50);  // 800 units
    }
    GlyphOutline load(char16_t c, double ty = 0) {
        GlyphOutline out;
        EXPECT_TRUE(font.loadGlyphOutline(c, shiftedDown(ty), GlyphAdjustment::Off, out));
        return out;
    }
    FontSource font;
};

TEST_F(FixtureOutlineTest, OffCurveOnlyContourIsAllQuadratics) {
    // Points (256,0) (512,256) (256,512) (0,256) units, all off-curve; y is
    // negative above the baseline, so each stored y is one unit greater.
    EXPECT_EQ(load(u'O').vertices, (std::vector<V>{{512, -511, K::MoveTo},
                                                   {1024, 0, K::Curve3},
                                                   {1536, -511, K::Curve3},
                                                   {2048, -1023, K::Curve3},
                                                   {1536, -1535, K::Curve3},
                                                   {1024, -2047, K::Curve3},
                                                   {512, -1535, K::Curve3},
                                                   {0, -1023, K::Curve3},
                                                   {512, -511, K::Curve3}}));
}

TEST_F(FixtureOutlineTest, OffCurveFirstStartsAtTheLastPoint) {
    // Points (0,512) off, (512,512) (512,0) (0,0) on: (0,0) starts the contour
    // and is not visited again.
    EXPECT_EQ(load(u'D').vertices, (std::vector<V>{{0, 0, K::MoveTo},
                                                   {0, -2047, K::Curve3},
                                                   {2048, -2047, K::Curve3},
                                                   {2048, 0, K::LineTo}}));
}

TEST_F(FixtureOutlineTest, AscenderOriginPutsTheBaselineAtTheAscender) {
    const GlyphOutline square = load(u'A', font.ascender);
    // The baseline (y = 0 up) lands at 50 pixels down, the top of the square
    // (32 pixels up) at 18.
    EXPECT_EQ(square.vertices.front(), (V{0, 50 * 64, K::MoveTo}));
    EXPECT_EQ(square.vertices[1], (V{0, 18 * 64, K::LineTo}));
}

TEST_F(FixtureOutlineTest, NegativeBearingRoundsUp) {
    // x = −1 unit = −4/64 pixel is stored as −3, +1 unit as 4.
    const GlyphOutline near = load(u'N');
    EXPECT_EQ(near.vertices.front().x, -3);
    EXPECT_EQ(near.vertices[2].x, 4);
}

TEST_F(FixtureOutlineTest, SpaceLoadsWithNoVertices) {
    EXPECT_TRUE(load(u' ').vertices.empty());
}

TEST_F(FixtureOutlineTest, MissingOrBrokenGlyphDoesNotLoad) {
    GlyphOutline out;
    EXPECT_FALSE(font.loadGlyphOutline(u'Z', agg::trans_affine(), GlyphAdjustment::Auto, out));
    FontSource broken;
    ASSERT_TRUE(broken.loadFile(fixture("broken_glyph.ttf")));
    broken.setSize(14);
    for (GlyphAdjustment mode :
         {GlyphAdjustment::Auto, GlyphAdjustment::Force, GlyphAdjustment::Off}) {
        EXPECT_TRUE(broken.loadGlyphOutline(u'A', agg::trans_affine(), mode, out));
        EXPECT_FALSE(broken.loadGlyphOutline(u'B', agg::trans_affine(), mode, out));
    }
}

// Our walk against FreeType's own decomposition of DejaVu Sans at 14 points:
// the same points in the same order, less the closing line FreeType adds.
struct Recorded {
    std::vector<V> vertices;
    std::size_t contourStart = 0;

    static V map(const FT_Vector* p, K kind) {
        auto stored = [](double v) { return static_cast<std::int32_t>(std::trunc(v * 64 + 0.5)); };
        return V{stored(p->x / 64.0), stored(-(p->y / 64.0) + 17), kind};
    }
    void dropClosingLine() {
        if (vertices.size() > contourStart + 1 && vertices.back().kind == K::LineTo &&
            vertices.back().x == vertices[contourStart].x &&
            vertices.back().y == vertices[contourStart].y)
            vertices.pop_back();
    }
};

TEST(FreeTypeAgreementTest, DejaVuOutlinesMatchFreeTypeDecomposition) {
    FontSource font;
    ASSERT_TRUE(font.loadFile(test::kDejaVuSans));
    font.setSize(14);
    ASSERT_EQ(font.ascender, 17);
    FT_Outline_Funcs funcs{};
    funcs.move_to = [](const FT_Vector* to, void* user) {
        auto* r = static_cast<Recorded*>(user);
        r->dropClosingLine();
        r->contourStart = r->vertices.size();
        r->vertices.push_back(Recorded::map(to, K::MoveTo));
        return 0;
    };
    funcs.line_to = [](const FT_Vector* to, void* user) {
        static_cast<Recorded*>(user)->vertices.push_back(Recorded::map(to, K::LineTo));
        return 0;
    };
    funcs.conic_to = [](const FT_Vector* c, const FT_Vector* to, void* user) {
        auto* r = static_cast<Recorded*>(user);
        r->vertices.push_back(Recorded::map(c, K::Curve3));
        r->vertices.push_back(Recorded::map(to, K::Curve3));
        return 0;
    };
    funcs.cubic_to = [](const FT_Vector*, const FT_Vector*, const FT_Vector*, void*) { return 1; };

    for (char16_t c : std::u16string(u"AVag@%&8é")) {
        GlyphOutline ours;
        ASSERT_TRUE(
            font.loadGlyphOutline(c, shiftedDown(font.ascender), GlyphAdjustment::Auto, ours));
        ASSERT_EQ(FT_Load_Glyph(freetypeFace(font), font.glyphIndex(c), FT_LOAD_NO_BITMAP), 0);
        Recorded theirs;
        ASSERT_EQ(FT_Outline_Decompose(&freetypeFace(font)->glyph->outline, &funcs, &theirs), 0);
        theirs.dropClosingLine();
        EXPECT_EQ(ours.vertices, theirs.vertices) << "character " << static_cast<int>(c);
    }
}

}  // namespace
}  // namespace smith
