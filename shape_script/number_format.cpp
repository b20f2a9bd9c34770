#include "shape_script/number_format.h"

#include <charconv>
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

void append(std::string& out, double v, std::chars_format format) {
    char buf[400];  // %f of the largest double needs 309 digits and 7 more
    const auto result = std::to_chars(buf, buf + sizeof buf, v, format, 6);
    const std::size_t start = out.size();
    out.append(buf, result.ptr);
    if (format == std::chars_format::general) widen_exponent(out, start);
}

}  // namespace

void append_general(std::string& out, double v) {
    append(out, v, std::chars_format::general);
}

void append_fixed(std::string& out, double v) {
    append(out, v, std::chars_format::fixed);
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
