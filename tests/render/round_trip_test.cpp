// The three forms of one conversion draw the same picture: the script and the
// drawShape function hold the same numbers, and the compressed data holds them
// in 1/32 pixels.
//
// The tolerance for the compressed form: no channel of any pixel more than
// 16 of 255 off. Truncation to 1/32 moves every point, and so every edge, by
// less than 1/32 pixel, which changes the coverage of a pixel the edge crosses
// by less than 8 of 255; a pixel may hold two such edges (a corner, a thin
// line). Line widths and miter limits lose less than 1/32 too, the gradient
// matrix keeps single precision and the focal ratio 1/32, which shift a
// ramp's colours by a few levels. Measured on these drawings: at most 10.
#include <gtest/gtest.h>

#include <filesystem>

#include "render/conversions.h"
#include "render/image_compare.h"

namespace {

using smith::ShapeScriptForm;
using smith::testing::compare;
using smith::testing::converted;
using smith::testing::describe;
using smith::testing::preview;

class FormsRoundTrip : public testing::TestWithParam<std::string> {};

TEST_P(FormsRoundTrip, PaintTheSamePicture) {
    const std::string& svg = GetParam();
    const auto script = preview(converted(svg, ShapeScriptForm::script), 400, 300);
    const auto function = preview(converted(svg, ShapeScriptForm::draw_function), 400, 300);
    const auto compressed = preview(converted(svg, ShapeScriptForm::compressed_data), 400, 300);
    EXPECT_EQ(compare(script, function, 0).largest, 0) << describe(compare(script, function, 0));
    const auto d = compare(script, compressed, 16);
    EXPECT_EQ(d.pixels_over, 0u) << describe(d);
}

INSTANTIATE_TEST_SUITE_P(Drawings, FormsRoundTrip,
                         testing::ValuesIn(smith::testing::test_drawings()), [](const auto& info) {
                             return std::filesystem::path(info.param).stem().string();
                         });

}  // namespace
