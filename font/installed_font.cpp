#include "font/installed_font.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <tuple>
#include <vector>

#include "font/file_bytes.h"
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

bool hasFamily(FcPattern* font, const std::string& family) {
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &value) == FcResultMatch; ++i)
        if (family == reinterpret_cast<const char*>(value)) return true;
    return false;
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
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    const auto byLower = [&](unsigned char x, unsigned char y) { return lower(x) < lower(y); };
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

std::optional<InstalledFace> findInstalledFace(const std::string& familyUtf8) {
    if (familyUtf8.empty() || !FcInit()) return std::nullopt;
    PatternPtr pattern(FcPatternCreate());
    if (!pattern) return std::nullopt;
    FcPatternAddString(pattern.get(), FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(familyUtf8.c_str()));
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    ObjectSetPtr objects(FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_INDEX, FC_SLANT, FC_WIDTH,
                                          FC_WEIGHT, FC_SCALABLE, nullptr));
    FontSetPtr fonts(FcFontList(nullptr, pattern.get(), objects.get()));
    if (!fonts) return std::nullopt;

    std::optional<InstalledFace> best;
    std::tuple<int, std::string, int> bestKey;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcPattern* font = fonts->fonts[i];
        FcBool scalable = FcFalse;
        FcChar8* file = nullptr;
        if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable)
            continue;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
        if (!hasFamily(font, familyUtf8)) continue;
        const int index = intOr(font, FC_INDEX, 0);
        // Ties go to the first file and index in name order, so the choice
        // does not depend on the order of fontconfig's cache.
        std::tuple<int, std::string, int> key{distanceFromRegular(font),
                                              reinterpret_cast<const char*>(file), index};
        if (!best || key < bestKey) {
            best = InstalledFace{std::get<1>(key), index};
            bestKey = std::move(key);
        }
    }
    return best;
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
