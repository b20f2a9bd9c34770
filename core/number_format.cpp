#include "core/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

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

// A finite double is exactly m * 2^-shift, so v * 10^k for a small k is an
// exact fraction of whole numbers, and its rounding (ties to even, as to_chars
// rounds) needs only integer arithmetic. That is several times faster than the
// general formatting of to_chars and gives the same text; values outside the
// ranges below, rare in drawings and outlines, still go through to_chars.
using u128 = unsigned __int128;

constexpr std::uint64_t kPowersOfTen[] = {
    1,           10,           100,           1000,           10000,
    100000,      1000000,      10000000,      100000000,      1000000000,
    10000000000, 100000000000, 1000000000000, 10000000000000, 100000000000000};

struct BinaryParts {
    std::uint64_t mantissa;  ///< |v| = mantissa / 2^shift
    int shift;
};

bool binary_parts(double v, BinaryParts& parts) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    if (biased == 0 || biased == 0x7ff) return false;  // zero, subnormal, inf, nan
    parts.mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    parts.shift = 1075 - biased;
    return parts.shift >= 1 && parts.shift <= 127;
}

// |v| * 10^k rounded to a whole number, an exact half going to the even one.
std::uint64_t scaled_round(const BinaryParts& parts, int k) {
    const u128 scaled = static_cast<u128>(parts.mantissa) * kPowersOfTen[k];
    u128 q = scaled >> parts.shift;
    const u128 rest = scaled - (q << parts.shift);
    const u128 half = static_cast<u128>(1) << (parts.shift - 1);
    if (rest > half || (rest == half && (q & 1))) ++q;
    return static_cast<std::uint64_t>(q);
}

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the decimal digits of q so that they end at end, two at a time, at
// least min_digits of them (leading zeros); returns where they start.
char* write_digits_backwards(char* end, std::uint64_t q, int min_digits) {
    char* p = end;
    while (q >= 100) {
        const unsigned pair = static_cast<unsigned>(q % 100) * 2;
        q /= 100;
        p -= 2;
        p[0] = kDigitPairs[pair];
        p[1] = kDigitPairs[pair + 1];
    }
    if (q >= 10) {
        p -= 2;
        p[0] = kDigitPairs[q * 2];
        p[1] = kDigitPairs[q * 2 + 1];
    } else {
        *--p = static_cast<char>('0' + q);
    }
    while (end - p < min_digits) *--p = '0';
    return p;
}

// The value q / 10^decimals in fixed notation; with trim, trailing fraction
// zeros and then a bare full stop are dropped.
void append_fixed_digits(std::string& out, bool negative, std::uint64_t q, int decimals,
                         bool trim) {
    char text[32];  // sign, up to 20 digits, a full stop
    char* const end = text + sizeof text;
    char* first = write_digits_backwards(end, q, decimals + 1);
    char* last = end;
    if (trim)
        while (last > end - decimals && last[-1] == '0') --last;
    if (negative) *--first = '-';
    const char* const point = end - decimals;
    out.append(first, static_cast<std::size_t>(point - first));
    if (last > point) {
        out += '.';
        out.append(point, static_cast<std::size_t>(last - point));
    }
}

// The decimal exponent of a in [1e-4, 1e6): the largest e with 10^e <= a. The
// double constants are the nearest doubles to the powers, so the comparison is
// exact for every double a.
int decimal_exponent(double a) {
    static constexpr double kPowers[] = {1e-4, 1e-3, 1e-2, 1e-1, 1, 1e1, 1e2, 1e3, 1e4, 1e5};
    int e = -4;
    while (e < 5 && a >= kPowers[e + 5]) ++e;
    return e;
}

bool append_general_fast(std::string& out, double v) {
    const double a = std::fabs(v);
    if (v == 0) {
        out += std::signbit(v) ? "-0" : "0";
        return true;
    }
    BinaryParts parts{};
    if (!(a >= 1e-4 && a < 1e6) || !binary_parts(a, parts)) return false;
    int exponent = decimal_exponent(a);
    std::uint64_t q = scaled_round(parts, 5 - exponent);  // six significant digits
    if (q < kPowersOfTen[5]) return false;                // cannot happen; stay safe
    if (q >= kPowersOfTen[6]) {                           // rounded up to the next power
        q /= 10;
        ++exponent;
    }
    if (exponent >= 6) return false;  // exponent notation from here on
    append_fixed_digits(out, v < 0, q, 5 - exponent, true);
    return true;
}

bool append_fixed_fast(std::string& out, double v) {
    if (v == 0) {
        out += std::signbit(v) ? "-0.000000" : "0.000000";
        return true;
    }
    BinaryParts parts{};
    if (!(std::fabs(v) < 1e9) || !binary_parts(v, parts)) return false;
    append_fixed_digits(out, v < 0, scaled_round(parts, 6), 6, false);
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
