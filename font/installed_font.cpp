#include "font/installed_font.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <tuple>
#include <vector>

#include "core/ascii_text.h"
#include "font/file_bytes.h"
#include "font/freetype_access.h"
#include "font/freetype_library.h"

namespace smith {

namespace {

template <class T, void (*Destroy)(T*)>
struct FcDeleter {
    void operator()(T* p) const {
        if (p) Destroy(p);
    }
};
using PatternPtr = std::unique_ptr<FcPattern, FcDeleter<FcPattern, FcPatternDestroy>>;
using ObjectSetPtr = std::unique_ptr<FcObjectSet, FcDeleter<FcObjectSet, FcObjectSetDestroy>>;
using FontSetPtr = std::unique_ptr<FcFontSet, FcDeleter<FcFontSet, FcFontSetDestroy>>;

std::vector<std::string> stringsOf(FcPattern* font, const char* object) {
    std::vector<std::string> values;
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(font, object, i, &value) == FcResultMatch; ++i)
        values.emplace_back(reinterpret_cast<const char*>(value));
    return values;
}

bool hasFamily(FcPattern* font, const std::string& family) {
    const std::vector<std::string> families = stringsOf(font, FC_FAMILY);
    return std::find(families.begin(), families.end(), family) != families.end();
}

// The full names fontconfig lists, and for a variable font's named instance
// (an index above 65535) its family and instance name too, as fontconfig
// may give such an instance no full name of its own.
bool hasFullName(FcPattern* font, const std::string& name, int index) {
    std::vector<std::string> names = stringsOf(font, FC_FULLNAME);
    if (index >> 16 != 0)
        for (const std::string& family : stringsOf(font, FC_FAMILY))
            for (const std::string& style : stringsOf(font, FC_STYLE))
                names.push_back(family + " " + style);
    return std::find(names.begin(), names.end(), name) != names.end();
}

int intOr(FcPattern* font, const char* object, int fallback) {
    int value = 0;
    return FcPatternGetInteger(font, object, 0, &value) == FcResultMatch ? value : fallback;
}

// Lower is better: upright first, then normal width, then regular weight, as
// the plain face of a family is what a face name alone asks for.
int distanceFromRegular(FcPattern* font) {
    const int slant = intOr(font, FC_SLANT, FC_SLANT_ROMAN);
    const int width = intOr(font, FC_WIDTH, FC_WIDTH_NORMAL);
    const int weight = intOr(font, FC_WEIGHT, FC_WEIGHT_REGULAR);
    return (slant != FC_SLANT_ROMAN ? 1000000 : 0) + std::abs(width - FC_WIDTH_NORMAL) * 1000 +
           std::abs(weight - FC_WEIGHT_REGULAR);
}

// The family names of one face in its first naming language (en, for most).
void appendFirstLanguageFamilies(FcPattern* font, std::vector<std::string>& out) {
    FcChar8* firstLanguage = nullptr;
    const bool hasLanguages =
        FcPatternGetString(font, FC_FAMILYLANG, 0, &firstLanguage) == FcResultMatch;
    FcChar8* family = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
        FcChar8* language = nullptr;
        const bool sameLanguage =
            !hasLanguages ||
            (FcPatternGetString(font, FC_FAMILYLANG, i, &language) == FcResultMatch &&
             std::strcmp(reinterpret_cast<const char*>(language),
                         reinterpret_cast<const char*>(firstLanguage)) == 0);
        if (i == 0 || sameLanguage) out.emplace_back(reinterpret_cast<const char*>(family));
    }
}

bool lessIgnoringCase(const std::string& a, const std::string& b) {
    const auto byLower = [](char x, char y) {
        return static_cast<unsigned char>(to_lower(x)) < static_cast<unsigned char>(to_lower(y));
    };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), byLower)) return true;
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), byLower)) return false;
    return a < b;  // names that differ only in case keep a fixed order
}

// Owns an installed font's bytes and the stream FreeType reads them through;
// the stream's close function frees both.
struct StreamedFont {
    std::vector<unsigned char> bytes;
    FT_StreamRec stream{};
};

unsigned long readStream(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                         unsigned long count) {
    auto* font = static_cast<StreamedFont*>(stream->descriptor.pointer);
    if (count == 0 || !font || offset > font->bytes.size()) return 0;  // a seek, or nothing
    const unsigned long available = font->bytes.size() - offset;
    const unsigned long n = count < available ? count : available;
    if (buffer) std::memcpy(buffer, font->bytes.data() + offset, n);
    return n;
}

void closeStream(FT_Stream stream) {
    delete static_cast<StreamedFont*>(stream->descriptor.pointer);
}

}  // namespace

namespace {

using FaceKey = std::tuple<int, std::string, int>;

// The best face of the set whose names pass matches.
template <class Matches>
std::optional<InstalledFace> bestFace(FcFontSet* fonts, Matches matches) {
    std::optional<InstalledFace> best;
    FaceKey bestKey;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcPattern* font = fonts->fonts[i];
        FcBool scalable = FcFalse;
        FcChar8* file = nullptr;
        if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable)
            continue;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
        const int index = intOr(font, FC_INDEX, 0);
        if (!matches(font, index)) continue;
        // Ties go to the first file and index in name order, so the choice
        // does not depend on the order of fontconfig's cache.
        FaceKey key{distanceFromRegular(font), reinterpret_cast<const char*>(file), index};
        if (!best || key < bestKey) {
            best = InstalledFace{std::get<1>(key), index};
            bestKey = std::move(key);
        }
    }
    return best;
}

// The scalable faces, all or those whose family is family.
FontSetPtr listFonts(const std::string* family) {
    PatternPtr pattern(FcPatternCreate());
    if (!pattern) return nullptr;
    if (family)
        FcPatternAddString(pattern.get(), FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(family->c_str()));
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    ObjectSetPtr objects(FcObjectSetBuild(FC_FAMILY, FC_FULLNAME, FC_STYLE, FC_FILE, FC_INDEX,
                                          FC_SLANT, FC_WIDTH, FC_WEIGHT, FC_SCALABLE, nullptr));
    return FontSetPtr(FcFontList(nullptr, pattern.get(), objects.get()));
}

}  // namespace

std::optional<InstalledFace> findInstalledFace(const std::string& name) {
    if (name.empty() || !FcInit()) return std::nullopt;
    if (FontSetPtr fonts = listFonts(&name))
        if (auto face =
                bestFace(fonts.get(), [&](FcPattern* f, int) { return hasFamily(f, name); }))
            return face;
    // Named instances carry no full name to ask fontconfig for, so every
    // scalable face is looked at.
    FontSetPtr all = listFonts(nullptr);
    if (!all) return std::nullopt;
    return bestFace(all.get(),
                    [&](FcPattern* f, int index) { return hasFullName(f, name, index); });
}

std::vector<std::string> installedFamilies() {
    std::vector<std::string> families;
    if (!FcInit()) return families;
    PatternPtr pattern(FcPatternCreate());
    if (!pattern) return families;
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    ObjectSetPtr objects(FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, nullptr));
    FontSetPtr fonts(FcFontList(nullptr, pattern.get(), objects.get()));
    if (!fonts) return families;
    for (int i = 0; i < fonts->nfont; ++i) appendFirstLanguageFamilies(fonts->fonts[i], families);
    std::sort(families.begin(), families.end(), lessIgnoringCase);
    families.erase(std::unique(families.begin(), families.end()), families.end());
    return families;
}

FT_Face openInstalledFace(const InstalledFace& where) {
    FT_Library library = freetypeLibrary();
    if (!library) return nullptr;
    std::optional<std::vector<unsigned char>> bytes = readFileBytes(where.file);
    if (!bytes || bytes->empty()) return nullptr;

    auto* font = new StreamedFont{std::move(*bytes), {}};
    font->stream.base = nullptr;  // read through readStream, never mapped
    font->stream.size = static_cast<unsigned long>(font->bytes.size());
    font->stream.pos = 0;
    font->stream.descriptor.pointer = font;
    font->stream.read = readStream;
    font->stream.close = closeStream;

    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = &font->stream;
    FT_Face face = nullptr;
    // On failure FreeType closes the stream, which frees the bytes.
    if (FT_Open_Face(library, &args, where.index, &face) != 0) return nullptr;
    return face;
}

}  // namespace smith
