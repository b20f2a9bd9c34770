#include "canvas/png_codec.h"

#include <png.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace smith::render {
namespace {

png_image rgba_description(int width, int height) {
    png_image description{};
    description.version = PNG_IMAGE_VERSION;
    description.width = png_uint_32(width);
    description.height = png_uint_32(height);
    description.format = PNG_FORMAT_RGBA;
    return description;
}

[[noreturn]] void fail(const char* what, const png_image& description) {
    throw std::runtime_error(std::string(what) + ": " + description.message);
}

}  // namespace

std::vector<unsigned char> encode_png(const image& picture) {
    // Straight alpha: each colour divided by its pixel's alpha again.
    std::vector<unsigned char> straight(picture.pixels().begin(), picture.pixels().end());
    for (std::size_t i = 0; i < straight.size(); i += 4) {
        const unsigned a = straight[i + 3];
        if (a == 0 || a == 255) continue;
        for (std::size_t c = i; c < i + 3; ++c)
            straight[c] =
                static_cast<unsigned char>(std::min(255u, (straight[c] * 255 + a / 2) / a));
    }
    png_image description = rgba_description(picture.width(), picture.height());
    // A first guess at the size; libpng says how much it needs if that is short.
    const png_alloc_size_t guess = straight.size() / 2 + 1024;
    png_alloc_size_t size = guess;
    std::vector<unsigned char> file(size);
    if (!png_image_write_to_memory(&description, file.data(), &size, 0, straight.data(), 0,
                                   nullptr)) {
        if (size <= guess) fail("encode_png", description);
        file.resize(size);
        description = rgba_description(picture.width(), picture.height());
        if (!png_image_write_to_memory(&description, file.data(), &size, 0, straight.data(), 0,
                                       nullptr))
            fail("encode_png", description);
    }
    file.resize(size);
    return file;
}

image decode_png(std::span<const unsigned char> bytes) {
    png_image description{};
    description.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&description, bytes.data(), bytes.size()))
        fail("decode_png", description);
    if (description.width > png_uint_32(max_image_side) ||
        description.height > png_uint_32(max_image_side)) {
        png_image_free(&description);
        throw std::runtime_error("decode_png: the image is larger than " +
                                 std::to_string(max_image_side) + " pixels on a side");
    }
    description.format = PNG_FORMAT_RGBA;
    image picture;
    try {
        picture = image(int(description.width), int(description.height));
    } catch (...) {
        png_image_free(&description);
        throw;
    }
    if (!png_image_finish_read(&description, nullptr, picture.pixels().data(), 0, nullptr))
        fail("decode_png", description);
    for (std::size_t i = 0; i < picture.pixels().size(); i += 4) {
        std::uint8_t* p = picture.pixels().data() + i;
        for (int c = 0; c < 3; ++c) p[c] = agg::rgba8::multiply(p[c], p[3]);
    }
    return picture;
}

}  // namespace smith::render
