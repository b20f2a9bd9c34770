#include "shape_script/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace smith {
namespace {

// Widens a printed exponent to three digits: "1e+06" becomes "1e+006".
void widen_exponent(std::string& out, std::size_t start) {
    const std::size_t e = out.find('e', start);
    if (e == std::string::npos) return;
    const std::size_t digits = e + 2;  // past 'e' and the sign
    const std::size_t count = out.size() - digits;
    if (count < 3) out.insert(digits, 3 - count, '0');
}

void append_with_to_chars(std::string& out, double v, std::chars_format format) {
    char buf[400];  // %f of the largest double needs 309 digits and 7 more
    const auto result = std::to_chars(buf, buf + sizeof buf, v, format, 6);
    const std::size_t start = out.size();
    out.append(buf, result.ptr);
    if (format == std::chars_format::general) widen_exponent(out, start);
}

// Outlines and most drawings hold dyadic values (glyph points are 1/64 pixel),
// whose decimal expansion is exact: |v| = n / 10^10 with n a whole number
// when v is a multiple of 1/1024. Rounding n by hand is several times faster
// than the general formatting of to_chars and gives the same text, ties to
// even included.
constexpr int kFractionDigits = 10;
constexpr std::uint64_t kPowersOfTen[] = {1,
                                          10,
                                          100,
                                          1000,
                                          10000,
                                          100000,
                                          1000000,
                                          10000000,
                                          100000000,
                                          1000000000,
                                          10000000000,
                                          100000000000,
                                          1000000000000,
                                          10000000000000,
                                          100000000000000,
                                          1000000000000000,
                                          10000000000000000};

bool exact_decimal(double v, std::uint64_t& n) {
    const double a = std::fabs(v);
    if (!(a >= 1e-4 && a < 1e6)) return false;
    const double scaled = a * 1024;  // exact: a power of two
    const auto whole = static_cast<std::uint64_t>(scaled);
    if (static_cast<double>(whole) != scaled) return false;
    n = whole * 9765625;  // 5^10, so n / 10^10 is a; below 10^16, no overflow
    return true;
}

// n / 10^drop rounded to a whole number, an exact half going to the even one.
std::uint64_t round_half_even(std::uint64_t n, int drop) {
    if (drop <= 0) return n;
    const std::uint64_t unit = kPowersOfTen[drop];
    std::uint64_t q = n / unit;
    const std::uint64_t r = n % unit;
    if (r * 2 > unit || (r * 2 == unit && (q & 1))) ++q;
    return q;
}

int digit_count(std::uint64_t n) {
    int count = 1;
    while (count < 17 && n >= kPowersOfTen[count]) ++count;
    return count;
}

// The value q / 10^decimals in fixed notation; with trim, trailing fraction
// zeros and then a bare full stop are dropped.
void append_fixed_digits(std::string& out, bool negative, std::uint64_t q, int decimals,
                         bool trim) {
    char reversed[24];  // least significant digit first
    int length = 0;
    do {
        reversed[length++] = static_cast<char>('0' + q % 10);
        q /= 10;
    } while (q);
    while (length <= decimals) reversed[length++] = '0';
    int last = 0;  // the lowest fraction digit written
    if (trim)
        while (last < decimals && reversed[last] == '0') ++last;

    char text[32];
    char* p = text;
    if (negative) *p++ = '-';
    for (int i = length - 1; i >= decimals; --i) *p++ = reversed[i];
    if (last < decimals) {
        *p++ = '.';
        for (int i = decimals - 1; i >= last; --i) *p++ = reversed[i];
    }
    out.append(text, p);
}

bool append_general_fast(std::string& out, double v) {
    std::uint64_t n = 0;
    if (!exact_decimal(v, n)) return false;
    const int digits = digit_count(n);
    const std::uint64_t q = round_half_even(n, digits - 6);
    int exponent = digits - 1 - kFractionDigits;             // of the first significant digit
    if (q == kPowersOfTen[std::min(digits, 6)]) ++exponent;  // rounded up to 10^k
    if (exponent < -4 || exponent >= 6) return false;
    // q now holds min(digits, 6) significant digits (or one more after 9...9 up).
    const int kept = std::max(0, digits - 6);
    const int decimals = kFractionDigits - kept;
    append_fixed_digits(out, v < 0, q, decimals, true);
    return true;
}

bool append_fixed_fast(std::string& out, double v) {
    std::uint64_t n = 0;
    if (!exact_decimal(v, n)) return false;
    append_fixed_digits(out, v < 0, round_half_even(n, kFractionDigits - 6), 6, false);
    return true;
}

}  // namespace

void append_general(std::string& out, double v) {
    if (!append_general_fast(out, v)) append_with_to_chars(out, v, std::chars_format::general);
}

void append_fixed(std::string& out, double v) {
    if (!append_fixed_fast(out, v)) append_with_to_chars(out, v, std::chars_format::fixed);
}

std::string format_general(double v) {
    std::string s;
    append_general(s, v);
    return s;
}

std::string format_fixed(double v) {
    std::string s;
    append_fixed(s, v);
    return s;
}

}  // namespace smith
