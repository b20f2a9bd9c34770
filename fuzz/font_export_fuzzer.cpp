// Font bytes -> FontSource (face 0 or 1, a variable font's first named
// instance or its axes at their maximum) -> outlines of the first characters
// under each hinting mode and style -> the fontData text and the compressed
// statement with kerning from either source, into memory. Like FreeType's own
// fuzzer it keeps the work per input small: at most a few characters, one
// size, a bounded input.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "font/font_source.h"
#include "font/freetype_access.h"
#include "font_data/font_exporter.h"
#include "font_data/path_vectors.h"
#include "fuzz/fuzz_input.h"

namespace {

constexpr std::size_t max_font_bytes = 512 * 1024;
constexpr std::size_t max_characters = 8;

// 'A', a CJK character, then the first characters of the current map.
std::u16string character_set(const smith::FontSource& font) {
    std::u16string chars = u"A\u4e2d";
    FT_UInt index = 0;
    for (FT_ULong c = FT_Get_First_Char(smith::freetypeFace(font), &index);
         index != 0 && chars.size() < max_characters;
         c = FT_Get_Next_Char(smith::freetypeFace(font), c, &index))
        if (c < 0x10000) chars.push_back(static_cast<char16_t>(c));
    return chars;
}

void load_outlines(const smith::FontSource& font, const std::u16string& chars) {
    for (auto mode : {smith::GlyphAdjustment::Auto, smith::GlyphAdjustment::Force,
                      smith::GlyphAdjustment::Off}) {
        for (char16_t c : chars) {
            smith::GlyphOutline outline;
            if (font.loadGlyphOutline(c, agg::trans_affine(), mode, outline))
                smith::formatPathVectors(outline);
        }
    }
}

// Bit 3: the first named instance; bit 4: every axis at its maximum.
void choose_variation(smith::FontSource& font, std::uint8_t choice) {
    if (choice & 8) {
        const std::vector<std::string> names = font.namedInstances();
        if (!names.empty()) font.selectNamedInstance(names.front());
    }
    if (choice & 16) {
        std::vector<smith::AxisSetting> settings;
        for (const smith::VariationAxis& axis : font.variationAxes())
            settings.push_back({axis.tag, axis.maximum});
        font.setAxes(settings);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4 || size > max_font_bytes) return 0;
    // The first four bytes choose size, styles, options and the face; the rest
    // is the font.
    FuzzedDataProvider settings(data, 4);
    static smith::fuzz::memory_file file;
    file.write(data + 4, size - 4);

    const std::int32_t points = settings.ConsumeIntegralInRange<std::int32_t>(1, 200);
    const std::uint8_t styles = settings.ConsumeIntegral<std::uint8_t>();
    const std::uint8_t flags = settings.ConsumeIntegral<std::uint8_t>();
    const std::uint8_t choice = settings.ConsumeIntegral<std::uint8_t>();

    smith::FontSource font;
    if (!font.loadFile(file.path(), choice & 1)) return 0;
    choose_variation(font, choice);
    font.setSize(points);
    font.syntheticItalic = styles & 1;
    font.slant = 0.2f;
    font.syntheticBold = styles & 2;
    font.thickness = 1.5f;

    const std::u16string chars = character_set(font);
    load_outlines(font, chars);

    smith::FontExportOptions options;
    options.indent = flags & 1;
    options.kerning = flags & 2;
    options.verticalInfo = flags & 4;
    options.shortNames = flags & 8;
    options.baselineOrigin = flags & 16;
    options.glyphAdjustment = static_cast<smith::GlyphAdjustment>((flags >> 5) % 3);
    options.kerningSource = static_cast<smith::KerningSource>((choice >> 1 & 3) % 3);

    const smith::FontExporter exporter;
    std::u16string text, compressed;
    exporter.writeFontData(chars, font, text, options);
    exporter.writeCompressedFontData(chars, font, compressed, options);
    return 0;
}
