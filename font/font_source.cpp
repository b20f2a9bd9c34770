#include "font/font_source.h"

#include <optional>
#include <string>

#include "font/file_bytes.h"
#include "font/freetype_library.h"
#include "font/installed_font.h"
#include "font/legacy_code_page.h"
#include "font/metrics.h"

namespace smith {

namespace {

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Family names reach fontconfig as UTF-8; a lone surrogate cannot name a
// family and becomes U+FFFD.
std::string utf8FromUtf16(std::u16string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        appendUtf8(out, c);
    }
    return out;
}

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
    if (face) FT_Done_Face(face);  // an installed font's stream frees its bytes here
    face = nullptr;
    fileBytes.clear();
    fileBytes.shrink_to_fit();
}

bool FontSource::acceptFace(FT_Face opened) {
    if (!opened) return false;
    face = opened;
    if (face->num_charmaps == 0) {
        close();
        return false;
    }
    selectCharmap();
    if (!FT_IS_SCALABLE(face)) {
        close();
        return false;
    }
    return true;
}

bool FontSource::loadInstalled(std::u16string_view faceName) {
    close();
    const std::optional<InstalledFace> where = findInstalledFace(utf8FromUtf16(faceName));
    if (!where) return false;
    return acceptFace(openInstalledFace(*where));
}

bool FontSource::loadFile(const std::filesystem::path& path) {
    close();
    FT_Library library = freetypeLibrary();
    std::optional<std::vector<unsigned char>> bytes = readFileBytes(path);
    if (!library || !bytes || bytes->empty()) return false;
    fileBytes = std::move(*bytes);
    FT_Face opened = nullptr;
    if (FT_New_Memory_Face(library, fileBytes.data(), static_cast<FT_Long>(fileBytes.size()), 0,
                           &opened) != 0) {
        close();
        return false;
    }
    return acceptFace(opened);
}

void FontSource::selectCharmap() {
    if (!face) return;
    for (FT_Encoding encoding : {FT_ENCODING_UNICODE, FT_ENCODING_GB2312, FT_ENCODING_BIG5,
                                 FT_ENCODING_SJIS, FT_ENCODING_WANSUNG, FT_ENCODING_JOHAB})
        if (FT_Select_Charmap(face, encoding) == 0) return;
    if (face->num_charmaps > 0) FT_Set_Charmap(face, face->charmaps[0]);
}

FT_UInt FontSource::glyphIndex(char16_t c) const {
    if (!face) return 0;
    FT_ULong code = c;
    if (face->charmap) {
        if (const std::optional<LegacyCodePage> page = codePageOf(face->charmap->encoding))
            if (const std::optional<std::uint32_t> legacy = legacyCharCode(c, *page))
                code = *legacy;
    }
    return FT_Get_Char_Index(face, code);
}

bool FontSource::hasVerticalMetrics() const {
    return face && FT_HAS_VERTICAL(face);
}

void FontSource::setSize(std::int32_t points) {
    size = points;
    if (!face) return;
    const FT_F26Dot6 size26 = static_cast<FT_F26Dot6>(points) * 64;
    FT_Set_Char_Size(face, size26, size26, 96, 96);
    updateScaledMetrics(*this);
}

bool FontSource::loadGlyphOutline(char16_t c, const agg::trans_affine& mtx, GlyphAdjustment mode,
                                  GlyphOutline& out) const {
    const FT_UInt index = glyphIndex(c);
    if (index == 0) return false;
    if (FT_Load_Glyph(face, index, outlineLoadFlags(mode)) != 0) return false;
    FT_Outline& outline = face->glyph->outline;
    applySyntheticStyles(outline, syntheticItalic, slant, syntheticBold, thickness);
    // A malformed contour ends the decomposition; the glyph still counts as
    // converted with the contours before it.
    decomposeOutline(outline, mtx, out);
    return true;
}

}  // namespace smith
