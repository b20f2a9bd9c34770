/* The font floor: FreeType alone opens face 0 of a font file, sets the size
 * the converter uses (points at 96 dpi) and loads the glyph of every character
 * of a UTF-8 list once with its default flags. No outline is read out.
 *
 * usage: freetype_floor FONT CHARS.txt [POINTS] */
#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdio.h>
#include <stdlib.h>

/* The next code point of a well-formed UTF-8 text, or -1 at its end. */
static long next_char(const unsigned char** p, const unsigned char* end) {
    if (*p >= end) return -1;
    const unsigned char b = *(*p)++;
    int more = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    long c = more == 0 ? b : b & (0x3F >> more);
    while (more-- > 0 && *p < end) c = c << 6 | (*(*p)++ & 0x3F);
    return c;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fputs("usage: freetype_floor FONT CHARS.txt [POINTS]\n", stderr);
        return 2;
    }
    const long points = argc > 3 ? atol(argv[3]) : 14;
    FILE* in = fopen(argv[2], "rb");
    if (!in) {
        perror(argv[2]);
        return 1;
    }
    static unsigned char text[1 << 20];
    const size_t size = fread(text, 1, sizeof text, in);
    fclose(in);

    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) || FT_New_Face(library, argv[1], 0, &face) ||
        FT_Set_Char_Size(face, 0, points * 64, 96, 96)) {
        fprintf(stderr, "%s: cannot open\n", argv[1]);
        return 1;
    }
    unsigned long loaded = 0;
    const unsigned char* p = text;
    for (long c; (c = next_char(&p, text + size)) >= 0;) {
        const FT_UInt index = FT_Get_Char_Index(face, (FT_ULong)c);
        if (index != 0 && FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0) ++loaded;
    }
    printf("%lu glyphs loaded\n", loaded);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return 0;
}
