// The font data file: UTF-16LE with a byte-order mark, written in pieces.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace smith {

/// The bytes FF FE, then every code unit of text little-endian, unconverted.
std::string exportFileBytes(std::u16string_view text);

/// The bytes of exportFileBytes(text) handed to write in pieces of at most
/// 64 KiB, so they are never held whole; stops at the first false and
/// returns false then.
bool writeExportBytes(std::u16string_view text, const std::function<bool(std::string_view)>& write);

/// The same without the byte-order mark: for text that reaches the file in
/// several parts, the mark written once before the first.
bool writeExportUnits(std::u16string_view text, const std::function<bool(std::string_view)>& write);

/// A sink for text that arrives in parts, handing on the file's bytes to
/// write: the byte-order mark before the first part, then each part as
/// writeExportUnits does; false once write has refused a piece.
std::function<bool(std::u16string_view)> exportBytesSink(
    std::function<bool(std::string_view)> write);

}  // namespace smith
