#include "payload/payload.h"

#include <zlib.h>

#include <utility>

namespace smith {
namespace {

constexpr char standard_alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char url_safe_alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

constexpr std::size_t payload_line_length = 4096;

std::string encode(const void* data, std::size_t size, const char* alphabet) {
    std::string text;
    if (!data) return text;
    const auto* in = static_cast<const unsigned char*>(data);
    text.reserve((size + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        const unsigned b0 = in[i], b1 = in[i + 1], b2 = in[i + 2];
        text += alphabet[b0 >> 2];
        text += alphabet[((b0 & 3) << 4) | (b1 >> 4)];
        text += alphabet[((b1 & 15) << 2) | (b2 >> 6)];
        text += alphabet[b2 & 63];
    }
    if (size - i == 1) {
        const unsigned b0 = in[i];
        text += alphabet[b0 >> 2];
        text += alphabet[(b0 & 3) << 4];
        text += "==";
    } else if (size - i == 2) {
        const unsigned b0 = in[i], b1 = in[i + 1];
        text += alphabet[b0 >> 2];
        text += alphabet[((b0 & 3) << 4) | (b1 >> 4)];
        text += alphabet[(b1 & 15) << 2];
        text += '=';
    }
    return text;
}

template <class Char>
std::basic_string<Char> wrap(std::basic_string_view<Char> text) {
    std::basic_string<Char> wrapped;
    wrapped.reserve(text.size() + text.size() / payload_line_length);
    for (std::size_t start = 0; start < text.size(); start += payload_line_length) {
        if (start > 0) wrapped += Char('\n');
        wrapped += text.substr(start, payload_line_length);
    }
    return wrapped;
}

}  // namespace

int compress_payload(const void* data, std::size_t size, std::vector<unsigned char>& output) {
    output.clear();
    uLongf length = compressBound(static_cast<uLong>(size));
    std::vector<unsigned char> buffer(length);
    const int status = compress2(buffer.data(), &length, static_cast<const Bytef*>(data),
                                 static_cast<uLong>(size), Z_BEST_COMPRESSION);
    if (status != Z_OK) return status;
    buffer.resize(length);
    output = std::move(buffer);
    return Z_OK;
}

std::string encode_base64(const void* data, std::size_t size) {
    return encode(data, size, standard_alphabet);
}

std::string encode_base64url(const void* data, std::size_t size) {
    return encode(data, size, url_safe_alphabet);
}

std::u16string wrap_payload_lines(std::u16string_view text) {
    return wrap(text);
}

std::string wrap_payload_lines(std::string_view text) {
    return wrap(text);
}

}  // namespace smith
