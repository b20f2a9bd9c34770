#include <gtest/gtest.h>

#include <cmath>

#include "font/font_test_support.h"
#include "font_data/font_data_reading.h"
#include "font_data/font_exporter.h"

namespace smith {
namespace {

using test::fixture;

std::vector<unsigned char> compressedRecord(const FontSource& font,
                                            const FontExportOptions& options,
                                            std::u16string_view chars) {
    std::u16string sink;
    EXPECT_TRUE(FontExporter().writeCompressedFontData(chars, font, sink, options));
    const std::optional<std::vector<unsigned char>> bytes = testing::recordBytes(sink);
    EXPECT_TRUE(bytes.has_value());
    return bytes.value_or(std::vector<unsigned char>{});
}

class FixtureRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(font.loadFile(fixture("outlines.ttf")));
        font.setSize(48);
    }
    FontSource font;
    FontExportOptions options;
};

struct SpaceCase {
    bool kerning, vertical;
    std::size_t size;  ///< the record's bytes: the header, then the space's block
};

class SpaceRecordTest : public FixtureRecordTest,
                        public ::testing::WithParamInterface<SpaceCase> {};

TEST_P(SpaceRecordTest, HeaderAndOneSmallBlock) {
    const SpaceCase& c = GetParam();
    options.kerning = c.kerning;
    options.verticalInfo = c.vertical;
    const std::vector<unsigned char> bytes = compressedRecord(font, options, u" ");
    ASSERT_EQ(bytes.size(), c.size);
    EXPECT_EQ(bytes[0], c.kerning ? 1 : 0);
    EXPECT_EQ(bytes[1], c.vertical ? 1 : 0);
    // size 48, then descender -14 as 0xFFF2, one glyph, the space last.
    EXPECT_EQ(bytes[2], 48);
    EXPECT_EQ(bytes[3], 0);
    EXPECT_EQ(bytes[18], 0xF2);
    EXPECT_EQ(bytes[19], 0xFF);
    EXPECT_EQ(bytes[20], 1);
    EXPECT_EQ(bytes[bytes.size() - 2], ' ');
    EXPECT_EQ(bytes.back(), 0);
}

// Each flag adds its field to the block: the kerning pair count, the vertical advance.
INSTANTIATE_TEST_SUITE_P(Flags, SpaceRecordTest,
                         ::testing::Values(SpaceCase{false, false, 22 + 8},
                                           SpaceCase{true, false, 22 + 10},
                                           SpaceCase{true, true, 22 + 12}),
                         [](const auto& info) {
                             return std::string(info.param.kerning ? "Kerning" : "NoKerning") +
                                    (info.param.vertical ? "Vertical" : "");
                         });

TEST_F(FixtureRecordTest, FieldsOfEveryBlock) {
    options.kerning = true;
    options.verticalInfo = true;
    options.glyphAdjustment = GlyphAdjustment::Off;
    const std::optional<testing::FontRecordData> record =
        testing::parseFontRecord(compressedRecord(font, options, u"AD"));
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->size, 48);
    EXPECT_FLOAT_EQ(record->underlinePosition, 7.8125f);  // below the baseline, no ascender
    EXPECT_FLOAT_EQ(record->underlineThickness, 1.5625f);
    EXPECT_EQ(record->ascender, 50);
    EXPECT_EQ(record->descender, -14);
    ASSERT_EQ(record->glyphs.size(), 2u);
    const testing::RecordGlyph& d = record->glyphs[1];
    EXPECT_EQ(d.charCode, u'D');
    EXPECT_EQ(d.advanceHori, 38);
    EXPECT_EQ(d.advanceVert, 64);
    EXPECT_EQ(d.commands, (std::vector<std::uint8_t>{1, 3, 2}));
    // In 1/32 pixel: 50 px = 1600, 18 px (18.015625 stored as 1153/64) = 576.
    EXPECT_EQ(d.coordinates, (std::vector<std::int16_t>{0, 1600, 0, 576, 1024, 576, 1024, 1600}));
    ASSERT_EQ(d.pairs.size(), 1u);
    EXPECT_EQ(d.pairs[0].x, -4);
    EXPECT_EQ(d.pairs[0].y, 0);
    EXPECT_EQ(d.pairs[0].leftChar, u'A');
}

TEST_F(FixtureRecordTest, NegativeHalfUnitsTruncateTowardZero) {
    // With the baseline as origin the square's top lies at -31.984375 pixels:
    // × 32 = -1023.5, stored as -1023.
    options.baselineOrigin = true;
    options.glyphAdjustment = GlyphAdjustment::Off;
    const std::optional<testing::FontRecordData> record =
        testing::parseFontRecord(compressedRecord(font, options, u"A"));
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->glyphs[0].coordinates[3], -1023);
}

TEST_F(FixtureRecordTest, StatementFraming) {
    std::u16string sink;
    ASSERT_TRUE(FontExporter().writeCompressedFontData(u"AD", font, sink, options));
    EXPECT_EQ(sink.rfind(u"var compressedFontData = 'eN", 0), 0u);
    EXPECT_EQ(sink.substr(sink.size() - 3), u"';\n");
    EXPECT_EQ(sink.find(u'\r'), std::u16string::npos);

    sink.clear();
    ASSERT_TRUE(FontExporter().writeCompressedFontData(u"A中", font, sink, options));
    EXPECT_EQ(sink.rfind(
                  u"// 以下文字无法被转换（共1个字）:\r\n// '中'\r\nvar compressedFontData = '", 0),
              0u);
}

TEST_F(FixtureRecordTest, NothingConvertibleWritesNothing) {
    std::u16string sink;
    FontExportFailure why = FontExportFailure::None;
    EXPECT_FALSE(FontExporter().writeCompressedFontData(u"中\r\n", font, sink, options, &why));
    EXPECT_TRUE(sink.empty());
    EXPECT_EQ(why, FontExportFailure::NothingConverted);
}

// At 1000 points DejaVu's glyphs reach far beyond the 1024 pixels that a
// 16-bit 1/32-pixel coordinate holds: the export fails instead of wrapping.
TEST(RecordRangeTest, CoordinateBeyondTheFieldFailsTheExport) {
    FontSource font;
    ASSERT_TRUE(font.loadFile(test::kDejaVuSans));
    font.setSize(1000);
    std::u16string sink;
    FontExportFailure why = FontExportFailure::None;
    EXPECT_FALSE(
        FontExporter().writeCompressedFontData(u"A中", font, sink, FontExportOptions{}, &why));
    EXPECT_EQ(why, FontExportFailure::OutOfRange);
    EXPECT_EQ(sink, u"// 以下文字无法被转换（共1个字）:\r\n// '中'\r\n");  // the comment only

    font.setSize(24);
    EXPECT_TRUE(FontExporter().writeCompressedFontData(u"A", font, sink, FontExportOptions{}));
}

TEST(RecordRangeTest, LongPayloadIsWrappedAt4096) {
    FontSource font;
    ASSERT_TRUE(font.loadFile(test::kDejaVuSans));
    font.setSize(30);
    std::u16string chars;
    for (char16_t c = 0x21; c < 0x250; ++c) chars.push_back(c);
    std::u16string sink;
    ASSERT_TRUE(FontExporter().writeCompressedFontData(chars, font, sink, FontExportOptions{}));
    const std::size_t start = sink.find(u"var compressedFontData = '") + 26;
    const std::u16string payload = sink.substr(start, sink.rfind(u"';") - start);
    ASSERT_GT(payload.size(), 8192u);
    std::size_t lineStart = 0;
    for (std::size_t lf = payload.find(u'\n'); lf != std::u16string::npos;
         lf = payload.find(u'\n', lineStart)) {
        EXPECT_EQ(lf - lineStart, 4096u);
        lineStart = lf + 1;
    }
    EXPECT_LE(payload.size() - lineStart, 4096u);
    EXPECT_GE(lineStart, 8194u);  // at least two full lines
}

// The compressed form of an export carries the same glyphs as its plain form.
TEST(CompressedAgainstPlainTest, SameGlyphsInBothForms) {
    FontSource font;
    ASSERT_TRUE(font.loadFile(test::kDejaVuSans));
    font.setSize(14);
    font.syntheticItalic = true;
    font.slant = 0.25f;
    FontExportOptions options;
    options.indent = false;
    options.shortNames = true;
    options.kerning = true;
    options.verticalInfo = true;
    const std::u16string chars = u"AVTo Wa.,'\\\"/y中fi";

    std::u16string plain, compressed;
    ASSERT_TRUE(FontExporter().writeFontData(chars, font, plain, options));
    ASSERT_TRUE(FontExporter().writeCompressedFontData(chars, font, compressed, options));
    const std::optional<std::vector<testing::TextGlyph>> text =
        testing::parseCompactFontData(plain);
    const std::optional<std::vector<unsigned char>> bytes = testing::recordBytes(compressed);
    ASSERT_TRUE(text && bytes);
    const std::optional<testing::FontRecordData> record = testing::parseFontRecord(*bytes);
    ASSERT_TRUE(record.has_value());

    EXPECT_EQ(record->ascender, font.ascender);
    EXPECT_EQ(record->descender, font.descender);
    ASSERT_EQ(record->glyphs.size(), text->size());
    ASSERT_EQ(record->glyphs.size(), chars.size() - 1);  // 中 is missing
    bool sawPairs = false;
    for (std::size_t i = 0; i < text->size(); ++i) {
        const testing::TextGlyph& t = (*text)[i];
        const testing::RecordGlyph& r = record->glyphs[i];
        SCOPED_TRACE(static_cast<int>(t.charCode));
        EXPECT_EQ(r.charCode, t.charCode);
        EXPECT_EQ(r.advanceHori, static_cast<int>(t.advanceHori));
        EXPECT_EQ(r.advanceVert, static_cast<int>(t.advanceVert));
        EXPECT_EQ(std::vector<int>(r.commands.begin(), r.commands.end()), t.commands);
        ASSERT_EQ(r.coordinates.size(), t.coordinates.size());
        for (std::size_t k = 0; k < t.coordinates.size(); ++k)
            EXPECT_NEAR(r.coordinates[k], t.coordinates[k] * 32, 1.0);  // six digits in the text
        ASSERT_EQ(r.pairs.size(), t.pairs.size());
        for (std::size_t k = 0; k < t.pairs.size(); ++k) {
            EXPECT_EQ(r.pairs[k].leftChar, t.pairs[k].leftChar);
            EXPECT_EQ(r.pairs[k].x, static_cast<int>(std::trunc(t.pairs[k].x)));
            EXPECT_EQ(r.pairs[k].y, static_cast<int>(std::trunc(t.pairs[k].y)));
            sawPairs = true;
        }
    }
    EXPECT_TRUE(sawPairs);
}

}  // namespace
}  // namespace smith
