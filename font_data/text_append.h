// Appending ASCII and numbers to the UTF-16 text of the font data.
#pragma once

#include <string>
#include <string_view>

#include "core/number_format.h"

namespace smith {

/// Widens ASCII text onto out.
inline void appendAscii(std::u16string& out, std::string_view text) {
    const std::size_t at = out.size();
    out.resize(at + text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        out[at + i] = static_cast<char16_t>(static_cast<unsigned char>(text[i]));
}

/// An integer in decimal.
inline void appendInteger(std::u16string& out, long long v) {
    appendAscii(out, std::to_string(v));
}

/// A real number with six significant digits, locale-free.
inline void appendNumber(std::u16string& out, double v) {
    appendAscii(out, format_general(v));
}

}  // namespace smith
