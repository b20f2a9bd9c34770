// SVG path data as short as it can be written on a grid: every point rounded
// to a multiple of the grid's step and written as a whole number of steps
// (the path's view box is given in steps too), each command absolute or
// relative, or H, V, S and T, whichever is shortest, its letter left out
// where SVG repeats the one before, and no separator a number can do without.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "bas/subpaths.h"

namespace smith::bas {

/// The largest power of ten whose grid keeps every point within tolerance
/// (half a step on each axis is at most tolerance away), from 1e-6 to 1e6.
double grid_step(double tolerance);

/// A coordinate in whole steps; far-off and non-finite values are clamped.
long long grid_units(double v, double step);

/// The path data of subpaths on the grid of step. With fill_only, an open
/// subpath's last line back to its start is left out (the fill closes it)
/// and a subpath that encloses nothing is dropped, and nothing is closed. Segments that vanish on
/// the grid are left out.
std::string path_data(const std::vector<subpath>& subpaths, double step, bool fill_only);

/// Appends subpaths on the grid of step to bytes, in a compact form for
/// packed_path_data; fill_only as for path_data.
void pack_path(const std::vector<subpath>& subpaths, double step, bool fill_only,
               std::string& bytes);

/// Appends to text, which must not end in a digit, the path data of the path
/// packed at bytes[at], moved by (dx, dy) steps; at moves past it.
void append_packed_path_data(std::string_view bytes, std::size_t& at, long long dx, long long dy,
                             bool fill_only, std::string& text);

}  // namespace smith::bas
