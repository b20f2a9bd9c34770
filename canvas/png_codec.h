// PNG files of our images, in memory: the image's premultiplied pixels are
// written with straight alpha, as PNG holds them, and premultiplied again on
// reading.
#pragma once

#include <span>
#include <vector>

#include "canvas/canvas.h"

namespace smith::render {

/// The PNG file of picture (8-bit RGBA); throws std::runtime_error when
/// libpng fails.
std::vector<unsigned char> encode_png(const image& picture);

/// The picture in a PNG file of any colour type; throws std::runtime_error for
/// bytes that are not one, or one larger than an image may be.
image decode_png(std::span<const unsigned char> bytes);

}  // namespace smith::render
