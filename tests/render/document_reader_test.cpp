// Reading the files back: every form is recognised, blanks and comments are
// allowed anywhere, and whatever is not what the writers write is an error at
// its line and column, never a guess.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "payload/payload.h"
#include "render/image_compare.h"
#include "render/preview.h"
#include "render/read_error.h"

namespace {

using smith::render::read_document;
using smith::render::read_error;

const std::string setup =
    "var shape = $.createShape({});\nshape.transform.matrix3D = null;\nvar g = shape.graphics;\n";
const std::string triangle =
    "g.beginFill(0xff0000);\n"
    "g.drawPath($.toIntVector([1,2,2]),$.toNumberVector([0,0,100,0,50,80]),\"evenOdd\");\n"
    "g.endFill();\n";

// The compressed line of a record.
std::string compressed_line(const std::vector<unsigned char>& record, bool font = false) {
    std::vector<unsigned char> zipped;
    smith::compress_payload(record.data(), record.size(), zipped);
    return std::string(font ? "var compressedFontData = '" : "var compressedGraphicsData = '") +
           (font ? smith::encode_base64url(zipped.data(), zipped.size())
                 : smith::encode_base64(zipped.data(), zipped.size())) +
           "';\n";
}

// The triangle above as a record: one path, filled opaque red, even-odd.
const std::vector<unsigned char> triangle_record{1,    0,    0, 0, 0,    0xFF, 0xFF, 3,    0,
                                                 1,    2,    2, 6, 0,    0,    0,    0,    0,
                                                 0x80, 0x0C, 0, 0, 0x40, 0x06, 0,    0x0A, 1};

// A font file's bytes: UTF-16LE with a byte-order mark.
std::string utf16_file(const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

const std::u16string font_text =
    u"// 以下文字无法被转换（共1个字）:\r\n// '\U0001F600'\r\n"
    u"var fontData =\r\n{\r\n\tsz:14,\r\n\tup:17.775,\r\n\tut:0.41,\r\n\twh:34,\r\n\tht:21,\r\n"
    u"\tgc:2,\r\n\tac:17,\r\n\tdc:-4,\r\n"
    u"\t'A':{h:10,c:$.toIntVector([1,2,2]),p:$.toNumberVector([0,17,5,3,10,17]),k:{}},\r\n"
    u"\t'\\x27':{h:4,c:null,p:null,k:{'A':{x: -1}}}\r\n};\r\n";

smith::render::image painted(const smith::render::document& d) {
    smith::render::view_options view;
    view.size = std::pair(100, 80);
    return smith::render::render_drawing(std::get<smith::render::player_graphics>(d), view);
}

TEST(ReadDocument, RecognisesEveryForm) {
    const auto script = read_document(setup + triangle);
    const auto function = read_document("function drawShape(g)\r\n{\r\n\t" + triangle +
                                        "}\r\nvar shape = $.createShape({});\r\n"
                                        "drawShape(shape.graphics);\r\n");
    const auto compressed = read_document(compressed_line(triangle_record));
    EXPECT_EQ(smith::testing::compare(painted(script), painted(function), 0).largest, 0);
    EXPECT_EQ(smith::testing::compare(painted(script), painted(compressed), 0).largest, 0);
    EXPECT_GT(smith::testing::pixel(painted(script), 50, 20)[3], 0);

    const auto font = std::get<smith::render::font_data>(read_document(utf16_file(font_text)));
    ASSERT_EQ(font.glyphs.size(), 2u);
    EXPECT_EQ(font.glyphs[1].code, u'\'');
    ASSERT_EQ(font.glyphs[1].kernings.size(), 1u);
    EXPECT_EQ(font.glyphs[1].kernings[0].x, -1);
    EXPECT_EQ(font.glyphs[0].coordinates.size(), 6u);
}

TEST(ReadDocument, AllowsBlanksAndCommentsAnywhere) {
    const std::string spaced =
        "/* edited by hand */ var shape=$ . createShape ( { } ) ;// set-up\n"
        "shape.transform.matrix3D=null;var g=shape.graphics;\n\n"
        "g . beginFill ( 0xff0000 /* red */ ) ;\n"
        "g.drawPath( $.toIntVector( [ 1 , 2 , 2 ] ) ,\n  $.toNumberVector([0,0,\n100,0, // corner\n"
        "50,80]), \"evenOdd\" );\ng.endFill();\n// the end";
    EXPECT_EQ(smith::testing::compare(painted(read_document(spaced)),
                                      painted(read_document(setup + triangle)), 0)
                  .largest,
              0);
}

// The writers' number forms: six significant digits with a three-digit
// exponent, six decimals after the first gradient, hexadecimal colours.
TEST(ReadDocument, ReadsNumbersAsTheWritersWriteThem) {
    const auto drawing =
        std::get<smith::render::player_graphics>(read_document(
            setup + "g.beginFill(0x1b3a6b);\n"
                    "g.drawPath($.toIntVector([1,2,2]),$.toNumberVector([-0.5,.5,1.23457e+002,"
                    "100.000000,4e-001,+7]),\"evenOdd\");\n"));
    const auto box = drawing.bounds(1);
    ASSERT_TRUE(box);
    EXPECT_DOUBLE_EQ(box->x1, -0.5);
    EXPECT_DOUBLE_EQ(box->y1, 0.5);
    EXPECT_DOUBLE_EQ(box->x2, 123.457);
    EXPECT_DOUBLE_EQ(box->y2, 100);
}

struct BadCase {
    const char* name;
    std::string text;
    int line;
    int column;
    const char* message;  // a part of the message
};

class ReadDocumentErrors : public testing::TestWithParam<BadCase> {};

TEST_P(ReadDocumentErrors, NameTheLineAndColumn) {
    const BadCase& c = GetParam();
    try {
        read_document(c.text);
        FAIL() << "read without an error";
    } catch (const read_error& e) {
        EXPECT_EQ(e.line(), c.line) << e.what();
        EXPECT_EQ(e.column(), c.column) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
}

std::string drawing(const std::string& calls) {
    return setup + calls;
}

std::string font_file(const std::u16string& text) {
    return utf16_file(text);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ReadDocumentErrors,
    testing::Values(
        BadCase{"Empty", "", 1, 1, "expected a drawing script"},
        BadCase{"UnknownVariable", "var x = 1;", 1, 5, "'x' is not a variable"},
        BadCase{"WrongSetUp", "var shape = $.createShape({});\nvar g = shape.graphics;", 2, 1,
                "expected 'shape'"},
        BadCase{"UnknownCall", drawing("g.drawCircle(1, 2, 3);"), 4, 3,
                "g.drawCircle is not a drawing call"},
        BadCase{"NotG", drawing("h.endFill();"), 4, 1, "expected a drawing call"},
        BadCase{"ColourTooLarge", drawing("g.beginFill(0x1000000);"), 4, 13,
                "the colour must be a whole number from 0 to 16777215"},
        BadCase{"NaN", drawing("g.beginFill(0, NaN);"), 4, 16, "expected the alpha, found 'NaN'"},
        BadCase{"HugeNumber", drawing("g.lineTo(1e999, 0);"), 4, 10, "beyond the range"},
        BadCase{"OctalLooking", drawing("g.lineTo(012, 0);"), 4, 10, "octal"},
        BadCase{"TooLittleData",
                drawing("g.drawPath($.toIntVector([1,2,3]),\n$.toNumberVector([0,0,5,5,6]),"
                        "\"evenOdd\");"),
                5, 18, "the commands take 8 numbers, the data holds 5"},
        BadCase{"TooMuchData",
                drawing("g.drawPath($.toIntVector([1]),$.toNumberVector([0,0,5]),\"nonZero\");"), 4,
                48, "the commands take 2 numbers, the data holds 3"},
        BadCase{
            "UnknownCommand",
            drawing("g.drawPath($.toIntVector([1,6]),$.toNumberVector([0,0,1,1]),\"evenOdd\");"), 4,
            29, "a drawPath command must be a whole number from 1 to 3"},
        BadCase{"WindingCase",
                drawing("g.drawPath($.toIntVector([]),$.toNumberVector([]),\"evenodd\");"), 4, 51,
                "the winding \"evenodd\" is not one of \"evenOdd\", \"nonZero\""},
        BadCase{"MissingSemicolon", drawing("g.endFill()\ng.endFill();"), 5, 1, "expected ';'"},
        BadCase{"CutShort", drawing("g.drawPath($.toIntVector([1,2"), 4, 30,
                "found the end of the text"},
        BadCase{"UnclosedComment", drawing("g.endFill(); /* never closed"), 4, 14,
                "the comment is never closed"},
        BadCase{"LineStyleOfThreeArguments", drawing("g.lineStyle(1, 0, 1);"), 4, 20,
                "expected ','"},
        BadCase{"ListsOfDifferentLengths",
                drawing("g.beginGradientFill(\"linear\",[0,1],[1],[0,255],$.createMatrix(1,0,0,1,"
                        "0,0),\"pad\",\"rgb\",0);"),
                4, 30, "2 colours, 1 alphas and 2 ratios"},
        BadCase{"RatiosDecreasing",
                drawing("g.beginGradientFill(\"linear\",[0,1],[1,1],[200,100],$.createMatrix(1,0,"
                        "0,1,0,0),\"pad\",\"rgb\",0);"),
                4, 47, "the ratios must not decrease"},
        BadCase{"LinearRgb",
                drawing("g.beginGradientFill(\"linear\",[],[],[],$.createMatrix(1,0,0,1,0,0),"
                        "\"pad\",\"linearRGB\",0);"),
                4, 73, "the interpolation method \"linearRGB\""},
        BadCase{"FunctionNeverClosed", "function drawShape(g)\n{\n\tg.endFill();\n", 4, 1,
                "never closed"},
        BadCase{"FunctionNeverCalled", "function drawShape(g)\n{\n}\n", 4, 1, "expected 'var'"},
        BadCase{"AfterTheCall",
                "function drawShape(g)\n{\n}\nvar shape = $.createShape({});\n"
                "drawShape(shape.graphics);\ng.endFill();",
                6, 1, "after the call of drawShape"},
        BadCase{"StringAcrossLines",
                drawing("g.drawPath($.toIntVector([]),$.toNumberVector([]),\"even\nOdd\");"), 4, 51,
                "the string ends at the line's end"}),
    [](const auto& info) { return std::string(info.param.name); });

std::vector<unsigned char> with(std::vector<unsigned char> bytes, std::size_t at, unsigned char v) {
    bytes[at] = v;
    return bytes;
}

std::vector<unsigned char> without_last(std::vector<unsigned char> bytes, std::size_t n) {
    bytes.resize(bytes.size() - n);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    CompressedDrawings, ReadDocumentErrors,
    testing::Values(
        BadCase{"NotBase64", "var compressedGraphicsData = 'eN*=';", 1, 30, "is not Base64"},
        BadCase{"UrlSafeAlphabet", "var compressedGraphicsData = '-_8=';", 1, 30, "is not Base64"},
        BadCase{"NotZlib", "var compressedGraphicsData = 'AAAA';", 1, 30,
                "not a complete zlib stream"},
        BadCase{"RecordCutShort", compressed_line(without_last(triangle_record, 3)), 1, 30,
                "byte 24: the data ends in the coordinates"},
        BadCase{"PathCountTooHigh", compressed_line(with(triangle_record, 0, 2)), 1, 30,
                "announces 2 paths but holds 1"},
        BadCase{"UnknownCommand", compressed_line(with(triangle_record, 10, 7)), 1, 30,
                "byte 10: command 7 is not 1, 2 or 3"},
        BadCase{"CoordinateCountWrong", compressed_line(with(triangle_record, 12, 4)), 1, 30,
                "the commands take 6 coordinates, the record holds 4"},
        BadCase{"UnknownTag", compressed_line(with(triangle_record, 2, 9)), 1, 30,
                "byte 2: path record tag 9"},
        BadCase{"FillRuleNotABoolean", compressed_line(with(triangle_record, 26, 2)), 1, 30,
                "the fill rule 2 is not 0 to 1"},
        BadCase{"SomethingAfter", compressed_line(triangle_record) + "g.endFill();", 2, 1,
                "after the drawing data"}),
    [](const auto& info) { return std::string(info.param.name); });

std::u16string replaced(std::u16string text, const std::u16string& from, const std::u16string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

// A FontRecord of one glyph 'A' without flags: an advance of 10 and one move.
const std::vector<unsigned char> font_record{0,  0, 14, 0, 0,  0, 0,    0,    0, 0,   0,  0,
                                             20, 0, 21, 0, 17, 0, 0xFC, 0xFF, 1, 0,   10, 0,
                                             1,  0, 1,  2, 0,  0, 0,    0,    0, 'A', 0};

INSTANTIATE_TEST_SUITE_P(
    FontData, ReadDocumentErrors,
    testing::Values(
        BadCase{"GlyphCountWrong", font_file(replaced(font_text, u"gc:2", u"gc:3")), 10, 2,
                "gc says 3 but fontData holds 2 glyphs"},
        BadCase{"HeaderKeyMissing", font_file(replaced(font_text, u"\tac:17,\r\n", u"")), 14, 1,
                "fontData has no 'ac'"},
        BadCase{"NamesMixed", font_file(replaced(font_text, u"ht:", u"height:")), 9, 2,
                "mixes the short and the long key names"},
        BadCase{"TwoCharacters", font_file(replaced(font_text, u"'A':", u"'AB':")), 13, 2,
                "one character"},
        BadCase{"GlyphTwice", font_file(replaced(font_text, u"'\\x27'", u"'A'")), 14, 2,
                "appears twice"},
        BadCase{"PathsShort", font_file(replaced(font_text, u"5,3,10,17", u"5,3,10")), 13, 39,
                "the commands take 6 numbers, the paths hold 5"},
        BadCase{"KerningTwice",
                font_file(replaced(font_text, u"{'A':{x: -1}}", u"{'A':{x: -1},'A':{x: 2}}")), 14,
                30, "a kerning pair appears twice"},
        BadCase{"OddUtf16",
                "\xFF\xFE"
                "v",
                1, 1, "odd number of bytes"},
        BadCase{"RecordWithBytesLeft", compressed_line(with(font_record, 20, 0), true), 1, 26,
                "byte 22: bytes are left after the last glyph"},
        BadCase{"RecordCutShort", compressed_line(without_last(font_record, 2), true), 1, 26,
                "byte 33: the data ends in a character code"}),
    [](const auto& info) { return std::string(info.param.name); });

// BAS: definitions and animations the preview refuses.
const std::string text_parent = "def text g { content = \" \" }\n";

INSTANTIATE_TEST_SUITE_P(
    Bas, ReadDocumentErrors,
    testing::Values(
        BadCase{"UnterminatedString", "def path p {\n  d = \"M0 0 L1 1\n}", 2, 7,
                "the string ends at the line's end"},
        BadCase{"StringNeverClosed", "def path p { d = \"M0 0", 1, 18, "never closed"},
        BadCase{"UnknownValueType", "def path p {\n  x = left\n}", 2, 7,
                "expected a number, a percentage, a time or a string for 'x', found 'left'"},
        BadCase{"WrongValueType", "def path p { d = 5 }", 1, 18, "'d' needs a string"},
        BadCase{"PercentForZIndex", "def path p { zIndex = 5% }", 1, 23, "'zIndex' needs a number"},
        BadCase{"NumberForDuration", "def path p { duration = 4 }", 1, 25,
                "needs a time such as 4s"},
        BadCase{"TimeWithoutUnit", "def path p { duration = 4s30 }", 1, 27, "needs its unit"},
        BadCase{"ColourTooLarge", "def path p { fillColor = 0x1000000 }", 1, 26, "a colour"},
        BadCase{"JunkAfterNumber", "def path p { x = 5px }", 1, 19, "unexpected 'px'"},
        BadCase{"MissingClosingBrace", "def path p {\n  x = 1\n", 3, 1,
                "expected a property name or '}', found the end of the text"},
        BadCase{"MissingOpeningBrace", "def path p x = 1 }", 1, 12, "expected '{'"},
        BadCase{"MissingEquals", "def path p { x 1 }", 1, 16,
                "expected '=' after the property name"},
        BadCase{"BadPathData", "def path p {\n  d = \"M0 0 L1 1 K2\"\n}", 2, 18,
                "bad path data: unknown path command 'K'"},
        BadCase{"PathDataMissingNumber", "def path p { d = \"M0 0 L1\" }", 1, 26,
                "bad path data: expected a number, found the end of the data"},
        BadCase{"PathDataWithoutMove", "def path p { d = \"L1 1\" }", 1, 19, "starts with a move"},
        BadCase{"PathDataBadArcFlag", "def path p { d = \"M0 0A5 5 0 2 1 9 9\" }", 1, 30,
                "an arc flag"},
        BadCase{"PathDataErrorAfterAnEscape", "def path p { d = \"M0 0\\x20L1\" }", 1, 18,
                "bad path data"},
        BadCase{"BadViewBox", "def path p { viewBox = \"0 0 10\" }", 1, 24, "viewBox needs four"},
        BadCase{"EmptyViewBox", "def path p { viewBox = \"0 0 0 10\" }", 1, 24, "above 0"},
        BadCase{"DuplicateName", text_parent + "def path g { }", 2, 10,
                "an object named 'g' is already defined"},
        BadCase{"DuplicateProperty", "def path p { x = 1\n x = 2 }", 2, 2, "'x' is set twice"},
        BadCase{"MissingParent", "def path p {\n  parent = \"g\"\n}", 2, 12,
                "no object named 'g' is defined before this one"},
        BadCase{"ParentDefinedLater", "def path p { parent = \"g\" }\n" + text_parent, 1, 23,
                "no object named 'g'"},
        BadCase{"PropertyOfTheOtherKind", "def path p { content = \" \" }", 1, 14,
                "'content' is not a property of a path object"},
        BadCase{"TextHasNoFill", "def text t { fillColor = 0 }", 1, 14,
                "'fillColor' is not a property of a text object"},
        BadCase{"ButtonsAreNotDrawn", "def button b { }", 1, 5,
                "the preview draws text and path objects, not 'button'"},
        BadCase{"SetOfUnknownObject", text_parent + "set h { x = 1 } 1s", 2, 5,
                "no object named 'h' is defined before this"},
        BadCase{"SetWithoutTime", text_parent + "set g { x = 1 }\nset g {} 1s", 3, 1,
                "the animation needs a time"},
        BadCase{"ThenWithoutSet", text_parent + "set g {} 1s then\n", 3, 1, "expected 'set'"},
        BadCase{"GroupNeverClosed", text_parent + "{ set g {} 1s", 2, 14, "expected 'set'"},
        BadCase{"StrayStatement", text_parent + "g.x = 1", 2, 1, "expected 'def' or 'set'"},
        BadCase{"CommentNeverClosed", "def path p { /* x = 1 }", 1, 14, "never closed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadDocument, ReadsTheFontRecordWithItsLineBreaks) {
    // The writer breaks the payload into lines of 4096 characters; a short one
    // broken by hand reads the same.
    std::string line = compressed_line(font_record, true);
    line.insert(30, "\n");
    const auto font = std::get<smith::render::font_data>(read_document(line));
    ASSERT_EQ(font.glyphs.size(), 1u);
    EXPECT_EQ(font.glyphs[0].advance, 10);
    EXPECT_EQ(font.ascender, 17);
    EXPECT_EQ(font.descender, -4);
}

// Every prefix of a file of each form either reads (a cut between statements)
// or fails with a read_error: never a crash or another exception.
TEST(ReadDocument, EveryCutOfAFileEndsInAnErrorOrAReading) {
    const std::vector<std::string> files{setup + triangle, compressed_line(triangle_record),
                                         utf16_file(font_text), compressed_line(font_record, true)};
    for (const std::string& file : files) {
        for (std::size_t length = 0; length < file.size(); ++length) {
            try {
                read_document(file.substr(0, length));
            } catch (const read_error&) {
            }
        }
    }
    SUCCEED();
}

}  // namespace
