#include <gtest/gtest.h>

#include <algorithm>

#include "font/font_test_support.h"
#include "font_data/export_file.h"
#include "font_data/font_exporter.h"

namespace smith {
namespace {

using test::fixture;

std::string utf8(std::u16string_view text) {
    std::string out;
    for (char16_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// The fixture font at 48 points, unhinted: 'A' is a 32-pixel square, 'D' a
// quarter bulge, ' ' empty; A then D kerns by -4 pixels, D then A by +2.
class FixtureExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(font.loadFile(fixture("outlines.ttf")));
        font.setSize(48);
        options.glyphAdjustment = GlyphAdjustment::Off;
    }
    std::string write(std::u16string_view chars) {
        std::u16string sink;
        EXPECT_TRUE(FontExporter().writeFontData(chars, font, sink, options));
        return utf8(sink);
    }
    FontSource font;
    FontExportOptions options;
};

TEST_F(FixtureExportTest, IndentedLongNames) {
    options.kerning = true;
    EXPECT_EQ(write(u"AD "),
              "var fontData =\r\n"
              "{\r\n"
              "\tsize: 48,\r\n"
              "\tunderlinePosition: 57.8125,\r\n"
              "\tunderlineThickness: 1.5625,\r\n"
              "\twidth: 37,\r\n"
              "\theight: 64,\r\n"
              "\tglyphCount: 3,\r\n"
              "\tascender: 50,\r\n"
              "\tdescender: -14,\r\n"
              "\t'A':\r\n"
              "\t{\r\n"
              "\t\tadvanceHori: 38,\r\n"
              "\t\tcommands: $.toIntVector([1,2,2,2]),\r\n"
              "\t\tpaths: $.toNumberVector([0,50,0,18,32,18,32,50]),\r\n"
              "\t\tkernings:\r\n"
              "\t\t{\r\n"
              "\t\t\t'D': {x: 2}\r\n"
              "\t\t}\r\n"
              "\t},\r\n"
              "\t'D':\r\n"
              "\t{\r\n"
              "\t\tadvanceHori: 38,\r\n"
              "\t\tcommands: $.toIntVector([1,3,2]),\r\n"
              "\t\tpaths: $.toNumberVector([0,50,0,18,32,18,32,50]),\r\n"
              "\t\tkernings:\r\n"
              "\t\t{\r\n"
              "\t\t\t'A': {x: -4}\r\n"
              "\t\t}\r\n"
              "\t},\r\n"
              "\t' ':\r\n"
              "\t{\r\n"
              "\t\tadvanceHori: 16,\r\n"
              "\t\tcommands: null,\r\n"
              "\t\tpaths: null,\r\n"
              "\t\tkernings: {}\r\n"
              "\t}\r\n"
              "};\r\n");
}

TEST_F(FixtureExportTest, CompactShortNamesWithVerticalInfo) {
    options.indent = false;
    options.shortNames = true;
    options.kerning = true;
    options.verticalInfo = true;
    options.baselineOrigin = true;
    EXPECT_EQ(write(u"DA "),
              "var fontData =\r\n"
              "{\r\n"
              "\tsz:48,\r\n"
              "\tup:57.8125,\r\n"
              "\tut:1.5625,\r\n"
              "\twh:37,\r\n"
              "\tht:64,\r\n"
              "\tgc:3,\r\n"
              "\tac:50,\r\n"
              "\tdc:-14,\r\n"
              "\t'D':{h:38,v:64,c:$.toIntVector([1,3,2]),"
              "p:$.toNumberVector([0,0,0,-31.9844,32,-31.9844,32,0]),k:{'A':{x: -4,y: 0}}},\r\n"
              "\t'A':{h:38,v:64,c:$.toIntVector([1,2,2,2]),"
              "p:$.toNumberVector([0,0,0,-31.9844,32,-31.9844,32,0]),k:{'D':{x: 2,y: 0}}},\r\n"
              "\t' ':{h:16,v:64,c:null,p:null,k:{}}\r\n"
              "};\r\n");
}

// scripts/make-font-fixtures: gpos_kern.ttf keeps its kerning in GPOS only,
// A above V 5 pixels closer in vertical text ('vkrn').
TEST_F(FixtureExportTest, GposKerningWithVerticalInfo) {
    ASSERT_TRUE(font.loadFile(fixture("gpos_kern.ttf")));
    font.setSize(48);
    options.indent = false;
    options.shortNames = true;
    options.kerning = true;
    options.verticalInfo = true;
    EXPECT_EQ(write(u"VA"),
              "var fontData =\r\n"
              "{\r\n"
              "\tsz:48,\r\n"
              "\tup:57.8125,\r\n"
              "\tut:1.5625,\r\n"
              "\twh:37,\r\n"
              "\tht:64,\r\n"
              "\tgc:2,\r\n"
              "\tac:50,\r\n"
              "\tdc:-14,\r\n"
              "\t'V':{h:38,v:64,c:$.toIntVector([1,2,2]),"
              "p:$.toNumberVector([0,50,16,18,32,50]),k:{'A':{x: -4,y: -5}}},\r\n"
              "\t'A':{h:38,v:64,c:$.toIntVector([1,2,2,2]),"
              "p:$.toNumberVector([0,50,0,18,32,18,32,50]),k:{'V':{x: 2,y: 0}}}\r\n"
              "};\r\n");
}

TEST_F(FixtureExportTest, KerningOffWritesEmptyObjects) {
    options.indent = false;
    const std::string text = write(u"AD");
    EXPECT_NE(text.find("\t'A':{advanceHori:38,commands:"), std::string::npos);
    EXPECT_NE(text.find("kernings:{}}\r\n"), std::string::npos);
    EXPECT_EQ(text.find("{x:"), std::string::npos);
}

struct CharacterListCase {
    const char16_t* chars;
    std::u16string glyphs;
    std::u16string unconverted;
};

void PrintTo(const CharacterListCase& c, std::ostream* os) {
    *os << testing::PrintToString(std::u16string(c.chars));
}

class CharacterListTest : public FixtureExportTest,
                          public testing::WithParamInterface<CharacterListCase> {};

TEST_P(CharacterListTest, IsDistinctInFirstOrder) {
    const CollectedGlyphs collected = FontExporter().collectGlyphs(GetParam().chars, font, options);
    std::u16string glyphs;
    for (const ExportedGlyph& g : collected.glyphs) glyphs.push_back(g.charCode);
    EXPECT_EQ(glyphs, GetParam().glyphs);
    EXPECT_EQ(collected.unconverted, GetParam().unconverted);
}

INSTANTIATE_TEST_SUITE_P(Lists, CharacterListTest,
                         testing::Values(CharacterListCase{u"AAD", u"AD", u""},
                                         CharacterListCase{u"DA\r\nD", u"DA", u""},
                                         // A tab is kept like any character (the font has none).
                                         CharacterListCase{u"\tA\t", u"A", u"\t"}));

TEST_F(FixtureExportTest, MissingCharactersGoToTheComment) {
    std::u16string sink;
    ASSERT_TRUE(FontExporter().writeFontData(u"A中'中\\A", font, sink, options));
    EXPECT_EQ(utf8(sink).substr(0, utf8(sink).find("var fontData")),
              "// 以下文字无法被转换（共3个字）:\r\n"
              "// '中'、'''、'\\'\r\n");
    EXPECT_NE(utf8(sink).find("glyphCount: 1,"), std::string::npos);
}

class NothingConvertibleTest : public FixtureExportTest,
                               public testing::WithParamInterface<const char16_t*> {};

TEST_P(NothingConvertibleTest, WritesNothing) {
    std::u16string sink = u"kept";
    FontExportFailure why = FontExportFailure::None;
    EXPECT_FALSE(FontExporter().writeFontData(GetParam(), font, sink, options, &why));
    EXPECT_EQ(sink, u"kept");
    EXPECT_EQ(why, FontExportFailure::NothingConverted);
}

// Characters the font lacks, line breaks only, and no characters at all.
INSTANTIATE_TEST_SUITE_P(Sets, NothingConvertibleTest, testing::Values(u"中文", u"\r\n\r\n", u""));

TEST(EscapeKeyCharTest, EscapesTheFourQuotingCharacters) {
    EXPECT_EQ(FontExporter::escapeKeyChar(u'"'), u"\\x22");
    EXPECT_EQ(FontExporter::escapeKeyChar(u'\''), u"\\x27");
    EXPECT_EQ(FontExporter::escapeKeyChar(u'/'), u"\\x2f");
    EXPECT_EQ(FontExporter::escapeKeyChar(u'\\'), u"\\x5c");
    EXPECT_EQ(FontExporter::escapeKeyChar(u'中'), u"中");
    EXPECT_EQ(FontExporter::escapeKeyChar(u'\t'), u"\t");
}

TEST(DejaVuExportTest, EscapedKeysAndKerningPairs) {
    FontSource font;
    ASSERT_TRUE(font.loadFile(test::kDejaVuSans));
    font.setSize(14);
    FontExportOptions options;
    options.kerning = true;
    std::u16string sink;
    ASSERT_TRUE(FontExporter().writeFontData(u"AV'\\/\"", font, sink, options));
    const std::string text = utf8(sink);
    for (const char* key : {"\t'\\x27':\r\n", "\t'\\x5c':\r\n", "\t'\\x2f':\r\n", "\t'\\x22':\r\n"})
        EXPECT_NE(text.find(key), std::string::npos) << key;
    // A then V is stored in V's list under the key A.
    const std::size_t v = text.find("\t'V':");
    ASSERT_NE(v, std::string::npos);
    EXPECT_NE(text.find("\t\t\t'A': {x: -", v), std::string::npos);
    EXPECT_NE(text.find("\tascender: 17,\r\n\tdescender: -4,\r\n"), std::string::npos);
}

// The text handed to a sink in pieces is, joined, the text the string form
// writes, in every layout: kerning pairs, escaped keys, characters without a
// glyph and a set long enough for many pieces.
struct StreamCase {
    const char* name;
    bool indent, shortNames, kerning, verticalInfo;

    friend void PrintTo(const StreamCase& c, std::ostream* out) { *out << c.name; }
};

class StreamedExportTest : public ::testing::TestWithParam<StreamCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(font.loadFile(test::kDejaVuSans));
        font.setSize(14);
        options.indent = GetParam().indent;
        options.shortNames = GetParam().shortNames;
        options.kerning = GetParam().kerning;
        options.verticalInfo = GetParam().verticalInfo;
        chars = u"中AV'\\/\"To文";
        for (char16_t c = 0x20; c < 0x400; ++c) chars.push_back(c);
    }
    FontSource font;
    FontExportOptions options;
    std::u16string chars;
};

TEST_P(StreamedExportTest, PiecesJoinToTheWholeText) {
    std::u16string whole = u"kept";
    ASSERT_TRUE(FontExporter().writeFontData(chars, font, whole, options));
    ASSERT_EQ(whole.rfind(u"kept// 以下文字无法被转换（共", 0), 0u);
    EXPECT_EQ(whole.find(u"{x: ") != std::u16string::npos, GetParam().kerning);

    std::u16string joined = u"kept";
    int pieces = 0;
    FontExportFailure why = FontExportFailure::Compression;
    const FontTextSink sink = [&](std::u16string_view piece) {
        EXPECT_FALSE(piece.empty());
        joined += piece;
        return ++pieces > 0;
    };
    ASSERT_TRUE(FontExporter().writeFontData(chars, font, sink, options, &why));
    EXPECT_EQ(why, FontExportFailure::None);
    EXPECT_GT(pieces, 3);
    EXPECT_TRUE(joined == whole)
        << "the texts first differ at "
        << std::mismatch(joined.begin(), joined.end(), whole.begin(), whole.end()).first -
               joined.begin();
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, StreamedExportTest,
    ::testing::Values(StreamCase{"IndentedKerning", true, false, true, false},
                      StreamCase{"CompactShortKerning", false, true, true, false},
                      StreamCase{"IndentedShortNoKerning", true, true, false, false},
                      StreamCase{"CompactVertical", false, false, true, true}),
    [](const ::testing::TestParamInfo<StreamCase>& info) { return info.param.name; });

// A sink that refuses a piece ends the export there; a set without a glyph
// never reaches the sink.
TEST(StreamedExportFailureTest, RefusedPieceOrNothingConverted) {
    FontSource font;
    ASSERT_TRUE(font.loadFile(test::kDejaVuSans));
    font.setSize(14);
    std::u16string chars;
    for (char16_t c = 0x20; c < 0x400; ++c) chars.push_back(c);
    int calls = 0;
    FontExportFailure why = FontExportFailure::None;
    EXPECT_FALSE(FontExporter().writeFontData(
        chars, font, [&](std::u16string_view) { return ++calls < 2; }, {}, &why));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(why, FontExportFailure::Output);

    calls = 0;
    EXPECT_FALSE(FontExporter().writeFontData(
        u"中文", font, [&](std::u16string_view) { return ++calls > 0; }, {}, &why));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(why, FontExportFailure::NothingConverted);
}

TEST(ExportFileTest, ByteOrderMarkThenLittleEndianUnits) {
    EXPECT_EQ(exportFileBytes(u"A\r\n中"), std::string("\xFF\xFE"
                                                       "A\0\r\0\n\0\x2D\x4E",
                                                       10));
    EXPECT_EQ(exportFileBytes(u""), "\xFF\xFE");
}

// A long text goes out in several pieces whose bytes are the whole file's, and
// a piece refused stops the writing.
TEST(ExportFileTest, PiecesJoinToTheFileBytes) {
    std::u16string text;
    for (int i = 0; i < 100000; ++i) text.push_back(static_cast<char16_t>(0x4E00 + i % 5000));
    std::string joined;
    int pieces = 0;
    ASSERT_TRUE(writeExportBytes(text, [&](std::string_view piece) {
        EXPECT_LE(piece.size(), 64u * 1024);
        joined += piece;
        return ++pieces > 0;
    }));
    EXPECT_GT(pieces, 3);
    EXPECT_EQ(joined, exportFileBytes(text));
    int calls = 0;
    EXPECT_FALSE(writeExportBytes(text, [&](std::string_view) { return ++calls < 2; }));
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace smith
