// Pixel access and comparison of images for the render tests.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "canvas/canvas.h"

namespace smith::testing {

/// The premultiplied red, green, blue and alpha of one pixel.
inline std::array<int, 4> pixel(const render::image& picture, int x, int y) {
    const std::uint8_t* p = picture.row(y) + std::size_t(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

struct image_difference {
    bool same_size = true;
    int largest = 0;              ///< the largest difference of one channel, 0 to 255
    std::size_t pixels_over = 0;  ///< pixels with a channel that differs by more than the threshold
    std::size_t pixels = 0;
    double share_over() const { return pixels ? double(pixels_over) / double(pixels) : 0; }
};

/// How far a and b differ; pixels_over counts those beyond threshold.
inline image_difference compare(const render::image& a, const render::image& b, int threshold) {
    image_difference d;
    if (a.width() != b.width() || a.height() != b.height()) {
        d.same_size = false;
        return d;
    }
    d.pixels = std::size_t(a.width()) * std::size_t(a.height());
    for (std::size_t i = 0; i < d.pixels; ++i) {
        int worst = 0;
        for (std::size_t c = 0; c < 4; ++c)
            worst =
                std::max(worst, std::abs(int(a.pixels()[i * 4 + c]) - int(b.pixels()[i * 4 + c])));
        d.largest = std::max(d.largest, worst);
        if (worst > threshold) ++d.pixels_over;
    }
    return d;
}

inline std::string describe(const image_difference& d) {
    if (!d.same_size) return "the images differ in size";
    return "largest channel difference " + std::to_string(d.largest) + ", " +
           std::to_string(d.pixels_over) + " of " + std::to_string(d.pixels) +
           " pixels beyond the threshold";
}

}  // namespace smith::testing
