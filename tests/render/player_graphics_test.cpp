// The player's drawing rules, shown with small scripts: when fills are
// painted, what the line style strokes, how gradients map their box, and what
// the player clamps.
#include "render/player_graphics.h"

#include <gtest/gtest.h>

#include <string>

#include "render/image_compare.h"
#include "render/preview.h"

namespace {

using smith::testing::pixel;

// The drawing calls after the script form's three set-up lines, painted into
// a transparent image of the given size at the given scale.
smith::render::image draw(const std::string& calls, int width, int height, double scale = 1) {
    const std::string script =
        "var shape = $.createShape({});\nshape.transform.matrix3D = null;\n"
        "var g = shape.graphics;\n" +
        calls;
    const auto drawing =
        std::get<smith::render::player_graphics>(smith::render::read_document(script));
    smith::render::view_options view;
    view.scale = scale;
    view.size = std::pair(width, height);
    return smith::render::render_drawing(drawing, view);
}

const std::string square =
    "g.drawPath($.toIntVector([1,2,2,2]),$.toNumberVector([10,10,30,10,30,30,10,30]),\"evenOdd\");"
    "\n";

TEST(PlayerFill, IsClosedAndPaintedAtEndFill) {
    // Two sides of a triangle; the fill closes the third.
    const auto picture = draw(
        "g.beginFill(0xff0000);\ng.moveTo(0,0);\ng.lineTo(40,0);\n"
        "g.lineTo(0,40);\ng.endFill();\n",
        40, 40);
    EXPECT_EQ(pixel(picture, 10, 10), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(pixel(picture, 30, 30)[3], 0);
}

TEST(PlayerFill, IsPaintedWhenTheNextFillBeginsAndWhenTheDrawingEnds) {
    const auto picture = draw("g.beginFill(0xff0000);\n" + square +
                                  "g.beginFill(0x0000ff);\n"
                                  "g.drawPath($.toIntVector([1,2,2,2]),$.toNumberVector([20,20,40,"
                                  "20,40,40,20,40]),\"evenOdd\");\n",
                              50, 50);
    EXPECT_EQ(pixel(picture, 12, 12), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(pixel(picture, 25, 25), (std::array<int, 4>{0, 0, 255, 255}))
        << "the later fill on top";
    EXPECT_EQ(pixel(picture, 35, 35), (std::array<int, 4>{0, 0, 255, 255}));
}

struct WindingCase {
    const char* winding;
    int hole_alpha;
};

class PlayerSubpaths : public testing::TestWithParam<WindingCase> {};

// A move inside a fill starts another subpath of the same fill: two squares
// drawn the same way round, one in the other, with drawPath's winding.
TEST_P(PlayerSubpaths, BelongToTheSameFill) {
    const auto picture =
        draw(std::string("g.beginFill(0x00ff00);\n"
                         "g.drawPath($.toIntVector([1,2,2,2,1,2,2,2]),$.toNumberVector([0,0,40,0,"
                         "40,40,0,40,10,10,30,10,30,30,10,30]),\"") +
                 GetParam().winding + "\");\ng.endFill();\n",
             40, 40);
    EXPECT_EQ(pixel(picture, 20, 20)[3], GetParam().hole_alpha);
    EXPECT_EQ(pixel(picture, 5, 5)[3], 255);
}

INSTANTIATE_TEST_SUITE_P(Windings, PlayerSubpaths,
                         testing::Values(WindingCase{"evenOdd", 0}, WindingCase{"nonZero", 255}));

TEST(PlayerLineStyle, StrokesAFillOnTopOfItButNotItsClosingEdge) {
    // Two sides drawn from (10, 10): right to (30, 10), down to (30, 30).
    const auto picture = draw(
        "g.lineStyle(4,0x0000ff, 1.000000,true,\"none\",\"none\",\"miter\",4);\n"
        "g.beginFill(0xff0000);\n"
        "g.drawPath($.toIntVector([1,2,2]),$.toNumberVector([10,10,30,10,30,"
        "30]),\"evenOdd\");\ng.endFill();\n",
        40, 40);
    EXPECT_EQ(pixel(picture, 20, 10), (std::array<int, 4>{0, 0, 255, 255}))
        << "stroke over the fill";
    EXPECT_EQ(pixel(picture, 25, 18), (std::array<int, 4>{255, 0, 0, 255})) << "the fill";
    // Just outside the closing edge from (30, 30) back to (10, 10).
    EXPECT_EQ(pixel(picture, 18, 21)[3], 0);
}

TEST(PlayerLineStyle, StaysUntilTheNextLineStyle) {
    const std::string stroke_then_fill =
        "g.lineStyle(2,0x0000ff, 1.000000,true,\"none\",\"none\",\"miter\",4);\n"
        "g.drawPath($.toIntVector([1,2]),$.toNumberVector([0,45,50,45]),\"evenOdd\");\n";
    const auto stroked =
        draw(stroke_then_fill + "g.beginFill(0xff0000);\n" + square + "g.endFill();\n", 50, 50);
    EXPECT_EQ(pixel(stroked, 20, 10)[2], 255) << "the fill's edge is stroked too";
    const auto cleared = draw(
        stroke_then_fill + "g.lineStyle();\ng.beginFill(0xff0000);\n" + square + "g.endFill();\n",
        50, 50);
    EXPECT_EQ(pixel(cleared, 20, 10)[2], 0);
    EXPECT_EQ(pixel(cleared, 20, 45)[2], 255);
}

TEST(PlayerLineStyle, ThicknessIsClampedTo255AndZeroIsAHairline) {
    const std::string line =
        "g.drawPath($.toIntVector([1,2]),$.toNumberVector([0,150,300,150]),\"evenOdd\");\n";
    const auto thick = draw(
        "g.lineStyle(1000,0x000000, 1,true,\"none\",\"none\",\"miter\",4);\n" + line, 300, 300);
    EXPECT_EQ(pixel(thick, 100, 150 - 127)[3], 255);
    EXPECT_EQ(pixel(thick, 100, 150 - 129)[3], 0);
    // At scale 4 a hairline is still one pixel: on the line at y = 600.
    const auto hair = draw(
        "g.lineStyle(0,0x000000, 1,true,\"none\",\"none\",\"miter\",4);\n" + line, 100, 700, 4);
    EXPECT_EQ(pixel(hair, 50, 599)[3], 128);
    EXPECT_EQ(pixel(hair, 50, 600)[3], 128);
    EXPECT_EQ(pixel(hair, 50, 598)[3], 0);
}

TEST(PlayerLineStyle, AMiterReachesItsLimitInThicknessesFromTheCorner) {
    // A corner of 14.25 degrees at (40, 25.5), drawn 2 wide: its miter would
    // reach 4.04 thicknesses (8.08 pixels) to the right of the corner.
    const std::string corner =
        "g.drawPath($.toIntVector([1,2,2]),$.toNumberVector([0,20.5,40,25.5,"
        "0,30.5]),\"evenOdd\");\n";
    auto rightmost = [&](const char* limit) {
        const auto picture =
            draw(std::string("g.lineStyle(2,0x000000, 1,true,\"none\",\"none\",\"miter\",") +
                     limit + ");\n" + corner,
                 60, 60);
        int x = 59;
        while (x > 0 && pixel(picture, x, 25)[3] <= 8) --x;
        return x;
    };
    EXPECT_EQ(rightmost("1"), 41);    // cut off 2 pixels from the corner
    EXPECT_EQ(rightmost("3"), 45);    // cut off 6 pixels from the corner
    EXPECT_EQ(rightmost("255"), 47);  // the whole miter, its tip at 48.08
    EXPECT_EQ(rightmost("0.25"), 41) << "below 1 the player takes 1";
}

TEST(PlayerGradient, MapsTheBoxThroughTheMatrix) {
    // The writer's gradient from x = 0 to x = 100: the box scaled by 100 / 1638.4.
    const auto picture = draw(
        "g.beginGradientFill(\"linear\",[0xff0000,0x0000ff],[1,1],[0x00,0xff],$.createMatrix("
        "0.061035,0.000000,0.000000,1.000000,50.000000,0.000000),\"pad\",\"rgb\",0.000000);\n"
        "g.drawPath($.toIntVector([1,2,2,2]),$.toNumberVector([0,0,100,0,100,10,0,10]),\"evenOdd\")"
        ";\n",
        100, 10);
    EXPECT_GT(pixel(picture, 0, 5)[0], 250);
    EXPECT_NEAR(pixel(picture, 50, 5)[0], 126, 3);
    EXPECT_GT(pixel(picture, 99, 5)[2], 250);
}

TEST(PlayerGradient, PutsTheFocalPointOnTheBoxXAxis) {
    // A radial gradient of radius 50 around (50, 50), focal ratio 0.5: the
    // first stop's colour sits 25 right of the centre.
    const auto picture = draw(
        "g.beginGradientFill(\"radial\",[0xff0000,0x0000ff],[1,1],[0x00,0xff],$.createMatrix("
        "0.061035,0,0,0.061035,50,50),\"pad\",\"rgb\",0.5);\n"
        "g.drawPath($.toIntVector([1,2,2,2]),$.toNumberVector([0,0,100,0,100,100,0,100]),"
        "\"evenOdd\");\n",
        100, 100);
    EXPECT_GT(pixel(picture, 75, 50)[0], 245);
    EXPECT_LT(pixel(picture, 50, 50)[0], 230);
    EXPECT_GT(pixel(picture, 99, 50)[2], 245);
}

TEST(PlayerGradient, LineGradientStyleColoursTheLineStyle) {
    const std::string gradient =
        "g.lineGradientStyle(\"linear\",[0xff0000,0x0000ff],[1,1],[0x00,0xff],$.createMatrix("
        "0.061035,0,0,1,50,0),\"pad\",\"rgb\",0);\n";
    const std::string line =
        "g.drawPath($.toIntVector([1,2]),$.toNumberVector([0,5,100,5]),\"evenOdd\");\n";
    const auto picture =
        draw("g.lineStyle(6,0x00ff00, 1,true,\"none\",\"none\",\"miter\",4);\n" + gradient + line,
             100, 10);
    EXPECT_GT(pixel(picture, 1, 5)[0], 245);
    EXPECT_GT(pixel(picture, 98, 5)[2], 245);
    EXPECT_EQ(pixel(picture, 50, 5)[1], 0);
    // Without a line style the player ignores it.
    const auto nothing = draw(gradient + line, 100, 10);
    EXPECT_EQ(pixel(nothing, 50, 5)[3], 0);
}

TEST(PlayerFill, AlphaIsClampedAndColoursPremultiplied) {
    EXPECT_EQ(pixel(draw("g.beginFill(0x00ff00, 0.5);\n" + square, 40, 40), 20, 20),
              (std::array<int, 4>{0, 128, 0, 128}));
    EXPECT_EQ(pixel(draw("g.beginFill(0x00ff00, 7);\n" + square, 40, 40), 20, 20),
              (std::array<int, 4>{0, 255, 0, 255}));
    EXPECT_EQ(pixel(draw("g.beginFill(0x00ff00, -1);\n" + square, 40, 40), 20, 20)[3], 0);
}

TEST(PlayerBounds, FitTheImageFromTheOriginToTheDrawingsFarEdges) {
    const auto drawing = std::get<smith::render::player_graphics>(smith::render::read_document(
        "var shape = $.createShape({});\nshape.transform.matrix3D = null;\nvar g = "
        "shape.graphics;\n"
        "g.beginFill(0);\n" +
        square +
        "g.lineStyle(4,0, "
        "1,true,\"none\",\"round\",\"round\",4);\ng.moveTo(35,5);\ng.lineTo(40,5);\n"));
    smith::render::view_options view;
    auto fitted = smith::render::render_drawing(drawing, view);
    EXPECT_EQ(fitted.width(), 42);   // the round cap reaches 2 beyond x = 40
    EXPECT_EQ(fitted.height(), 30);  // the square's bottom
    view.scale = 2;
    fitted = smith::render::render_drawing(drawing, view);
    EXPECT_EQ(fitted.width(), 84);
    EXPECT_EQ(fitted.height(), 60);
}

}  // namespace
