#include <string>

#include "font_data/font_exporter.h"
#include "font_data/font_record.h"
#include "font_data/text_append.h"
#include "payload/payload.h"

namespace smith {

bool FontExporter::writeCompressedFontData(std::u16string_view chars, const FontSource& font,
                                           std::u16string& sink, const FontExportOptions& options,
                                           FontExportFailure* failure) const {
    auto fail = [failure](FontExportFailure why) {
        if (failure) *failure = why;
        return false;
    };
    if (failure) *failure = FontExportFailure::None;
    const CollectedGlyphs collected = collectGlyphs(chars, font, options);
    if (collected.glyphs.empty()) return fail(FontExportFailure::NothingConverted);
    if (!collected.unconverted.empty()) writeUnconvertedComment(sink, collected.unconverted);

    const std::optional<std::vector<unsigned char>> record =
        buildFontRecord(collected.glyphs, font, options);
    if (!record) return fail(FontExportFailure::OutOfRange);
    std::vector<unsigned char> compressed;
    if (compress_payload(record->data(), record->size(), compressed) != 0)
        return fail(FontExportFailure::Compression);

    std::u16string text;
    appendAscii(text, encode_base64url(compressed.data(), compressed.size()));
    sink += u"var compressedFontData = '";
    sink += wrap_payload_lines(text);
    sink += u"';\n";  // a lone line feed, unlike the rest of the text
    return true;
}

}  // namespace smith
