// Subpaths painted into a grid of coverage values, the way the player's
// browser fills them, for the questions a writer cannot answer from the
// outline alone: what colour a gradient amounts to over the area it paints,
// and whether two fills cover the same pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "bas/subpaths.h"

namespace smith::bas {

/// Coverage 0..255 of cells of 1 / scale pixels, the cell (0, 0) at
/// (origin_x, origin_y) in the drawing.
struct coverage_grid {
    int width = 0;
    int height = 0;
    double scale = 1;
    double origin_x = 0;
    double origin_y = 0;
    std::vector<std::uint8_t> cells;  ///< row by row

    std::uint8_t at(int x, int y) const {
        return cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(x)];
    }
    /// The centre of a cell in drawing pixels.
    double centre_x(int x) const { return origin_x + (x + 0.5) / scale; }
    double centre_y(int y) const { return origin_y + (y + 0.5) / scale; }
};

/// A grid over area with about cells_wanted cells (at most 4096 on a side),
/// one cell of margin all round; an empty grid when area is empty.
coverage_grid grid_over(const bounds& area, double cells_wanted);

/// Fills subpaths into grid, with the even-odd or the non-zero rule.
void fill_coverage(const std::vector<subpath>& subpaths, bool even_odd, coverage_grid& grid);

}  // namespace smith::bas
