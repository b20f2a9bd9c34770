// The BAS reader of the preview (its refusals, with line and column, are in
// document_reader_test), the SVG path data it reads, and the painting of path objects as the player
// paints them: the viewBox scaled to the width, the border centred and clipped, zIndex order,
// alphas.
#include <gtest/gtest.h>

#include <string>

#include "render/bas_picture.h"
#include "render/image_compare.h"
#include "render/preview.h"
#include "render/read_error.h"
#include "render/svg_path_data.h"

namespace {

using smith::render::bas_document;
using smith::render::read_document;
using smith::testing::pixel;

bas_document read_bas_text(const std::string& text) {
    return std::get<bas_document>(read_document(text));
}

// A 100 x 100 stage on black, so that white and alpha show.
smith::render::image painted(const std::string& text, int side = 100) {
    smith::render::view_options view;
    view.size = std::pair(side, side);
    view.background = agg::rgba8(0, 0, 0, 255);
    return smith::render::render_bas(read_bas_text(text), view);
}

// A path object filling the viewBox 0 0 10 10 with data d, on the whole
// stage's width.
std::string whole_stage_path(const std::string& d, const std::string& more = "") {
    return "def path p {\n  d = \"" + d + "\"\n  viewBox = \"0 0 10 10\"\n  width = 100%\n" + more +
           "}\n";
}

TEST(BasReader, ReadsEveryValueForm) {
    const bas_document d = read_bas_text(
        "/* a comment */ def text g { content = \" \" x = 25% y = -4 alpha = 0.5 }\n"
        "def path p { // the drawing\n"
        "  d = 'M 0 0 H 10' viewBox = \"-1,2 30 40\" x = 1.5e1 y = 50% width = 20% height = 7\n"
        "  fillColor = 0x00A1d6 fillAlpha = .25 borderWidth = 2 borderColor = 16777215\n"
        "  borderAlpha = 1 zIndex = -3 scale = 2 duration = 1h5m30.5s250ms parent = \"g\"\n"
        "}\n"
        "{ set g { x = [50%, \"ease-in\"] } 2s, \"linear\" set p {} 0ms }\n"
        "then set g {} 1m\n");
    ASSERT_EQ(d.objects.size(), 2u);
    const auto& p = d.objects[1];
    EXPECT_EQ(d.objects[0].x.value, 25);
    EXPECT_TRUE(d.objects[0].x.percent);
    EXPECT_EQ(d.objects[0].alpha, 0.5);
    EXPECT_EQ(p.x.value, 15);
    EXPECT_FALSE(p.x.percent);
    ASSERT_TRUE(p.view_box && p.width && p.height);
    EXPECT_EQ(p.view_box->x, -1);
    EXPECT_EQ(p.view_box->height, 40);
    EXPECT_FALSE(p.height->percent);
    EXPECT_EQ(p.fill_colour, 0x00A1D6u);
    EXPECT_EQ(p.fill_alpha, 0.25);
    EXPECT_EQ(p.border_colour, 0xFFFFFFu);
    EXPECT_EQ(p.z_index, -3);
    EXPECT_EQ(p.duration, 3600 + 5 * 60 + 30.5 + 0.25);
    EXPECT_EQ(p.parent, std::optional<std::size_t>(0));
}

TEST(BasReader, DefaultsAreThePlayers) {
    const bas_document d = read_bas_text("def path p { d = \"M0 0\" }");
    const auto& p = d.objects[0];
    EXPECT_EQ(p.fill_colour, 0xFFFFFFu);
    EXPECT_EQ(p.fill_alpha, 1);
    EXPECT_EQ(p.border_width, 0);
    EXPECT_EQ(p.border_colour, 0u);
    EXPECT_EQ(p.border_alpha, 1);
    EXPECT_FALSE(p.duration);  // the player's rule: 4 s, or until its last set ends
    EXPECT_EQ(p.scale, 1);
}

// Path data in a compact or relative form draws what its long form draws.
struct SamePath {
    const char* name;
    const char* data;
    const char* long_form;
};

class PathDataForms : public testing::TestWithParam<SamePath> {};

TEST_P(PathDataForms, DrawTheLongForm) {
    const SamePath& c = GetParam();
    const auto picture = painted(whole_stage_path(c.data));
    const auto expected = painted(whole_stage_path(c.long_form));
    const auto difference = smith::testing::compare(picture, expected, 0);
    EXPECT_EQ(difference.largest, 0) << smith::testing::describe(difference);
    EXPECT_GT(smith::testing::compare(picture, painted("def text nothing {}"), 0).pixels_over, 0u)
        << "nothing drawn";
}

INSTANTIATE_TEST_SUITE_P(
    Commands, PathDataForms,
    testing::Values(
        SamePath{"CompactNumbers", "M1-0.5.5 8 9.5.5z", "M 1 -0.5 L 0.5 8 L 9.5 0.5 Z"},
        SamePath{"ExponentsAndSigns", "M1e0,1E+0L+9,1e-0l0 8", "M1 1 L9 1 L9 9"},
        SamePath{"RelativeMove", "m1 1 8 0 0 8z", "M1 1 L9 1 L9 9 Z"},
        SamePath{"HorizontalVertical", "M1 1H9V9h-4v-2", "M1 1 L9 1 L9 9 L5 9 L5 7"},
        SamePath{"RepeatedLines", "M1 1L9 1 9 9 1 9", "M1 1 L9 1 L9 9 L1 9"},
        SamePath{"SmoothCubicReflects", "M1 5C1 1 5 1 5 5S9 9 9 5",
                 "M1 5 C1 1 5 1 5 5 C5 9 9 9 9 5"},
        SamePath{"RelativeCubic", "M1 5c0-4 4-4 4 0s4 4 4 0", "M1 5 C1 1 5 1 5 5 C5 9 9 9 9 5"},
        SamePath{"SmoothQuadraticReflects", "M1 5Q3 1 5 5T9 5", "M1 5 Q3 1 5 5 Q7 9 9 5"},
        SamePath{"SmoothAfterLineUsesThePen", "M1 5L3 3S9 9 9 5", "M1 5 L3 3 C3 3 9 9 9 5"},
        SamePath{"AfterCloseTheSubpathStart", "M2 2h6v6zl-1 6h3z", "M2 2 H8 V8 Z M2 2 L1 8 H4 Z"},
        SamePath{"ArcsOfZeroRadiusAreLines", "M1 1H9A0 3 0 0 1 9 9z", "M1 1 H9 L9 9 Z"},
        SamePath{"PackedArcFlags", "M1 5a4 4 0 1 1 8 0a4 4 0 1 1-8 0",
                 "M 1 5 A 4 4 0 1 1 9 5 A 4 4 0 1 1 1 5"},
        SamePath{"ArcRadiiTooSmallAreScaled", "M1 5A1 1 0 0 1 9 5z", "M1 5A4 4 0 0 1 9 5z"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BasPicture, FillsTheViewBoxScaledToTheWidth) {
    // viewBox 0 0 10 10 at 20% of a 100-pixel stage from (30, 40): pixels 30-49, 40-59.
    const auto picture = painted(
        "def path p { d = \"M0 0H10V10H0Z\" viewBox = \"0 0 10 10\" x = 30% y = 40 width = 20%"
        " fillColor = 0xff8000 }");
    EXPECT_EQ(pixel(picture, 30, 40), (std::array{255, 128, 0, 255}));
    EXPECT_EQ(pixel(picture, 49, 59), (std::array{255, 128, 0, 255}));
    EXPECT_EQ(pixel(picture, 29, 40), (std::array{0, 0, 0, 255}));
    EXPECT_EQ(pixel(picture, 50, 50), (std::array{0, 0, 0, 255}));
    EXPECT_EQ(pixel(picture, 40, 60), (std::array{0, 0, 0, 255}));
}

TEST(BasPicture, ABorderAlongTheViewBoxEdgeIsHalfClipped) {
    // A border 2 units wide (20 pixels) centred on the viewBox's edge: 10
    // pixels inside show, the 10 outside are clipped with the box.
    const auto picture = painted(
        "def path p { d = \"M0 0H10V10H0Z\" viewBox = \"0 0 10 10\" x = 0 y = 0 width = 100%"
        " fillColor = 0x0000ff borderWidth = 2 borderColor = 0xff0000 }");
    for (const int x : {0, 9, 90, 99}) EXPECT_EQ(pixel(picture, x, 50)[0], 255) << x;
    EXPECT_EQ(pixel(picture, 50, 9), (std::array{255, 0, 0, 255}));
    EXPECT_EQ(pixel(picture, 50, 10), (std::array{0, 0, 255, 255}));
    // Moved by 20%, the outer half lies on the stage but outside the box.
    const auto moved = painted(
        "def path p { d = \"M0 0H10V10H0Z\" viewBox = \"0 0 10 10\" x = 20% y = 20% width = 50%"
        " borderWidth = 2 borderColor = 0xff0000 fillAlpha = 0 }");
    EXPECT_EQ(pixel(moved, 20, 40), (std::array{255, 0, 0, 255}));
    EXPECT_EQ(pixel(moved, 19, 40), (std::array{0, 0, 0, 255}));
    EXPECT_EQ(pixel(moved, 15, 40), (std::array{0, 0, 0, 255}));
}

TEST(BasPicture, NonZeroFillKeepsASameWayInnerSquare) {
    // Both squares clockwise: non-zero fills the inner one, even-odd would not.
    const auto picture = painted(whole_stage_path("M1 1H9V9H1ZM3 3H7V7H3Z"));
    EXPECT_EQ(pixel(picture, 50, 50), (std::array{255, 255, 255, 255}));
    const auto hole = painted(whole_stage_path("M1 1H9V9H1ZM3 3V7H7V3Z"));
    EXPECT_EQ(pixel(hole, 50, 50), (std::array{0, 0, 0, 255}));
}

TEST(BasPicture, ZIndexOrdersOnlyAParentsChildren) {
    const std::string red = whole_stage_path("M0 0H10V10H0Z", "fillColor = 0xff0000 zIndex = 2\n");
    std::string green = whole_stage_path("M0 0H10V10H0Z", "fillColor = 0x00ff00 zIndex = 1\n");
    std::string blue = whole_stage_path("M0 0H10V10H0Z", "fillColor = 0x0000ff zIndex = 1\n");
    green.replace(green.find(" p "), 3, " q ");
    blue.replace(blue.find(" p "), 3, " r ");
    // Top-level objects share one stacking level: definition order.
    EXPECT_EQ(pixel(painted(red + green + blue), 50, 50), (std::array{0, 0, 255, 255}));
    EXPECT_EQ(pixel(painted(blue + green + red), 50, 50), (std::array{255, 0, 0, 255}));
    // Within a parent the higher zIndex is on top, ties in definition order.
    const std::string parent = "def text g { content = \" \" }\n";
    const auto child = [](std::string object) {
        return object.insert(object.rfind('}'), "parent = \"g\"\n");
    };
    EXPECT_EQ(pixel(painted(parent + child(red) + child(green) + child(blue)), 50, 50),
              (std::array{255, 0, 0, 255}));
    EXPECT_EQ(pixel(painted(parent + child(green) + child(blue)), 50, 50),
              (std::array{0, 0, 255, 255}));
    // A parent stacks as one: a later top-level object covers all its children.
    EXPECT_EQ(pixel(painted(parent + child(red) + green), 50, 50), (std::array{0, 255, 0, 255}));
}

TEST(BasPicture, AlphasBlendAndAParentFades) {
    // White at 0.5 over black, and the border at 0.5 over a fill at 0.5.
    const auto half = painted(whole_stage_path("M0 0H10V10H0Z", "fillAlpha = 0.5\n"));
    EXPECT_NEAR(pixel(half, 50, 50)[0], 128, 1);
    const auto faded =
        painted("def text g { content = \" \" alpha = 0.5 x = 10 }\n" +
                whole_stage_path("M0 0H10V10H0Z", "fillAlpha = 0.5\nparent = \"g\"\n"));
    EXPECT_NEAR(pixel(faded, 50, 50)[0], 64, 1);
    // The parent's position moves the child: its first 10 columns stay black.
    EXPECT_EQ(pixel(faded, 9, 50), (std::array{0, 0, 0, 255}));
}

TEST(BasPicture, WidthAndHeightCentreTheViewBox) {
    // A 10 x 10 viewBox in a 100 x 50 element: 50 pixels wide, centred.
    const auto picture = painted(
        "def path p { d = \"M0 0H10V10H0Z\" viewBox = \"0 0 10 10\" width = 100% height = 50% }");
    EXPECT_EQ(pixel(picture, 24, 25)[0], 0);
    EXPECT_EQ(pixel(picture, 25, 25)[0], 255);
    EXPECT_EQ(pixel(picture, 74, 49)[0], 255);
    EXPECT_EQ(pixel(picture, 75, 25)[0], 0);
}

TEST(BasPicture, TheDefaultStageIsThePlayersAtTheScale) {
    smith::render::view_options view;
    view.scale = 2;
    const auto picture = smith::render::render_bas(
        read_bas_text("def path p { d = \"M0 0H10V10H0Z\" viewBox = \"0 0 10 10\" width = 50% }"),
        view);
    EXPECT_EQ(picture.width(), 2 * smith::render::bas_stage_width);
    EXPECT_EQ(picture.height(), 2 * smith::render::bas_stage_height);
    EXPECT_EQ(pixel(picture, 639, 10)[3], 255);
    EXPECT_EQ(pixel(picture, 640, 10)[3], 0);
}

}  // namespace
