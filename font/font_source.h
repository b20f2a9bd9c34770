// A font being converted: one FreeType face with the bytes it reads, its
// character size, the metrics that follow from the size, and the synthetic
// styles applied to its outlines.
#pragma once

#include <agg_trans_affine.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "font/glyph_outline.h"
#include "font/glyph_styling.h"

// FreeType's face record, opaque here: font/ reads it through
// font/freetype_access.h, and no stage that uses fonts sees FreeType.
struct FT_FaceRec_;

namespace smith {

/// One design axis of a variable face, in design units.
struct VariationAxis {
    std::string tag;   ///< four characters, such as "wght"
    std::string name;  ///< such as "Weight"
    double minimum = 0;
    double defaultValue = 0;
    double maximum = 0;
    double value = 0;  ///< the face's current coordinate
};

/// A design coordinate to set: an axis tag and a value.
struct AxisSetting {
    std::string tag;
    double value = 0;
};

/// One loaded face with its size and styles. Not copyable: it owns the face.
struct FontSource {
    std::vector<unsigned char> fileBytes;  ///< a font file's bytes; empty for an installed font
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

    /// The open face, null when none is loaded: FreeType's FT_Face, which
    /// font/freetype_access.h names. The FontSource keeps owning it: callers
    /// read through it and never close it.
    friend FT_FaceRec_* freetypeFace(const FontSource& font) { return font.face_; }

    /// Opens the installed face with exactly this family name (scalable fonts
    /// only), or else the one with exactly this full name, which names a
    /// variable font's named instance too ("Inter Bold"); a face inside a
    /// collection opens at its own index.
    bool loadInstalled(std::u16string_view faceName);

    /// Opens face 0 of a font file; a collection file gives its first face.
    bool loadFile(const std::filesystem::path& path);

    /// Opens face faceIndex (0 to 65535) of a font file (TrueType, OpenType,
    /// a collection, WOFF or WOFF2). False for an index past the last face.
    bool loadFile(const std::filesystem::path& path, long faceIndex);

    /// How many faces the loaded face's file holds: 1 unless it is a
    /// collection; 0 when nothing is loaded.
    long faceCount() const;

    /// The design axes of a variable face with their current values; empty
    /// for other faces.
    std::vector<VariationAxis> variationAxes() const;

    /// The names of a variable face's named instances (such as "Bold"), in
    /// the font's order; empty for other faces.
    std::vector<std::string> namedInstances() const;

    /// Switches to the named instance of this name and recomputes the metrics
    /// at the current size. False, changing nothing, when there is none.
    bool selectNamedInstance(std::string_view name);

    /// Sets these design coordinates, each clamped to its axis's range (the
    /// other axes keep theirs), and recomputes the metrics at the current size.
    /// False, changing nothing, when the face has no axis of a given tag.
    bool setAxes(std::span<const AxisSetting> settings);

    /// Makes the Unicode map current, else the first legacy map found (GB 2312,
    /// Big5, Shift JIS, Wansung, Johab), else the face's first map.
    void selectCharmap();

    /// The glyph of one code unit through the current map; 0 for none.
    std::uint32_t glyphIndex(char16_t c) const;

    /// True when the open face has vertical metrics to export.
    bool hasVerticalMetrics() const;

    /// Whether a face is open.
    bool isOpen() const { return face_ != nullptr; }

    /// Sets the character size in points at 96 dpi and the four metrics.
    void setSize(std::int32_t points);

    /// Appends c's outline at the current size and styles, mapped through mtx
    /// after the y flip. False when c has no glyph or FreeType cannot load it.
    bool loadGlyphOutline(char16_t c, const agg::trans_affine& mtx, GlyphAdjustment mode,
                          GlyphOutline& out) const;

private:
    void close();
    bool acceptFace(FT_FaceRec_* opened);

    FT_FaceRec_* face_ = nullptr;
};

}  // namespace smith
