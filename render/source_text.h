// The text of a file for the readers, whatever encoding the smiths wrote it
// in: shape scripts are ASCII, font data UTF-16LE with a byte-order mark, and
// a user may have saved either again as UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace smith::render {

/// bytes as UTF-8 without a byte-order mark. UTF-16 (recognised by its mark,
/// either byte order) is converted; a lone surrogate, which a font data key may
/// be, keeps its own three-byte form. Throws read_error for UTF-16 of an odd
/// number of bytes.
std::string source_text(std::string bytes);

/// UTF-8 text (surrogates allowed in their three-byte form) as UTF-16 code
/// units; nullopt for malformed text.
std::optional<std::u16string> utf16_units(std::string_view text);

/// Appends code point c (up to U+10FFFF, surrogates included) in UTF-8.
void append_utf8(std::string& out, char32_t c);

}  // namespace smith::render
