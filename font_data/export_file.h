// The font data file as Glyphsmith saves it: UTF-16LE with a byte-order mark.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace smith {

/// The bytes FF FE, then every code unit of text little-endian, unconverted.
std::string exportFileBytes(std::u16string_view text);

/// Creates or truncates path and writes exportFileBytes(text); false when the
/// file cannot be opened or written.
bool writeExportFile(const std::filesystem::path& path, std::u16string_view text);

}  // namespace smith
