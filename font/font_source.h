// A font being converted: one FreeType face with the bytes it reads, its
// character size, the metrics that follow from the size, and the synthetic
// styles applied to its outlines.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "font/glyph_outline.h"
#include "font/glyph_styling.h"

namespace smith {

/// One loaded face with its size and styles. Not copyable: it owns the face.
struct FontSource {
    std::vector<unsigned char> fileBytes;  ///< a font file's bytes; empty for an installed font
    FT_Face face = nullptr;                ///< the open face, owned
    std::int32_t ascender = 0;             ///< whole pixels
    std::int32_t descender = 0;            ///< whole pixels, normally negative
    std::int32_t width = 0;                ///< maximum advance width, whole pixels
    std::int32_t height = 0;               ///< line height, whole pixels
    std::int32_t size = 0;                 ///< points at 96 dpi
    bool syntheticItalic = false;
    float slant = 0;  ///< shear factor of the synthetic italic
    bool syntheticBold = false;
    float thickness = 0;  ///< emboldening in pixels

    FontSource();
    ~FontSource();
    FontSource(const FontSource&) = delete;
    FontSource& operator=(const FontSource&) = delete;

    /// Opens the installed face with exactly this family name (scalable fonts
    /// only); a face inside a collection opens at its own index.
    bool loadInstalled(std::u16string_view faceName);

    /// Opens face 0 of a font file; a collection file gives its first face.
    bool loadFile(const std::filesystem::path& path);

    /// Makes the Unicode map current, else the first legacy map found (GB 2312,
    /// Big5, Shift JIS, Wansung, Johab), else the face's first map.
    void selectCharmap();

    /// The glyph of one code unit through the current map; 0 for none.
    FT_UInt glyphIndex(char16_t c) const;

    /// True when the open face has vertical metrics to export.
    bool hasVerticalMetrics() const;

    /// Sets the character size in points at 96 dpi and the four metrics.
    void setSize(std::int32_t points);

    /// Appends c's outline at the current size and styles, mapped through mtx
    /// after the y flip. False when c has no glyph or FreeType cannot load it.
    bool loadGlyphOutline(char16_t c, const agg::trans_affine& mtx, GlyphAdjustment mode,
                          GlyphOutline& out) const;

private:
    void close();
    bool acceptFace(FT_Face opened);
};

}  // namespace smith
