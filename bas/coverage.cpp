#include "bas/coverage.h"

#include <agg_conv_curve.h>
#include <agg_conv_transform.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_scanline_u.h>

#include <algorithm>
#include <cmath>

namespace smith::bas {

coverage_grid grid_over(const bounds& area, double cells_wanted) {
    coverage_grid grid;
    if (area.empty) return grid;
    constexpr double max_side = 4096;
    const double w = std::max(area.max_x - area.min_x, 1e-9);
    const double h = std::max(area.max_y - area.min_y, 1e-9);
    double scale = std::sqrt(cells_wanted / (w * h));
    scale = std::min({scale, (max_side - 2) / w, (max_side - 2) / h});
    if (!(scale > 0) || !std::isfinite(scale)) return grid;
    grid.scale = scale;
    grid.origin_x = area.min_x - 1 / scale;
    grid.origin_y = area.min_y - 1 / scale;
    grid.width = static_cast<int>(std::ceil(w * scale)) + 2;
    grid.height = static_cast<int>(std::ceil(h * scale)) + 2;
    grid.cells.assign(static_cast<std::size_t>(grid.width) * static_cast<std::size_t>(grid.height),
                      0);
    return grid;
}

void fill_coverage(const std::vector<subpath>& subpaths, bool even_odd, coverage_grid& grid) {
    if (grid.cells.empty()) return;
    agg::path_storage path;
    add_subpaths(subpaths, path);
    agg::trans_affine to_grid = agg::trans_affine_translation(-grid.origin_x, -grid.origin_y);
    to_grid *= agg::trans_affine_scaling(grid.scale);
    agg::conv_curve<agg::path_storage> curves(path);
    curves.approximation_scale(4 * grid.scale);
    agg::conv_transform<agg::conv_curve<agg::path_storage>> mapped(curves, to_grid);

    agg::rasterizer_scanline_aa<> rasterizer;
    rasterizer.clip_box(0, 0, grid.width, grid.height);
    rasterizer.filling_rule(even_odd ? agg::fill_even_odd : agg::fill_non_zero);
    rasterizer.add_path(mapped);
    if (!rasterizer.rewind_scanlines()) return;
    agg::scanline_u8 line;
    line.reset(rasterizer.min_x(), rasterizer.max_x());
    while (rasterizer.sweep_scanline(line)) {
        const int y = line.y();
        if (y < 0 || y >= grid.height) continue;
        auto span = line.begin();
        for (unsigned n = line.num_spans(); n > 0; --n, ++span) {
            for (int i = 0; i < span->len; ++i) {
                const int x = span->x + i;
                if (x < 0 || x >= grid.width) continue;
                grid.cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(grid.width) +
                           static_cast<std::size_t>(x)] = span->covers[i];
            }
        }
    }
}

}  // namespace smith::bas
