// Where the preview puts a BAS comment's paths on the 640 x 360 stage, and
// when, as the site's player lays them out: top-level places in pixels and
// percentages, a child inside its parent's box (a text's box measured from
// its escaped content), parents moved, scaled, turned and faded, by their
// definition and by `set` statements, and objects ended as the player ends
// them.
#include <gtest/gtest.h>

#include <string>

#include "render/image_compare.h"
#include "render/preview.h"

namespace {

using smith::testing::pixel;

// A red square path: "NAME" with the properties given.
std::string square(const std::string& name, const std::string& more) {
    return "def path " + name + " {d=\"M0 0H10V10H0Z\" viewBox=\"0 0 10 10\" fillColor=0xff0000 " +
           more + "}\n";
}

struct placement_case {
    const char* name;
    std::string bas;
    double seconds;
    double x0, y0, x1, y1;  // where the red lies; all 0: nowhere
    int red = 255;          // its strongest red, over black
};

// The box of pixels at least half red, and the strongest red.
struct red_area {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int strongest = 0;
};

red_area red_in(const smith::render::image& picture) {
    red_area a{picture.width(), picture.height(), 0, 0, 0};
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const int red = pixel(picture, x, y)[0];
            a.strongest = std::max(a.strongest, red);
            if (red < 64) continue;
            a.x0 = std::min(a.x0, x);
            a.y0 = std::min(a.y0, y);
            a.x1 = std::max(a.x1, x + 1);
            a.y1 = std::max(a.y1, y + 1);
        }
    }
    if (a.x1 == 0) a = {};
    return a;
}

class BasPlacement : public testing::TestWithParam<placement_case> {};

TEST_P(BasPlacement, LaysPathsOutAsThePlayerDoes) {
    const placement_case& c = GetParam();
    smith::render::view_options view;
    view.background = agg::rgba8(0, 0, 0, 255);
    view.time = c.seconds;
    const auto picture = smith::render::render_bas(
        std::get<smith::render::bas_document>(smith::render::read_document(c.bas)), view);
    ASSERT_EQ(picture.width(), 640);
    const red_area a = red_in(picture);
    // An edge within a pixel: coverage of a fractional edge may reach half.
    EXPECT_NEAR(a.x0, c.x0, 1);
    EXPECT_NEAR(a.y0, c.y0, 1);
    EXPECT_NEAR(a.x1, c.x1, 1);
    EXPECT_NEAR(a.y1, c.y1, 1);
    EXPECT_NEAR(a.strongest, c.red, 1);
}

const std::string parent = "def text p {content=\" \" x=100 y=100";
// " " measures as "&nbsp;": 86.375 by 25 pixels in bold at 25.
constexpr double nbsp = 86.375;

INSTANTIATE_TEST_SUITE_P(
    Cases, BasPlacement,
    testing::Values(
        placement_case{"TopLevelPixels", square("s", "x=100 y=50 width=64"), 0, 100, 50, 164, 114},
        placement_case{"TopLevelPercentages", square("s", "x=25% y=50% width=10%"), 0, 160, 180,
                       224, 244},
        placement_case{
            "ChildAtItsParentsOrigin",
            "def text p {content=\" \" x=40% y=15%}\n" + square("s", "width=20% parent=\"p\""), 0,
            256, 54, 384, 182},
        placement_case{"ChildPercentagesAreOfTheParentsBox",
                       parent + "}\n" + square("s", "x=100% y=100% width=64 parent=\"p\""), 0,
                       100 + nbsp, 125, 164 + nbsp, 189},
        placement_case{"ChildNumbersAreSharesOfTheStageAppliedToTheBox",
                       parent + "}\n" + square("s", "x=64 y=36 width=64 parent=\"p\""), 0,
                       100 + nbsp / 10, 102.5, 164 + nbsp / 10, 166.5},
        placement_case{"AParentsScaleScalesTheChild",
                       parent + " scale=2}\n" + square("s", "width=10% parent=\"p\""), 0, 100, 100,
                       228, 228},
        placement_case{"AParentsScaleScalesTheOffset",
                       parent + " scale=2}\n" + square("s", "x=100% width=10% parent=\"p\""), 0,
                       100 + 2 * nbsp, 100, 228 + 2 * nbsp, 228},
        placement_case{"AParentTurnsAboutItsTopLeft",
                       parent + " rotateZ=90}\n" + square("s", "width=64 parent=\"p\""), 0, 36, 100,
                       100, 164},
        placement_case{"ASmallParentFontScalesTheChildren",
                       parent + " fontSize=6}\n" + square("s", "width=64 parent=\"p\""), 0, 100,
                       100, 132, 132},
        placement_case{"AParentFades",
                       parent + " alpha=0.5}\n" + square("s", "width=64 parent=\"p\""), 0, 100, 100,
                       164, 164, 128},
        placement_case{
            "AParentMovedBySet",
            parent + "}\n" + square("s", "width=64 parent=\"p\"") + "set p {x=300 y=200} 2s\n", 1,
            200, 150, 264, 214},
        placement_case{"ThenStartsWhenTheStepBeforeEnds",
                       parent + "}\n" + square("s", "width=64 parent=\"p\"") +
                           "set p {x=300} 1s then set p {y=300} 2s\n",
                       2, 300, 200, 364, 264},
        placement_case{
            "AParentFadedBySet",
            parent + " alpha=0}\n" + square("s", "width=64 parent=\"p\"") + "set p {alpha=1} 2s\n",
            1, 100, 100, 164, 164, 128},
        placement_case{"AParentScaledBySet",
                       parent + "}\n" + square("s", "width=64 parent=\"p\"") +
                           "set p {} 1s then set p {scale=3} 1s\n",
                       1.5, 100, 100, 228, 228},
        // The player drops a statement when another starts on the same
        // property while it runs (x and y count as one), with its chain.
        placement_case{"AnOverlapDropsTheEarlierStatement",
                       parent + " duration=9s}\n" + square("s", "width=64 parent=\"p\"") +
                           "set p {x=300} 2s then set p {alpha=0.5} 1s\nset p {y=200} 2s\n",
                       3, 100, 200, 164, 264},
        placement_case{"AlphaDoesNotOverlapAMove",
                       parent + " duration=9s}\n" + square("s", "width=64 parent=\"p\"") +
                           "set p {x=300} 2s\nset p {alpha=0.5} 1s\n",
                       3, 300, 100, 364, 164, 128},
        // Objects end on their own, the children with their parent.
        placement_case{"WithoutSetOrDurationFourSeconds",
                       parent + "}\n" + square("s", "width=64 parent=\"p\""), 4, 0, 0, 0, 0, 0},
        placement_case{"WithSetsWhenTheLastEnds",
                       parent + "}\n" + square("s", "width=64 duration=9s parent=\"p\"") +
                           "set p {x=200} 1s\n",
                       1.5, 0, 0, 0, 0, 0},
        placement_case{
            "ADurationIsAHardEnd",
            parent + " duration=9s}\n" + square("s", "width=64 duration=1s parent=\"p\""), 1.5, 0,
            0, 0, 0, 0},
        placement_case{"ADurationKeepsItAfterItsSets",
                       parent + " duration=9s}\n" +
                           square("s", "width=64 duration=9s parent=\"p\"") + "set p {x=200} 1s\n",
                       5, 200, 100, 264, 164}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
