// UTF-8, which paths, command lines and the desktop use, to and from the
// UTF-16 of the font core.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace smith {

/// Lone surrogates become U+FFFD.
std::string utf8_from_utf16(std::u16string_view text);

/// Malformed sequences (overlong, surrogates, beyond U+10FFFF, cut short)
/// become U+FFFD.
std::u16string utf16_from_utf8(std::string_view text);

/// Nothing when text is not well-formed UTF-8.
std::optional<std::u16string> strict_utf16_from_utf8(std::string_view text);

}  // namespace smith
