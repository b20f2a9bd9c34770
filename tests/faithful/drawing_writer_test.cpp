#include "shape_script/drawing_writer.h"

#include <gtest/gtest.h>

#include "faithful/faithful_support.h"
#include "shape_script/graphics_data_decoder.h"

namespace smith::testing {
namespace {

drawn_paint solid(agg::rgba8 c) {
    drawn_paint p;
    p.kind = drawn_paint::solid;
    p.colour = c;
    return p;
}

drawn_path square(drawn_paint fill, drawn_paint line = {}) {
    drawn_path p;
    p.outline.move_to(0, 0);
    p.outline.line_to(10, 0);
    p.outline.line_to(10, 10);
    p.fill = std::move(fill);
    p.line.paint = std::move(line);
    p.line.width = 2;
    p.line.join = line_join::round;
    return p;
}

std::string compressed_line(const drawing& picture) {
    std::string bytes;
    write_drawing_script(picture, ShapeScriptForm::compressed_data,
                         [&bytes](std::string_view piece) { bytes += piece; });
    bytes.erase(bytes.size() - 2, 1);  // the decoder reads the line with "\n" alone
    return bytes;
}

TEST(DrawingWriter, LinesAreSetClearedAndSharedWithFills) {
    drawing picture;
    picture.paths.push_back(square(solid({255, 0, 0, 255}), solid({0, 0, 255, 255})));
    picture.paths.push_back(square({}, solid({0, 0, 255, 128})));
    picture.paths.push_back(square(solid({0, 255, 0, 255})));
    picture.paths.push_back(square({}, {}));  // paints nothing
    const std::string text = script_of(picture);
    EXPECT_NE(text.find("g.lineStyle(2,0x0000ff, 1.000000,false,\"none\",\"none\",\"round\",4);\n"
                        "g.beginFill(0xff0000);\ng.drawPath("),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("g.endFill();\ng.lineStyle(2,0x0000ff, 0.501961"), std::string::npos);
    EXPECT_NE(text.find("\"nonZero\");\ng.lineStyle();\ng.beginFill(0x00ff00);"),
              std::string::npos);

    // The record carries the same calls: a line record without a path before
    // the fill it strokes, a line record with its path, a transparent line
    // record that clears the line, then the last fill.
    const auto decoded = decode_compressed_line(compressed_line(picture));
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->paths.size(), 5u);
    EXPECT_EQ(decoded->path_count, 5u);
    const std::vector<unsigned> tags = {decoded->paths[0].tag, decoded->paths[1].tag,
                                        decoded->paths[2].tag, decoded->paths[3].tag,
                                        decoded->paths[4].tag};
    EXPECT_EQ(tags, (std::vector<unsigned>{2, 0, 2, 2, 0}));
    EXPECT_TRUE(decoded->paths[0].commands.empty());
    EXPECT_EQ(decoded->paths[1].commands.size(), 3u);
    EXPECT_EQ(decoded->paths[2].commands.size(), 3u);
    EXPECT_EQ(decoded->paths[3].line_style->colour.a, 0u);
    EXPECT_TRUE(decoded->paths[3].commands.empty());
    EXPECT_EQ(decoded->paths[1].line_style, std::nullopt);
}

TEST(DrawingWriter, CubicsBecomeQuadraticsWithinTheTolerance) {
    drawing picture;
    drawn_path p = square(solid({0, 0, 0, 255}));
    p.outline.cubic_to(10, 20, 0, 20, 0, 10);
    picture.paths.push_back(p);
    picture.tolerance = 10;
    EXPECT_EQ(written_quadratic_count(picture), 1u);
    picture.tolerance = 0.01;
    EXPECT_GT(written_quadratic_count(picture), 4u);
}

TEST(DrawingWriter, GradientArgumentsInTheShortForm) {
    const auto d = convert(svg_document(
        "<linearGradient id='g' gradientUnits='userSpaceOnUse' x2='1638.4'>"
        "<stop offset='0' stop-color='red'/><stop offset='.5' stop-color='blue' "
        "stop-opacity='.5'/></linearGradient><rect width='1' height='1' fill='url(#g)'/>"));
    const std::string text = script_of(d.picture);
    EXPECT_NE(text.find("g.beginGradientFill(\"linear\",[0xff0000,0x0000ff],[1,0.501961],"
                        "[0x00,0x80],$.createMatrix(1,0,0,1,819.2,0),\"pad\",\"rgb\",0);"),
              std::string::npos)
        << text;
    // Numbers after it keep the short form.
    EXPECT_NE(text.find("[0,0,1,0,1,1,0,1,0,0]"), std::string::npos);
}

}  // namespace
}  // namespace smith::testing
