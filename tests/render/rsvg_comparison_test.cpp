// Against a real SVG renderer: for drawings on which the converter and SVG
// agree (no transforms, no viewBox, the even-odd rule, open strokes after all
// fills), rsvg-convert's picture of the SVG and our preview of the converted
// script differ only along edges; a conversion with one coordinate moved does
// not pass the same comparison.
//
// The tolerance: at most 0.1 % of the pixels may differ by more than 64 of 255
// in a channel. Both renderers compute exact-area anti-aliasing, but each
// flattens curves its own way: ours to a quarter of a pixel, so an edge may lie
// up to a quarter pixel from cairo's, which changes that pixel's coverage by up
// to 64. Gradient ramps (256 steps here) and premultiplied rounding differ by a
// few levels more. Measured: no pixel of the three drawings differs by more
// than 40; with one coordinate moved 12 pixels, 0.9 % to 1.2 % of them do.
#include <gtest/gtest.h>

#include <filesystem>

#include "canvas/png_codec.h"
#include "render/conversions.h"
#include "render/image_compare.h"
#include "support/process.h"

namespace {

using smith::testing::compare;
using smith::testing::describe;

constexpr int channel_tolerance = 64;
constexpr double pixel_share = 0.001;

smith::render::image rsvg_picture(const std::string& svg) {
    const auto result = test_support::run_process({SMITH_RSVG_CONVERT, "-f", "png", svg}, "");
    EXPECT_EQ(result.exit_status, 0) << result.err;
    const auto& png = result.out;
    return smith::render::decode_png(
        std::span(reinterpret_cast<const unsigned char*>(png.data()), png.size()));
}

// The script with the first coordinate of its first drawPath moved 12 pixels.
std::string moved_coordinate(std::string script) {
    const std::size_t at = script.find("$.toNumberVector([") + 18;
    const std::size_t end = script.find(',', at);
    const double v = std::stod(script.substr(at, end - at));
    return script.replace(at, end - at, std::to_string(v + 12));
}

class AgainstRsvg : public testing::TestWithParam<std::string> {};

TEST_P(AgainstRsvg, DiffersOnlyAlongEdges) {
    const std::string svg = std::string(SMITH_SOURCE_DIR) + "/tests/render/drawings/" + GetParam();
    const auto theirs = rsvg_picture(svg);
    const std::string script = smith::testing::converted(svg, smith::ShapeScriptForm::script);
    const auto ours = smith::testing::preview(script, theirs.width(), theirs.height());
    const auto broken =
        smith::testing::preview(moved_coordinate(script), theirs.width(), theirs.height());
    const auto agreeing = compare(ours, theirs, channel_tolerance);
    EXPECT_LE(agreeing.share_over(), pixel_share) << describe(agreeing);
    const auto caught = compare(broken, theirs, channel_tolerance);
    EXPECT_GT(caught.share_over(), pixel_share) << describe(caught);
}

INSTANTIATE_TEST_SUITE_P(Drawings, AgainstRsvg,
                         testing::Values("fills.svg", "gradients.svg", "strokes.svg"),
                         [](const auto& info) {
                             return std::filesystem::path(info.param).stem().string();
                         });

}  // namespace
