// SVG path data (the `d` of a path element, and of a BAS path object) read
// into an outline: every command, absolute and relative, implicit repeats,
// arcs as cubics, numbers in their compact form ("M1-2.5.5").
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "canvas/canvas.h"

namespace smith::render {

/// Where path data goes wrong: the offset of the offending character in the
/// data, and what is wrong there.
struct path_data_error {
    std::size_t offset = 0;
    std::string message;
};

/// The length of the decimal number at the start of text, as SVG and BAS
/// write them (an optional sign, digits with or without a fraction, an
/// optional exponent: "-1.5e3", ".5", "7."), 0 when no number starts there;
/// value gets the number, infinite when it is beyond the range of doubles.
std::size_t decimal_number_length(std::string_view text, double& value);

/// Appends the outline that data describes to out, in the data's own units;
/// the error, when there is one. Unlike a browser, which draws up to the first
/// error, the caller refuses such data: we only read data we wrote.
std::optional<path_data_error> read_svg_path_data(std::string_view data, path& out);

}  // namespace smith::render
