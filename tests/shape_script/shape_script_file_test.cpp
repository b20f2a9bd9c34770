#include "shape_script/shape_script_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <tuple>
#include <vector>

#include "shape_script/shape_script_test_support.h"

namespace {

using namespace smith::testing;
using smith::ShapeScriptForm;

TEST(ShapeScriptFile, LineFeedsBecomeCrLfAndCharactersBytes) {
    EXPECT_EQ(smith::shape_script_file_bytes(L"a\nb\n\n"), "a\r\nb\r\n\r\n");
    EXPECT_EQ(smith::shape_script_file_bytes(L"\t\u00e9x"), "\t?x");
    EXPECT_EQ(smith::shape_script_file_bytes(L""), "");
}

TEST(ShapeScriptFile, DrawFunctionBytesIncludeTheHeaderLineEnds) {
    path_store store;
    drawing("red_triangle")(store);
    EXPECT_EQ(smith::render_shape_script(store, ShapeScriptForm::draw_function),
              "function drawShape(g)\r\n{\r\n\tg.beginFill(0xff0000);\r\n"
              "\tg.drawPath($.toIntVector([1,2,2]),$.toNumberVector([0,0,100,0,50,80]),"
              "\"evenOdd\");\r\n\tg.endFill();\r\n}\r\n");
}

TEST(ShapeScriptFile, CompressedFormIsOneCrLfLine) {
    path_store store;
    drawing("strokes")(store);
    const std::string bytes = smith::render_shape_script(store, ShapeScriptForm::compressed_data);
    EXPECT_EQ(bytes.find("\r\n"), bytes.size() - 2);
}

// Pieces of any size give the bytes of the whole text.
TEST(ShapeScriptFile, FileBytesPassPiecesInOrder) {
    std::vector<std::string> pieces;
    smith::script_file_bytes bytes([&pieces](std::string_view p) { pieces.emplace_back(p); }, 4);
    bytes.put_text("ab\ncdefgh");
    bytes.end_line();
    bytes.put_text("ij\xe9");
    bytes.end_line();
    bytes.put_text("klmnopq");
    bytes.put_text("\n");
    bytes.end_line();
    bytes.finish();
    std::string joined;
    for (const std::string& p : pieces) {
        EXPECT_FALSE(p.empty());
        joined += p;
    }
    EXPECT_EQ(joined, "ab\r\ncdefgh\r\nij?\r\nklmnopq\r\n\r\n");
    EXPECT_GT(pieces.size(), 3u);
}

// Every form, streamed, gives the bytes of the whole rendering.
class StreamedShapeScript
    : public testing::TestWithParam<std::tuple<const char*, ShapeScriptForm>> {};

TEST_P(StreamedShapeScript, EqualsTheRenderedForm) {
    const auto [name, form] = GetParam();
    path_store store;
    drawing(name)(store);
    std::string streamed;
    smith::write_shape_script(store, form, [&streamed](std::string_view p) { streamed += p; });
    std::wostringstream wide;
    smith::ShapeScriptWriter::write(store, wide, smith::ShapeScriptOptions{form});
    EXPECT_EQ(streamed, smith::shape_script_file_bytes(wide.str()));
}

INSTANTIATE_TEST_SUITE_P(DrawingsAndForms, StreamedShapeScript,
                         testing::Combine(testing::Values("red_triangle", "strokes"),
                                          testing::Values(ShapeScriptForm::script,
                                                          ShapeScriptForm::draw_function,
                                                          ShapeScriptForm::compressed_data)));

}  // namespace
