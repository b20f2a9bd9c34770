// Decoding of the compressed payloads, the inverse of payload/payload.h. The
// decoders that read our payloads run in the player; these let the tests prove
// that what we write reads back.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace smith::testing {

/// Padded Base64 of either alphabet back to bytes; nullopt on a malformed text.
std::optional<std::vector<unsigned char>> decode_base64(std::string_view text);

/// Inflates a zlib stream; nullopt when it is not a complete, valid one.
std::optional<std::vector<unsigned char>> inflate_payload(const std::vector<unsigned char>& data);

}  // namespace smith::testing
