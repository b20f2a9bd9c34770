// The encoding steps that both compressed outputs share: zlib compression, the
// two Base64 alphabets and the breaking of long payload texts into lines, and
// their inverses for the readers of those outputs. What goes into the binary
// streams belongs to the callers.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace smith {

/// Compresses size bytes at data with zlib's compress2 at level 9 into output
/// (zlib format, header 0x78 0xDA); returns zlib's status, Z_OK on success, and
/// leaves output empty on failure.
int compress_payload(const void* data, std::size_t size, std::vector<unsigned char>& output);

/// compress_payload for data that arrives in pieces: the same zlib stream at
/// level 9, byte for byte, without holding the uncompressed data whole.
class payload_compressor {
public:
    /// The compressed bytes come in blocks of this size (the last may be
    /// shorter); a multiple of 3, so each block encodes to Base64 on its own.
    static constexpr std::size_t block_size = 3 * 16384;

    payload_compressor();
    ~payload_compressor();
    payload_compressor(const payload_compressor&) = delete;
    payload_compressor& operator=(const payload_compressor&) = delete;

    /// Compresses size more bytes; false once zlib has failed.
    bool add(const void* data, std::size_t size);
    /// Ends the stream; false once zlib has failed.
    bool finish();
    /// zlib's status: Z_OK while all is well.
    int status() const;
    /// The compressed stream so far, in blocks.
    const std::vector<std::vector<unsigned char>>& blocks() const;

private:
    struct state;
    bool run(int flush);
    std::unique_ptr<state> state_;
};

/// Padded Base64 with the standard alphabet ("+/"); a null data gives "".
std::string encode_base64(const void* data, std::size_t size);

/// Padded Base64 with the URL-safe alphabet ("-_"); a null data gives "".
std::string encode_base64url(const void* data, std::size_t size);

/// Cuts text into pieces of 4096 characters joined by one line feed each; text
/// of at most 4096 characters comes back unchanged.
std::u16string wrap_payload_lines(std::u16string_view text);

/// The same line breaking for an 8-bit text.
std::string wrap_payload_lines(std::string_view text);

/// Padded Base64 with the standard alphabet back to bytes; nullopt for a text
/// that is not one (a length that is not a multiple of 4, a character outside
/// the alphabet, padding anywhere but at the end).
std::optional<std::vector<unsigned char>> decode_base64(std::string_view text);

/// The same for the URL-safe alphabet ("-_").
std::optional<std::vector<unsigned char>> decode_base64url(std::string_view text);

enum class inflate_status {
    ok,
    malformed,  ///< not a complete zlib stream, or bytes after its end
    too_large,  ///< the inflated data would exceed the limit
};

/// Inflates the zlib stream of size bytes at data into output, never letting
/// output grow beyond max_size bytes: a small stream can stand for gigabytes.
/// Leaves output empty unless the status is ok.
inflate_status inflate_payload(const void* data, std::size_t size, std::size_t max_size,
                               std::vector<unsigned char>& output);

}  // namespace smith
