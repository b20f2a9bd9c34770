#include "payload/payload.h"

#include <zlib.h>

#include <algorithm>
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

// The value of c in the alphabet that has s62 and s63 as its last two
// characters, or -1.
int sextet(char c, char s62, char s63) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == s62) return 62;
    if (c == s63) return 63;
    return -1;
}

std::optional<std::vector<unsigned char>> decode(std::string_view text, char s62, char s63) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::vector<unsigned char> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const int padding =
            last ? (text[i + 3] == '=') + (text[i + 3] == '=' && text[i + 2] == '=') : 0;
        unsigned group = 0;
        for (int k = 0; k < 4; ++k) {
            const int v = k < 4 - padding ? sextet(text[i + k], s62, s63) : 0;
            if (v < 0) return std::nullopt;
            group = group << 6 | unsigned(v);
        }
        bytes.push_back(static_cast<unsigned char>(group >> 16));
        if (padding < 2) bytes.push_back(static_cast<unsigned char>(group >> 8));
        if (padding < 1) bytes.push_back(static_cast<unsigned char>(group));
    }
    return bytes;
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

struct payload_compressor::state {
    z_stream stream{};
    int status = Z_OK;
    bool started = false;
    std::vector<std::vector<unsigned char>> blocks;
    std::size_t last_used = 0;  // bytes written into the last block
};

// The parameters of compress2: level 9, a 32 KiB window, memory level 8.
payload_compressor::payload_compressor() : state_(std::make_unique<state>()) {
    state_->status = deflateInit(&state_->stream, Z_BEST_COMPRESSION);
    state_->started = state_->status == Z_OK;
}

payload_compressor::~payload_compressor() {
    if (state_->started) deflateEnd(&state_->stream);
}

// Deflates the pending input into the blocks, opening a new block whenever the
// last one is full.
bool payload_compressor::run(int flush) {
    state& s = *state_;
    for (;;) {
        if (s.blocks.empty() || s.last_used == block_size) {
            s.blocks.emplace_back(block_size);
            s.last_used = 0;
        }
        std::vector<unsigned char>& block = s.blocks.back();
        s.stream.next_out = block.data() + s.last_used;
        s.stream.avail_out = static_cast<uInt>(block_size - s.last_used);
        const int result = deflate(&s.stream, flush);
        s.last_used = block_size - s.stream.avail_out;
        if (result == Z_STREAM_END) return true;
        if (result != Z_OK && result != Z_BUF_ERROR) {
            s.status = result;
            return false;
        }
        // Done once the input is used up and deflate had room to spare.
        if (flush == Z_NO_FLUSH && s.stream.avail_in == 0 && s.stream.avail_out != 0) return true;
    }
}

bool payload_compressor::add(const void* data, std::size_t size) {
    state& s = *state_;
    const auto* in = static_cast<const unsigned char*>(data);
    while (s.status == Z_OK && size > 0) {
        const std::size_t part = std::min<std::size_t>(size, 1u << 30);
        s.stream.next_in = const_cast<Bytef*>(in);
        s.stream.avail_in = static_cast<uInt>(part);
        if (!run(Z_NO_FLUSH)) return false;
        in += part;
        size -= part;
    }
    return s.status == Z_OK;
}

bool payload_compressor::finish() {
    state& s = *state_;
    if (s.status != Z_OK) return false;
    s.stream.next_in = nullptr;
    s.stream.avail_in = 0;
    if (!run(Z_FINISH)) return false;
    s.blocks.back().resize(s.last_used);
    return true;
}

int payload_compressor::status() const {
    return state_->status;
}

const std::vector<std::vector<unsigned char>>& payload_compressor::blocks() const {
    return state_->blocks;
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

std::optional<std::vector<unsigned char>> decode_base64(std::string_view text) {
    return decode(text, '+', '/');
}

std::optional<std::vector<unsigned char>> decode_base64url(std::string_view text) {
    return decode(text, '-', '_');
}

inflate_status inflate_payload(const void* data, std::size_t size, std::size_t max_size,
                               std::vector<unsigned char>& output) {
    output.clear();
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return inflate_status::malformed;
    const auto* in = static_cast<const Bytef*>(data);
    std::size_t in_left = size;
    unsigned char chunk[65536];
    int status = Z_OK;
    bool too_large = false;
    // Z_BUF_ERROR ends the loop too: no progress is possible, the stream is
    // cut short.
    while (status == Z_OK) {
        if (stream.avail_in == 0 && in_left > 0) {
            const std::size_t part = std::min<std::size_t>(in_left, 1u << 30);
            stream.next_in = const_cast<Bytef*>(in);
            stream.avail_in = static_cast<uInt>(part);
            in += part;
            in_left -= part;
        }
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        const std::size_t produced = sizeof chunk - stream.avail_out;
        if (produced > max_size - output.size()) {
            too_large = true;
            break;
        }
        output.insert(output.end(), chunk, chunk + produced);
    }
    const bool complete = status == Z_STREAM_END && stream.avail_in == 0 && in_left == 0;
    inflateEnd(&stream);
    if (too_large || !complete) output.clear();
    if (too_large) return inflate_status::too_large;
    return complete ? inflate_status::ok : inflate_status::malformed;
}

}  // namespace smith
