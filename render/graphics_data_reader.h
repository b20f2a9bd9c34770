// The reader of the compressed form of a drawing, the one line
// "var compressedGraphicsData = '...';": Base64, zlib, then the binary record,
// replayed as the drawing calls the script form would make.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "render/player_graphics.h"
#include "render/read_error.h"
#include "render/script_scanner.h"

namespace smith::render {

/// A fault of a binary record, at a byte offset from its start.
inline read_error record_fault(std::size_t offset, const std::string& what) {
    return read_error("byte " + std::to_string(offset) + ": " + what);
}

/// The most a payload may inflate to: a few bytes of zlib data can stand for
/// gigabytes.
inline constexpr std::size_t max_inflated_payload = std::size_t(256) << 20;

/// Reads the compressed form from the start of in to its end.
void read_compressed_graphics(script_scanner& in, player_graphics& graphics);

/// Replays an uncompressed drawing record; throws read_error, without a line
/// and column, naming the byte at fault.
void replay_graphics_record(std::span<const unsigned char> record, player_graphics& graphics);

/// The bytes behind a quoted payload that starts at place in in: Base64 of the
/// alphabet url_safe chooses, line breaks inside ignored, then inflated.
std::vector<unsigned char> payload_bytes(const script_scanner& in, const char* place,
                                         const std::string& text, bool url_safe);

}  // namespace smith::render
