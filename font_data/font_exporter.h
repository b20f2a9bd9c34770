// Font data emission: the characters of a character set collected from a
// FontSource and written as a Biliscript fontData object, or packed into the
// compressed font record behind compressedFontData.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "font/font_source.h"
#include "font/glyph_outline.h"
#include "font/glyph_styling.h"
#include "font/metrics.h"

namespace smith {

/// The output options of one export; the defaults are those a user starts with.
struct FontExportOptions {
    bool indent = true;           ///< multi-line, tab-indented layout
    bool kerning = false;         ///< write kerning pairs
    bool verticalInfo = false;    ///< write vertical advances and vertical kerning
    bool shortNames = false;      ///< short key names (sz, up, ..., h, v, c, p, k)
    bool baselineOrigin = false;  ///< y = 0 on the baseline instead of the ascender line
    GlyphAdjustment glyphAdjustment = GlyphAdjustment::Auto;  ///< hinting mode of the outlines
};

/// One converted character.
struct ExportedGlyph {
    char16_t charCode = 0;
    GlyphOutline outline;
    float advanceHori = 0;
    float advanceVert = 0;
    std::vector<KerningEntry> kernings;  ///< pairs in which this glyph is on the right
};

/// What collectGlyphs found: the converted glyphs and the characters without one.
struct CollectedGlyphs {
    std::vector<ExportedGlyph> glyphs;
    std::u16string unconverted;
};

/// Why an export wrote no data.
enum class FontExportFailure {
    None,
    NothingConverted,  ///< no character of the set has a glyph; nothing written
    OutOfRange,        ///< a value does not fit its compressed record field
    Compression,       ///< zlib failed
    Output,            ///< the text sink refused a piece
};

/// Receives an export's text in order, piece by piece; false stops the export.
using FontTextSink = std::function<bool(std::u16string_view)>;

/// The export pipeline. Keeps no state between calls; the caller sets size and
/// styles on the FontSource first. Text is appended to a UTF-16 sink with
/// CR LF line breaks.
class FontExporter {
public:
    /// Distinct characters of the set in order of first appearance (CR and LF
    /// skipped), each loaded with its advances and kerning pairs.
    CollectedGlyphs collectGlyphs(std::u16string_view chars, const FontSource& font,
                                  const FontExportOptions& options) const;

    /// Writes the fontData object; false, with nothing written, when no
    /// character converts.
    bool writeFontData(std::u16string_view chars, const FontSource& font, std::u16string& sink,
                       const FontExportOptions& options,
                       FontExportFailure* failure = nullptr) const;

    /// The same text handed to sink in pieces of some 32 K code units, so
    /// that it is never held whole; false, with nothing written, when no
    /// character converts, or (failure Output) as soon as sink refuses a piece.
    bool writeFontData(std::u16string_view chars, const FontSource& font, const FontTextSink& sink,
                       const FontExportOptions& options,
                       FontExportFailure* failure = nullptr) const;

    /// Writes the compressedFontData statement. False when no character
    /// converts (nothing written), or when a value does not fit its record
    /// field or compression fails (only the comment written).
    bool writeCompressedFontData(std::u16string_view chars, const FontSource& font,
                                 std::u16string& sink, const FontExportOptions& options,
                                 FontExportFailure* failure = nullptr) const;

    /// A character as an object key: " ' / \ become \x22 \x27 \x2f \x5c.
    static std::u16string escapeKeyChar(char16_t c);

    /// The two comment lines that list the characters the font cannot convert.
    static void writeUnconvertedComment(std::u16string& sink, std::u16string_view chars);
};

}  // namespace smith
