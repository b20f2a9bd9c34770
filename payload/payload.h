// The encoding steps that both compressed outputs share: zlib compression, the
// two Base64 alphabets and the breaking of long payload texts into lines. What
// goes into the binary streams belongs to the callers.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace smith {

/// Compresses size bytes at data with zlib's compress2 at level 9 into output
/// (zlib format, header 0x78 0xDA); returns zlib's status, Z_OK on success, and
/// leaves output empty on failure.
int compress_payload(const void* data, std::size_t size, std::vector<unsigned char>& output);

/// Padded Base64 with the standard alphabet ("+/"); a null data gives "".
std::string encode_base64(const void* data, std::size_t size);

/// Padded Base64 with the URL-safe alphabet ("-_"); a null data gives "".
std::string encode_base64url(const void* data, std::size_t size);

/// Cuts text into pieces of 4096 characters joined by one line feed each; text
/// of at most 4096 characters comes back unchanged.
std::u16string wrap_payload_lines(std::u16string_view text);

/// The same line breaking for an 8-bit text.
std::string wrap_payload_lines(std::string_view text);

}  // namespace smith
