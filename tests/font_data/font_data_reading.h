// Reading our font data back: the compressedFontData statement down to its
// FontRecord, and the one-line-per-glyph fontData layout, so that tests can
// compare the two forms of one export.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace smith::testing {

struct RecordPair {
    std::int8_t x = 0;
    std::int8_t y = 0;
    std::uint16_t leftChar = 0;
};

struct RecordGlyph {
    std::uint16_t advanceHori = 0;
    std::uint16_t advanceVert = 0;
    std::vector<std::uint8_t> commands;
    std::vector<std::int16_t> coordinates;
    std::vector<RecordPair> pairs;
    std::uint16_t charCode = 0;
};

struct FontRecordData {
    std::uint8_t kerningFlag = 0;
    std::uint8_t verticalFlag = 0;
    std::uint16_t size = 0;
    float underlinePosition = 0;
    float underlineThickness = 0;
    std::uint16_t width = 0, height = 0, ascender = 0;
    std::int16_t descender = 0;
    std::vector<RecordGlyph> glyphs;
};

/// The record bytes inside a compressedFontData statement (after any comment);
/// nullopt when the statement, the Base64 or the zlib stream is malformed.
std::optional<std::vector<unsigned char>> recordBytes(std::u16string_view text);

/// Parses a whole FontRecord; nullopt when it is short or has bytes left over.
std::optional<FontRecordData> parseFontRecord(const std::vector<unsigned char>& bytes);

struct TextPair {
    char16_t leftChar = 0;
    double x = 0;
    double y = 0;
};

struct TextGlyph {
    char16_t charCode = 0;
    double advanceHori = 0;
    double advanceVert = 0;
    std::vector<int> commands;  // empty for null
    std::vector<double> coordinates;
    std::vector<TextPair> pairs;
};

/// The glyph lines of a fontData text written without indent and with short
/// names; nullopt on a line it cannot read.
std::optional<std::vector<TextGlyph>> parseCompactFontData(std::u16string_view text);

}  // namespace smith::testing
