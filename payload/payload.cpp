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

}  // namespace smith
