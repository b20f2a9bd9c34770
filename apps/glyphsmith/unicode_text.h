// UTF-8, which the desktop's dialogs and paths use, to and from the UTF-16 of
// the font core.
#pragma once

#include <string>
#include <string_view>

namespace glyphsmith {

/// Malformed sequences and lone surrogates become U+FFFD.
std::string utf8_from_utf16(std::u16string_view text);
std::u16string utf16_from_utf8(std::string_view text);

}  // namespace glyphsmith
