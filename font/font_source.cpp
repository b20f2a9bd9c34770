#include "font/font_source.h"

#include <optional>
#include <string>

#include "core/unicode_text.h"
#include "font/file_bytes.h"
#include "font/freetype_access.h"
#include "font/freetype_library.h"
#include "font/installed_font.h"
#include "font/legacy_code_page.h"
#include "font/metrics.h"

namespace smith {

namespace {

std::optional<LegacyCodePage> codePageOf(FT_Encoding encoding) {
    switch (encoding) {
        case FT_ENCODING_APPLE_ROMAN:
            return LegacyCodePage::MacRomanian;
        case FT_ENCODING_BIG5:
            return LegacyCodePage::Big5;
        case FT_ENCODING_GB2312:
            return LegacyCodePage::Gbk;
        case FT_ENCODING_JOHAB:
            return LegacyCodePage::Johab;
        case FT_ENCODING_SJIS:
            return LegacyCodePage::ShiftJis;
        case FT_ENCODING_WANSUNG:
            return LegacyCodePage::EucKr;
        default:
            return std::nullopt;
    }
}

}  // namespace

FontSource::FontSource() {
    // Builds the library first, so that it outlives every FontSource.
    freetypeLibrary();
}

FontSource::~FontSource() {
    close();
}

void FontSource::close() {
    if (face_) FT_Done_Face(face_);  // an installed font's stream frees its bytes here
    face_ = nullptr;
    fileBytes.clear();
    fileBytes.shrink_to_fit();
}

bool FontSource::acceptFace(FT_FaceRec_* opened) {
    if (!opened) return false;
    face_ = opened;
    if (face_->num_charmaps == 0) {
        close();
        return false;
    }
    selectCharmap();
    if (!FT_IS_SCALABLE(face_)) {
        close();
        return false;
    }
    return true;
}

bool FontSource::loadInstalled(std::u16string_view faceName) {
    close();
    const std::optional<InstalledFace> where = findInstalledFace(utf8_from_utf16(faceName));
    if (!where) return false;
    return acceptFace(openInstalledFace(*where));
}

bool FontSource::loadFile(const std::filesystem::path& path) {
    return loadFile(path, 0);
}

bool FontSource::loadFile(const std::filesystem::path& path, long faceIndex) {
    close();
    // Higher bits would choose a named instance, which has its own call.
    if (faceIndex < 0 || faceIndex > 0xFFFF) return false;
    FT_Library library = freetypeLibrary();
    std::optional<std::vector<unsigned char>> bytes = readFileBytes(path);
    if (!library || !bytes || bytes->empty()) return false;
    fileBytes = std::move(*bytes);
    FT_Face opened = nullptr;
    if (FT_New_Memory_Face(library, fileBytes.data(), static_cast<FT_Long>(fileBytes.size()),
                           faceIndex, &opened) != 0) {
        close();
        return false;
    }
    return acceptFace(opened);
}

void FontSource::selectCharmap() {
    if (!face_) return;
    for (FT_Encoding encoding : {FT_ENCODING_UNICODE, FT_ENCODING_GB2312, FT_ENCODING_BIG5,
                                 FT_ENCODING_SJIS, FT_ENCODING_WANSUNG, FT_ENCODING_JOHAB})
        if (FT_Select_Charmap(face_, encoding) == 0) return;
    if (face_->num_charmaps > 0) FT_Set_Charmap(face_, face_->charmaps[0]);
}

std::uint32_t FontSource::glyphIndex(char16_t c) const {
    if (!face_) return 0;
    FT_ULong code = c;
    if (face_->charmap) {
        if (const std::optional<LegacyCodePage> page = codePageOf(face_->charmap->encoding))
            if (const std::optional<std::uint32_t> legacy = legacyCharCode(c, *page))
                code = *legacy;
    }
    return FT_Get_Char_Index(face_, code);
}

long FontSource::faceCount() const {
    return face_ ? face_->num_faces : 0;
}

bool FontSource::hasVerticalMetrics() const {
    return face_ && FT_HAS_VERTICAL(face_);
}

void FontSource::setSize(std::int32_t points) {
    size = points;
    if (!face_) return;
    const FT_F26Dot6 size26 = static_cast<FT_F26Dot6>(points) * 64;
    FT_Set_Char_Size(face_, size26, size26, 96, 96);
    updateScaledMetrics(*this);
}

bool FontSource::loadGlyphOutline(char16_t c, const agg::trans_affine& mtx, GlyphAdjustment mode,
                                  GlyphOutline& out) const {
    const FT_UInt index = glyphIndex(c);
    if (index == 0) return false;
    if (FT_Load_Glyph(face_, index, outlineLoadFlags(mode)) != 0) return false;
    FT_Outline& outline = face_->glyph->outline;
    applySyntheticStyles(outline, syntheticItalic, slant, syntheticBold, thickness);
    // A malformed contour ends the decomposition; the glyph still counts as
    // converted with the contours before it.
    decomposeOutline(outline, mtx, out);
    return true;
}

}  // namespace smith
