#include "svg/scan.h"

#include <locale.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace agg {
namespace svg {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The "C" locale, created once: numbers always use a full stop, whatever
// locale the program runs under.
locale_t c_locale() {
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

// Length of the decimal number at p, 0 when none starts there.
std::size_t decimal_length(const char* p) {
    const char* q = p;
    if (*q == '+' || *q == '-') ++q;
    std::size_t digits = 0;
    while (is_digit(*q)) ++q, ++digits;
    if (*q == '.') {
        ++q;
        while (is_digit(*q)) ++q, ++digits;
    }
    if (digits == 0) return 0;
    if (*q == 'e' || *q == 'E') {
        const char* e = q + 1;
        if (*e == '+' || *e == '-') ++e;
        if (is_digit(*e)) {
            while (is_digit(*e)) ++e;
            q = e;
        }
    }
    return static_cast<std::size_t>(q - p);
}

}  // namespace

scan_result scan_decimal(const char* text, double* value, std::size_t* length) {
    const std::size_t n = decimal_length(text);
    *length = n;
    *value = 0;
    if (n == 0) return scan_result::none;
    // from_chars reads exactly the n characters of the decimal syntax and
    // rounds as strtod does, without copying the text or consulting a locale.
    const char* first = text[0] == '+' ? text + 1 : text;
    const std::from_chars_result read = std::from_chars(first, text + n, *value);
    if (read.ec == std::errc() && read.ptr == text + n) return scan_result::ok;
    // Overflow and underflow (and anything from_chars reads differently): strtod
    // gives the infinity or the tiny value.
    // Convert a copy so that strtod cannot read past the decimal syntax (it
    // would take "0x10" as hexadecimal).
    const std::string copy(text, n);
    errno = 0;
    *value = strtod_l(copy.c_str(), nullptr, c_locale());
    if (errno == ERANGE && std::isinf(*value)) return scan_result::out_of_range;
    return scan_result::ok;
}

double c_atof(const char* text) {
    return strtod_l(text, nullptr, c_locale());
}

double parse_number(const char* text) {
    text = skip_blanks(text);
    const double v = c_atof(text);
    const std::size_t len = std::strlen(text);
    return len > 0 && text[len - 1] == '%' ? v / 100 : v;
}

}  // namespace svg
}  // namespace agg
