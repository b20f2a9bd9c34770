#include "bas/winding.h"

#include <agg_conv_curve.h>

#include <algorithm>
#include <cstdlib>

#include "bas/coverage.h"

namespace smith::bas {
namespace {

struct polygon {
    std::vector<double> xy;  // x, y, x, y, ...

    double area() const {
        double twice = 0;
        const std::size_t n = xy.size();
        for (std::size_t i = 0; i < n; i += 2) {
            const std::size_t j = (i + 2) % n;
            twice += xy[i] * xy[j + 1] - xy[j] * xy[i + 1];
        }
        return twice / 2;
    }

    // The even-odd crossing test, the polygon closed by its first point.
    bool contains(double x, double y) const {
        bool inside = false;
        const std::size_t n = xy.size();
        for (std::size_t i = 0, j = n - 2; i < n; j = i, i += 2) {
            const double xi = xy[i], yi = xy[i + 1], xj = xy[j], yj = xy[j + 1];
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
        }
        return inside;
    }
};

polygon flattened(const subpath& s) {
    agg::path_storage path;
    add_subpaths({s}, path);
    agg::conv_curve<agg::path_storage> curves(path);
    polygon p;
    curves.rewind(0);
    double x, y;
    for (unsigned cmd; !agg::is_stop(cmd = curves.vertex(&x, &y));)
        if (agg::is_vertex(cmd)) p.xy.insert(p.xy.end(), {x, y});
    return p;
}

// Whether two fills cover the same area to within one pixel in all: cells
// where edges cross are anti-aliased differently by the two rules.
bool same_fill(const std::vector<subpath>& a, bool a_even_odd, const std::vector<subpath>& b,
               bool b_even_odd) {
    const bounds area = bounds_of(a);
    const double pixels = (area.max_x - area.min_x) * (area.max_y - area.min_y);
    const double cells = std::clamp(16 * pixels, 4096.0, 4194304.0);
    coverage_grid first = grid_over(area, cells);
    coverage_grid second = first;
    fill_coverage(a, a_even_odd, first);
    fill_coverage(b, b_even_odd, second);
    const double allowed = first.scale * first.scale;
    double differing = 0;
    for (std::size_t i = 0; i < first.cells.size(); ++i)
        if (std::abs(first.cells[i] - second.cells[i]) > 32) ++differing;
    return differing <= allowed;
}

}  // namespace

bool even_odd_as_non_zero(std::vector<subpath>& subpaths) {
    if (same_fill(subpaths, true, subpaths, false)) return true;
    std::vector<polygon> polygons;
    for (const subpath& s : subpaths) polygons.push_back(flattened(s));
    std::vector<subpath> turned = subpaths;
    for (std::size_t i = 0; i < subpaths.size(); ++i) {
        if (polygons[i].xy.size() < 6) continue;
        std::size_t depth = 0;
        for (std::size_t j = 0; j < subpaths.size(); ++j)
            if (j != i && polygons[j].xy.size() >= 6 &&
                polygons[j].contains(subpaths[i].start_x, subpaths[i].start_y))
                ++depth;
        const bool forwards = polygons[i].area() > 0;
        if (forwards != (depth % 2 == 0)) turned[i] = reversed(subpaths[i]);
    }
    if (!same_fill(subpaths, true, turned, false)) return false;
    subpaths = std::move(turned);
    return true;
}

}  // namespace smith::bas
