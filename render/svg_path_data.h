// SVG path data (the `d` of a path element, and of a BAS path object) read
// into an outline: every command, absolute and relative, implicit repeats,
// arcs as cubics, numbers in their compact form ("M1-2.5.5").
#pragma once

#include <optional>
#include <string_view>

#include "canvas/canvas.h"
#include "core/svg_scanner.h"

namespace smith::render {

/// Appends the outline that data describes to out, in the data's own units;
/// the error, when there is one. Unlike a browser, which draws up to the first
/// error, the caller refuses such data: we only read data we wrote.
std::optional<path_data_error> read_svg_path_data(std::string_view data, path& out);

}  // namespace smith::render
