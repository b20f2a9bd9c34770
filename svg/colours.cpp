#include "svg/colours.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "core/ascii_text.h"
#include "core/colour_keywords.h"
#include "svg/exception.h"
#include "svg/scan.h"

namespace smith::svg {

namespace {

// Reads an integer the way scanf's %x or %d does (blanks, sign, for %x an
// optional 0x prefix, then digits). Only the low bits matter to a colour, so
// the value wraps instead of overflowing. False when no digit is found.
bool scan_integer(const char*& p, unsigned base, std::uint32_t* out) {
    const char* q = p;
    while (is_c_space(*q)) ++q;
    const bool negative = *q == '-';
    if (*q == '+' || *q == '-') ++q;
    if (base == 16 && q[0] == '0' && (q[1] == 'x' || q[1] == 'X') && hex_digit(q[2]) >= 0) q += 2;
    std::uint32_t v = 0;
    const char* digits = q;
    for (int d; (d = hex_digit(*q)) >= 0 && static_cast<unsigned>(d) < base; ++q) v = v * base + d;
    if (q == digits) return false;
    *out = negative ? 0u - v : v;
    p = q;
    return true;
}

agg::rgba8 from_rgb(std::uint32_t v) {
    return agg::rgba8((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF, 255);
}

// "#rgb" doubles each digit; any other length is read as one hexadecimal number.
agg::rgba8 parse_hex(const char* digits) {
    std::string text(digits);
    if (text.size() == 3) text = {text[0], text[0], text[1], text[1], text[2], text[2]};
    const char* p = text.c_str();
    std::uint32_t v = 0;
    scan_integer(p, 16, &v);
    return from_rgb(v);
}

// "rgb(r,g,b)": blanks may stand before each number but not before a comma;
// a component that cannot be read is 0. Each byte is its number's low 8 bits.
agg::rgba8 parse_rgb(const char* p) {
    std::uint32_t c[3] = {0, 0, 0};
    p += 4;  // "rgb("
    for (int i = 0; i < 3; ++i) {
        if (i > 0 && *p++ != ',') break;
        if (!scan_integer(p, 10, &c[i])) break;
    }
    return agg::rgba8(c[0] & 0xFF, c[1] & 0xFF, c[2] & 0xFF, 255);
}

}  // namespace

agg::rgba8 parse_color(const char* str) {
    str = skip_blanks(str);
    if (*str == '#') return parse_hex(str + 1);
    if (std::strncmp(str, "rgb(", 4) == 0) return parse_rgb(str);
    // Files may name the transparent entry that ends the reader's keyword
    // table as if it were a colour.
    if (std::strcmp(str, "zzzzzzzzzzz") == 0) return agg::rgba8(0, 0, 0, 0);
    const colour_keyword* c = find_colour_keyword(str);
    if (!c) throw exception("parse_color: Invalid color name '%s'", str);
    return agg::rgba8(c->r, c->g, c->b, 255);
}

}  // namespace smith::svg
