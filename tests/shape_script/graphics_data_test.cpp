#include "shape_script/graphics_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shape_script/graphics_data_decoder.h"
#include "shape_script/shape_script_test_support.h"

namespace {

using namespace smith::testing;
using smith::ShapeScriptForm;
using Bytes = std::vector<unsigned char>;

Bytes record_of(const std::function<void(path_store&)>& build) {
    path_store store;
    build(store);
    return smith::build_graphics_data(store);
}

TEST(GraphicsData, TriangleIsTheTwentySevenByteRecord) {
    const Bytes expected{0x01, 0x00,                                      // one path
                         0x00, 0x00, 0x00, 0xFF, 0xFF,                    // solid fill, BGRA
                         0x03, 0x00, 0x01, 0x02, 0x02,                    // commands
                         0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x0C,  // coordinates
                         0x00, 0x00, 0x40, 0x06, 0x00, 0x0A,              //
                         0x01};                                           // even-odd
    EXPECT_EQ(record_of(drawing("red_triangle")), expected);
}

TEST(GraphicsData, EmptyStoreIsAZeroCount) {
    EXPECT_EQ(record_of(drawing("empty")), (Bytes{0x00, 0x00}));
}

TEST(GraphicsData, CoordinatesTruncateTowardZero) {
    const auto graphics = decode_graphics_data(record_of(drawing("quadratic_and_fractions")));
    ASSERT_TRUE(graphics);
    // 12.34 x 32 = 394.88, -1000.5 x 32 exact, 1/3 x 32 = 10.67
    EXPECT_EQ(graphics->paths[0].coordinates, (std::vector<int>{394, -394, -32016, 32752, 1, 10}));
}

TEST(GraphicsData, PathCountCoversOnlyTheRecordsWritten) {
    const Bytes bytes = record_of(drawing("hidden_path_then_fill"));
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 0);
    const auto graphics = decode_graphics_data(bytes);
    ASSERT_TRUE(graphics);
    EXPECT_EQ(graphics->paths.size(), 1u);
}

TEST(GraphicsData, LinearGradientMatrixIsSinglePrecisionLittleEndian) {
    const Bytes bytes = record_of([](path_store& s) {
        add_red_blue_linear(s, "ramp");
        add_triangle(s, [](path_store& p) { p.fill_gradient("ramp"); });
    });
    // count, tag, kind, stop count, two stops of five bytes
    const Bytes head{0x01, 0x00, 0x01, 0x00, 0x02, 0x00, 0x00, 0xFF,
                     0xFF, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0xFF};
    const Bytes matrix{0x00, 0x00, 0x7A, 0x3D, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                       0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x48, 0x42, 0x00, 0x00, 0x00, 0x00};
    ASSERT_GT(bytes.size(), head.size() + matrix.size() + 3);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 15), head);
    EXPECT_EQ(Bytes(bytes.begin() + 15, bytes.begin() + 39), matrix);
    EXPECT_EQ(Bytes(bytes.begin() + 39, bytes.begin() + 42), (Bytes{0x00, 0x00, 0x00}))
        << "pad, focal ratio 0";
}

TEST(GraphicsData, StopRatiosAndLineStyleFields) {
    const auto graphics = decode_graphics_data(record_of(drawing("radial_fill_and_stroke")));
    ASSERT_TRUE(graphics);
    ASSERT_EQ(graphics->paths.size(), 2u);
    const DecodedGradient& g = *graphics->paths[0].gradient;
    ASSERT_EQ(g.stops.size(), 3u);
    EXPECT_EQ(g.stops[1].ratio, 0x7Fu);
    EXPECT_EQ(g.stops[2].ratio, 0xFFu);
    EXPECT_EQ(g.stops[1].colour.a, 128u);
    EXPECT_EQ(g.spread, 1u);
    EXPECT_EQ(g.focal_ratio, 45);  // sqrt 2 x 32 = 45.25
    const DecodedPath& stroke = graphics->paths[1];
    EXPECT_EQ(stroke.tag, 3u);
    EXPECT_EQ(stroke.line_style->width, 96);
    EXPECT_EQ(stroke.line_style->join, 1u);  // round
    EXPECT_EQ(stroke.line_style->miter_limit, 128);
}

TEST(GraphicsData, WritesOneLineOfStandardBase64) {
    const std::string text = written(drawing("strokes"), ShapeScriptForm::compressed_data);
    EXPECT_EQ(text.rfind("var compressedGraphicsData = 'eN", 0), 0u);
    EXPECT_EQ(text.find('\n'), text.size() - 1);
    EXPECT_EQ(text.find_first_of("-_"), std::string::npos);
    EXPECT_TRUE(decode_compressed_line(text));
}

// Every drawing of the script tests, written in script form and in compressed
// form: the decoded record makes the same calls, to 1/32 where the record
// keeps fixed point.
class RoundTrip : public testing::TestWithParam<Drawing> {};

TEST_P(RoundTrip, DecodedRecordMakesTheScriptCalls) {
    const auto graphics =
        decode_compressed_line(written(GetParam().build, ShapeScriptForm::compressed_data));
    ASSERT_TRUE(graphics);
    const auto script = script_calls(written(GetParam().build, ShapeScriptForm::script));
    EXPECT_EQ(compare_calls(script, drawing_calls(*graphics)), "");
}

INSTANTIATE_TEST_SUITE_P(Drawings, RoundTrip, testing::ValuesIn(test_drawings()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RoundTripDecoder, NoticesAChangedCoordinate) {
    auto script = script_calls(written(drawing("red_triangle"), ShapeScriptForm::script));
    const auto graphics =
        decode_compressed_line(written(drawing("red_triangle"), ShapeScriptForm::compressed_data));
    ASSERT_TRUE(graphics);
    script[1].arguments[7].value = 50.0 + 1 / 16.0;
    EXPECT_NE(compare_calls(script, drawing_calls(*graphics)), "");
}

// Values beyond their field are refused rather than wrapped around.
struct OutOfRangeCase {
    const char* name;
    std::function<void(path_store&)> build;
    const char* message;
};

class OutOfRange : public testing::TestWithParam<OutOfRangeCase> {};

TEST_P(OutOfRange, FailsWithoutWritingAnything) {
    path_store store;
    GetParam().build(store);
    std::wostringstream out;
    try {
        smith::ShapeScriptWriter::write(store, out, {ShapeScriptForm::compressed_data});
        FAIL() << "no error";
    } catch (const smith::shape_script_error& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
    EXPECT_TRUE(out.str().empty());
}

void point_path(path_store& s, double x, double y) {
    s.begin_path();
    s.move_to(x, y);
    s.end_path();
}

void stroked(path_store& s, double width, double miter) {
    add_triangle(s, [=](path_store& p) {
        p.fill_none();
        p.stroke(black);
        p.set_stroke_width(width);
        p.set_miter_limit(miter);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Fields, OutOfRange,
    testing::Values(
        OutOfRangeCase{"coordinate_1024", [](path_store& s) { point_path(s, 1024, 0); },
                       "coordinate 1024 is outside"},
        OutOfRangeCase{"coordinate_below_minus_1024",
                       [](path_store& s) { point_path(s, 0, -1024.05); }, "coordinate"},
        OutOfRangeCase{"coordinate_not_a_number",
                       [](path_store& s) { point_path(s, std::nan(""), 0); }, "coordinate"},
        OutOfRangeCase{"stroke_width", [](path_store& s) { stroked(s, 1500, 4); },
                       "stroke width 1500"},
        OutOfRangeCase{"miter_limit", [](path_store& s) { stroked(s, 1, 5000); },
                       "miter limit 5000"},
        OutOfRangeCase{"focal_ratio",
                       [](path_store& s) {
                           add_gradient(s, "far", true, {}, agg::trans_affine(), 2000);
                           add_triangle(s, [](path_store& p) { p.fill_gradient("far"); });
                       },
                       "focal ratio 2000"},
        OutOfRangeCase{"stops_256",
                       [](path_store& s) {
                           add_gradient(s, "many", false,
                                        std::vector<smith::svg::GradientStop>(256, {0.5, red}),
                                        agg::trans_affine());
                           add_triangle(s, [](path_store& p) { p.fill_gradient("many"); });
                       },
                       "has 256 stops, more than 255"},
        OutOfRangeCase{"commands_65536",
                       [](path_store& s) {
                           s.begin_path();
                           for (int i = 0; i < 65536; ++i) s.line_to(i % 100, 0);
                           s.end_path();
                       },
                       "command count 65536 exceeds 65535"},
        OutOfRangeCase{"coordinates_65536",
                       [](path_store& s) {
                           s.begin_path();
                           for (int i = 0; i < 32768; ++i) s.line_to(0, i % 100);
                           s.end_path();
                       },
                       "coordinate count 65536 exceeds 65535"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GraphicsData, FieldLimitsThemselvesFit) {
    path_store store;
    point_path(store, -1024, 1023.99);
    stroked(store, 1023.96875, 0);
    store.begin_path();
    for (int i = 0; i < 32767; ++i) store.line_to(0, 0);  // 65534 coordinates
    store.end_path();
    const auto graphics = decode_graphics_data(smith::build_graphics_data(store));
    ASSERT_TRUE(graphics);
    EXPECT_EQ(graphics->paths[0].coordinates, (std::vector<int>{-32768, 32767}));
    EXPECT_EQ(graphics->paths[1].line_style->width, 32767);
    EXPECT_EQ(graphics->paths[2].coordinates.size(), 65534u);
}

}  // namespace
