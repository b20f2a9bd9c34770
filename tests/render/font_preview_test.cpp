// Previews of Glyphsmith's output: kerning pairs move the glyphs closer, and
// a glyph's outline paints what FreeType paints of it.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

#include "font/freetype_access.h"
#include "font_data/font_exporter.h"
#include "render/image_compare.h"
#include "render/preview.h"

namespace {

const char* const dejavu_sans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The bytes of the file Glyphsmith writes: UTF-16LE with a byte-order mark.
std::string file_bytes(const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

smith::render::font_data exported(const smith::FontSource& font, std::u16string_view chars,
                                  const smith::FontExportOptions& options, bool compressed) {
    std::u16string text;
    const smith::FontExporter exporter;
    const bool written = compressed ? exporter.writeCompressedFontData(chars, font, text, options)
                                    : exporter.writeFontData(chars, font, text, options);
    EXPECT_TRUE(written);
    return std::get<smith::render::font_data>(smith::render::read_document(file_bytes(text)));
}

class KernedPreview : public testing::TestWithParam<bool> {};

// DejaVu Sans kerns A before V by some 2 pixels at 48 points.
TEST_P(KernedPreview, IsNarrowerThanTheUnkernedOne) {
    smith::FontSource font;
    ASSERT_TRUE(font.loadFile(dejavu_sans));
    font.setSize(48);
    smith::FontExportOptions options;
    const bool compressed = GetParam();
    const auto plain = exported(font, u"AV", options, compressed);
    options.kerning = true;
    const auto kerned = exported(font, u"AV", options, compressed);
    ASSERT_FALSE(kerned.glyphs[1].kernings.empty());
    const double pair = kerned.glyphs[1].kernings[0].x;
    EXPECT_LE(pair, -1);

    std::u16string missing;
    const smith::render::view_options view;
    const auto wide = smith::render::render_text(plain, u"AV", view, missing);
    const auto narrow = smith::render::render_text(kerned, u"AV", view, missing);
    EXPECT_TRUE(missing.empty());
    EXPECT_NEAR(narrow.width(), wide.width() + pair, 1);
    EXPECT_EQ(narrow.height(), wide.height());
}

INSTANTIATE_TEST_SUITE_P(Forms, KernedPreview, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Compressed" : "Text"; });

// The outline of an unhinted glyph, exported and read back, painted over the
// area of FreeType's own anti-aliased bitmap of that glyph. Both rasterisers
// compute the exact covered area of each pixel; they differ in how they
// flatten curves: ours at approximation scale 1, as Glyphsmith's sample does,
// which lets a flattened edge lie up to a quarter pixel from FreeType's finer
// one. The tolerance: no pixel's coverage off by more than 64 of 255 (a
// quarter pixel), and less than 3 on average over the glyph's box, which a
// glyph moved by as little as half a pixel exceeds many times over. Measured
// on a, S and 8 at 48 points: at most 52, on average 1.1 to 1.7.
TEST(GlyphPreview, MatchesFreeTypesRendering) {
    smith::FontSource font;
    ASSERT_TRUE(font.loadFile(dejavu_sans));
    font.setSize(48);
    smith::FontExportOptions options;
    options.glyphAdjustment = smith::GlyphAdjustment::Off;
    for (const char16_t c : {u'a', u'S', u'8'}) {
        const auto data = exported(font, std::u16string(1, c), options, false);
        ASSERT_EQ(data.glyphs.size(), 1u);

        FT_Face face = freetypeFace(font);
        ASSERT_EQ(
            FT_Load_Glyph(face, FT_Get_Char_Index(face, c), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP),
            0);
        ASSERT_EQ(FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL), 0);
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        smith::render::image theirs(int(bitmap.width), int(bitmap.rows));
        for (unsigned y = 0; y < bitmap.rows; ++y)
            for (unsigned x = 0; x < bitmap.width; ++x)
                theirs.row(int(y))[x * 4 + 3] = bitmap.buffer[y * unsigned(bitmap.pitch) + x];

        // The export's y grows downwards from the ascender line.
        smith::render::path outline;
        const auto& g = data.glyphs[0];
        const double* v = g.coordinates.data();
        for (const int command : g.commands) {
            if (command == 1) outline.move_to(v[0], v[1]);
            if (command == 2) outline.line_to(v[0], v[1]);
            if (command == 3) outline.quad_to(v[0], v[1], v[2], v[3]);
            v += command == 3 ? 4 : 2;
        }
        smith::render::image ours(theirs.width(), theirs.height());
        smith::render::canvas(ours).fill(
            outline, smith::render::fill_rule::non_zero, agg::rgba8(0, 0, 0, 255),
            agg::trans_affine_translation(-face->glyph->bitmap_left,
                                          -(data.ascender - face->glyph->bitmap_top)));

        const auto d = smith::testing::compare(ours, theirs, 64);
        EXPECT_EQ(d.pixels_over, 0u) << smith::testing::describe(d);
        long total = 0;
        for (std::size_t i = 3; i < ours.pixels().size(); i += 4)
            total += std::abs(int(ours.pixels()[i]) - int(theirs.pixels()[i]));
        EXPECT_LT(double(total) / double(d.pixels), 3.0) << char(c);
    }
}

}  // namespace
