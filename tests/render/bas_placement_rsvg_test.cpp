// Against librsvg: a drawing converted by smith svg --form bas with placing
// options, previewed on the player's 640 x 360 stage, lies where rsvg-convert
// draws the SVG placed by hand on a page of that size (--left, --top, -w),
// and not where it would lie a little off. The places are worked out here
// from the options, not read from smith: a drawing whose content fills its
// page has the page as its view box.
#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "render/image_compare.h"
#include "canvas/png_codec.h"
#include "render/preview.h"
#include "support/process.h"

namespace {

using smith::testing::compare;
using smith::testing::describe;

// As in rsvg_comparison_test: edges may differ by a quarter pixel's coverage.
constexpr int channel_tolerance = 64;
constexpr double pixel_share = 0.002;

// Filled to the edges of its page, 4:3: a sky, a sun and a hill.
constexpr const char* kLandscape =
    "<svg xmlns='http://www.w3.org/2000/svg' width='160' height='120'>"
    "<rect width='160' height='120' fill='#3060c0'/>"
    "<circle cx='60' cy='60' r='40' fill='#e8a33d'/>"
    "<path d='M100 20 L150 100 L90 110 Z' fill='#20a040'/></svg>";
// Wider than the stage, 32:9, and taller, 9:16.
constexpr const char* kBanner =
    "<svg xmlns='http://www.w3.org/2000/svg' width='320' height='90'>"
    "<rect width='320' height='90' fill='#802040'/>"
    "<rect x='20' y='20' width='280' height='50' fill='#f0e0a0'/></svg>";
constexpr const char* kTower =
    "<svg xmlns='http://www.w3.org/2000/svg' width='90' height='160'>"
    "<rect width='90' height='160' fill='#206080'/>"
    "<rect x='30' y='20' width='30' height='120' fill='#c0c0c0'/></svg>";

struct placed_case {
    const char* name;
    const char* svg;
    std::vector<std::string> options;  // of smith svg --form bas
    double left, top, width;           // where librsvg is told to draw the page
    double at = 0;                     // seconds into the comment
};

smith::render::image png_image(const std::string& png) {
    return smith::render::decode_png(
        std::span(reinterpret_cast<const unsigned char*>(png.data()), png.size()));
}

std::string number(double v) {
    std::ostringstream text;
    text << v;
    return text.str();
}

smith::render::image rsvg_placed(const std::string& svg, double left, double top, double width) {
    const auto result = test_support::run_process(
        {SMITH_RSVG_CONVERT, "--page-width", "640", "--page-height", "360", "--left", number(left),
         "--top", number(top), "-w", number(width), "-b", "white", svg},
        "");
    EXPECT_EQ(result.exit_status, 0) << result.err;
    return png_image(result.out);
}

class BasPlacedAgainstRsvg : public testing::TestWithParam<placed_case> {
protected:
    void SetUp() override { dir_ = test_support::make_temp_dir(); }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string dir_;
};

TEST_P(BasPlacedAgainstRsvg, LiesWhereLibrsvgDrawsItPlaced) {
    const placed_case& c = GetParam();
    const std::string svg = dir_ + "/drawing.svg";
    test_support::write_file(svg, c.svg);
    std::vector<std::string> argv = {SMITH_BIN, "svg", "--form", "bas", "-o", "-"};
    argv.insert(argv.end(), c.options.begin(), c.options.end());
    argv.push_back(svg);
    const auto converted = test_support::run_process(argv, "");
    ASSERT_EQ(converted.exit_status, 0) << converted.err;
    smith::render::view_options view;
    view.background = agg::rgba8(255, 255, 255, 255);
    view.time = c.at;
    const auto ours = smith::render::render_bas(
        std::get<smith::render::bas_document>(smith::render::read_document(converted.out)), view);
    const auto agreeing =
        compare(ours, rsvg_placed(svg, c.left, c.top, c.width), channel_tolerance);
    EXPECT_LE(agreeing.share_over(), pixel_share) << describe(agreeing) << converted.out;
    // Six pixels off is caught.
    const auto off =
        compare(ours, rsvg_placed(svg, c.left + 6, c.top + 6, c.width), channel_tolerance);
    EXPECT_GT(off.share_over(), pixel_share) << describe(off);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BasPlacedAgainstRsvg,
    testing::Values(
        // By default as large as fits a 16:9 stage, centred.
        placed_case{"DefaultFourByThree", kLandscape, {}, 80, 0, 480},
        placed_case{"DefaultWiderThanTheStage", kBanner, {}, 0, 90, 640},
        placed_case{"DefaultTallerThanTheStage", kTower, {}, 218.75, 0, 202.5},
        placed_case{"Percentages",
                    kLandscape,
                    {"--x", "40%", "--y", "15%", "--width", "20%"},
                    256,
                    54,
                    128},
        placed_case{
            "Pixels", kLandscape, {"--x", "100", "--y", "50", "--width", "200"}, 100, 50, 200},
        placed_case{"HeightOnlyCentred", kLandscape, {"--height", "50%"}, 200, 90, 240},
        placed_case{"WidthOnlyAtTheTop", kLandscape, {"--width", "25%", "--y", "0"}, 240, 0, 160},
        placed_case{"BothTheHeightBinds",
                    kBanner,
                    {"--x", "10%", "--y", "10%", "--width", "90%", "--height", "20%"},
                    64,
                    36,
                    256},
        // Animated: once moved and faded in it stands where it is placed.
        placed_case{"AfterItsMoveAndFade",
                    kLandscape,
                    {"--x", "40%", "--y", "15%", "--width", "20%", "--start", "1", "--fade-in", "1",
                     "--from", "0,0", "--move-time", "2"},
                    256,
                    54,
                    128,
                    3.5}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
