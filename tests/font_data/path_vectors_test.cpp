// A glyph's outline as drawPath vectors: commands, pixel coordinates, cubics
// as four quadratics each, and their Biliscript text.
#include "font_data/path_vectors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "font/font_source.h"
#include "font/font_test_support.h"

namespace smith {
namespace {

using V = OutlineVertex;
using K = VertexKind;

TEST(CffOutlineTest, CubicsBecomeFourQuadratics) {
    FontSource font;
    ASSERT_TRUE(font.loadFile(test::kCantarell));
    font.setSize(14);
    GlyphOutline out;
    ASSERT_TRUE(font.loadGlyphOutline(u'O', agg::trans_affine(), GlyphAdjustment::Auto, out));
    std::size_t cubics = 0;
    for (const V& v : out.vertices) cubics += v.kind == K::Curve4;
    ASSERT_GT(cubics, 0u);

    std::vector<std::int32_t> commands;
    std::vector<double> coordinates;
    buildPathVectors(out, commands, coordinates);
    std::size_t quadratics = 0;
    for (std::int32_t c : commands) {
        EXPECT_TRUE(c == 1 || c == 2 || c == 3);
        quadratics += c == 3;
    }
    EXPECT_EQ(quadratics, cubics / 3 * 4);
}

TEST(PathVectorsTest, BuildsCommandsAndPixelCoordinates) {
    GlyphOutline outline{{{0, 0, K::MoveTo},
                          {64, 0, K::LineTo},
                          {96, 32, K::Curve3},
                          {64, 64, K::Curve3},
                          {0, 0, K::MoveTo},
                          {0, 64, K::Curve4},
                          {64, 64, K::Curve4},
                          {64, 0, K::Curve4}}};
    std::vector<std::int32_t> commands;
    std::vector<double> coordinates;
    buildPathVectors(outline, commands, coordinates);
    EXPECT_EQ(commands, (std::vector<std::int32_t>{1, 2, 3, 1, 3, 3, 3, 3}));
    ASSERT_EQ(coordinates.size(), 2u + 2 + 4 + 2 + 16);
    EXPECT_EQ(std::vector<double>(coordinates.begin(), coordinates.begin() + 10),
              (std::vector<double>{0, 0, 1, 0, 1.5, 0.5, 1, 1, 0, 0}));
    EXPECT_EQ(coordinates.back(), 0);  // the cubic's end point (1, 0) ends the last piece
    EXPECT_EQ(coordinates[coordinates.size() - 2], 1);
}

TEST(PathVectorsTest, FormatsSixSignificantDigits) {
    // 12.515625 = 801/64 is written 12.5156, −0.5 as -0.5, 100 as 100.
    GlyphOutline outline{{{6400, 801, K::MoveTo}, {-32, 0, K::LineTo}}};
    const PathTexts texts = formatPathVectors(outline);
    EXPECT_EQ(texts.commands, u"$.toIntVector([1,2])");
    EXPECT_EQ(texts.coordinates, u"$.toNumberVector([100,12.5156,-0.5,0])");
}

TEST(PathVectorsTest, EmptyOutlineGivesEmptyBrackets) {
    const PathTexts texts = formatPathVectors(GlyphOutline{});
    EXPECT_EQ(texts.commands, u"$.toIntVector([])");
    EXPECT_EQ(texts.coordinates, u"$.toNumberVector([])");
}

}  // namespace
}  // namespace smith
