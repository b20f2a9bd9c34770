#include "font/kern_table.h"

#include <ft2build.h>
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>

#include "font/freetype_access.h"

namespace smith {

namespace {

std::uint16_t readU16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}

std::uint32_t readU32(const unsigned char* p) {
    return static_cast<std::uint32_t>(readU16(p)) << 16 | readU16(p + 2);
}

// FreeType builds with GPOS kerning (2.13.3 on, when configured) answer
// FT_Get_Kerning from the GPOS table instead of 'kern'.
bool mayKernFromGpos(FT_Face face) {
#if FREETYPE_MAJOR > 2 || (FREETYPE_MAJOR == 2 && FREETYPE_MINOR > 13) || \
    (FREETYPE_MAJOR == 2 && FREETYPE_MINOR == 13 && FREETYPE_PATCH >= 3)
    FT_ULong length = 0;
    return FT_Load_Sfnt_Table(face, TTAG_GPOS, 0, nullptr, &length) == 0;
#else
    (void)face;
    return false;
#endif
}

}  // namespace

std::optional<std::vector<KernPairKey>> readKernTablePairs(const FontSource& font) {
    FT_Face face = freetypeFace(font);
    if (!face || !FT_IS_SFNT(face) || mayKernFromGpos(face)) return std::nullopt;
    FT_ULong size = 0;
    if (FT_Load_Sfnt_Table(face, TTAG_kern, 0, nullptr, &size) != 0) return std::nullopt;
    // FreeType ignores a table too small for its header.
    if (size < 4) return std::vector<KernPairKey>{};
    std::vector<unsigned char> table(size);
    if (FT_Load_Sfnt_Table(face, TTAG_kern, 0, table.data(), &size) != 0) return std::nullopt;

    // Subtable headers: version, length (header included), coverage; format 0
    // follows with nPairs, three search fields and 6-byte pairs. The walk
    // follows FreeType's: at most 32 subtables, stop at a length of 14 or
    // less, lengths and pair counts cut to the table's end.
    std::vector<KernPairKey> pairs;
    const unsigned char* p = table.data();
    const unsigned char* const limit = p + size;
    const unsigned subtables = std::min<unsigned>(readU16(p + 2), 32);
    p += 4;
    for (unsigned n = 0; n < subtables && limit - p >= 6; ++n) {
        const unsigned length = readU16(p + 2);
        const unsigned coverage = readU16(p + 4);
        if (length <= 6 + 8) break;
        const unsigned char* next = limit - p > length ? p + length : limit;
        if ((coverage >> 8) == 0 && next - p >= 6 + 8) {
            const unsigned char* pair = p + 6 + 8;
            const std::size_t count = std::min<std::size_t>(readU16(p + 6), (next - pair) / 6);
            for (std::size_t i = 0; i < count; ++i, pair += 6) pairs.push_back(readU32(pair));
        }
        p = next;
    }
    return pairs;
}

}  // namespace smith
