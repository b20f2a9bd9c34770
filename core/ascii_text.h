// Character helpers on ASCII alone, whatever the locale: the readers of SVG,
// CSS, BAS and scripts, and the front ends' name comparisons share them.
#pragma once

#include <string>
#include <string_view>

namespace smith {

/// The value of a hexadecimal digit (either case), -1 for any other character.
constexpr int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// c with an ASCII capital letter in lower case; every other byte, those of
/// other scripts included, as it is.
constexpr char to_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

/// text with its ASCII capital letters in lower case.
inline std::string to_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = to_lower(c);
    return out;
}

}  // namespace smith
