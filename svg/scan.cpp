#include "svg/scan.h"

#include <locale.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace smith::svg {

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

// The decimal number at p: its length (0 when none starts there) and, when
// it is exact to compute directly, its value.
struct decimal_text {
    std::size_t length = 0;
    bool exact = false;  ///< value holds the correctly rounded number
    double value = 0;
};

// The powers of ten that are exact doubles.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A whole number up to 2^53 and a power of ten up to 10^22 are both exact
// doubles, so one multiplication or division rounds correctly: the same value
// from_chars and strtod give. Numbers in drawings almost always fit.
decimal_text read_decimal(const char* p) {
    decimal_text result;
    const char* q = p;
    const bool negative = *q == '-';
    if (*q == '+' || *q == '-') ++q;
    constexpr std::uint64_t kExactLimit = std::uint64_t{1} << 53;
    std::uint64_t mantissa = 0;
    bool fits = true;
    int scale = 0;  // the value is mantissa / 10^scale
    std::size_t digits = 0;
    for (; is_digit(*q); ++q, ++digits) {
        mantissa = mantissa * 10 + static_cast<unsigned>(*q - '0');
        fits = fits && mantissa <= kExactLimit;
        if (!fits) mantissa = kExactLimit;  // no overflow; the slow path reads it
    }
    if (*q == '.') {
        for (++q; is_digit(*q); ++q, ++digits, ++scale) {
            mantissa = mantissa * 10 + static_cast<unsigned>(*q - '0');
            fits = fits && mantissa <= kExactLimit;
            if (!fits) mantissa = kExactLimit;
        }
    }
    if (digits == 0) return result;
    if (*q == 'e' || *q == 'E') {
        const char* e = q + 1;
        if (*e == '+' || *e == '-') ++e;
        if (is_digit(*e)) {
            while (is_digit(*e)) ++e;
            q = e;
            fits = false;  // rare in drawings: the general reader takes it
        }
    }
    result.length = static_cast<std::size_t>(q - p);
    if (fits && scale <= 22) {
        const double whole = static_cast<double>(mantissa);
        result.value = scale == 0 ? whole : whole / kExactPowersOfTen[scale];
        if (negative) result.value = -result.value;
        result.exact = true;
    }
    return result;
}

}  // namespace

scan_result scan_decimal(const char* text, double* value, std::size_t* length) {
    const decimal_text decimal = read_decimal(text);
    const std::size_t n = decimal.length;
    *length = n;
    *value = decimal.value;
    if (n == 0) return scan_result::none;
    if (decimal.exact) return scan_result::ok;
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

}  // namespace smith::svg
