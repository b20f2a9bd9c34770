#include "faithful/clipping.h"

#include <algorithm>
#include <cmath>

namespace smith::faithful {

void note_box(std::vector<capture>& captures, const box& b, const agg::trans_affine& ctm) {
    double xs[4] = {b.x1, b.x2, b.x2, b.x1}, ys[4] = {b.y1, b.y1, b.y2, b.y2};
    for (int i = 0; i < 4; ++i) ctm.transform(&xs[i], &ys[i]);
    for (capture& c : captures)
        for (int i = 0; i < 4; ++i) c.corners.insert(c.corners.end(), {xs[i], ys[i]});
}

std::optional<box> captured_box(const capture& c, const agg::trans_affine& ctm) {
    if (c.corners.empty() || !(std::fabs(ctm.determinant()) > 1e-300)) return std::nullopt;
    agg::trans_affine back = ctm;
    back.invert();
    box b{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (std::size_t i = 0; i + 1 < c.corners.size(); i += 2) {
        double x = c.corners[i], y = c.corners[i + 1];
        back.transform(&x, &y);
        b = {std::min(b.x1, x), std::min(b.y1, y), std::max(b.x2, x), std::max(b.y2, y)};
    }
    return b;
}

agg::trans_affine box_units(const box& b) {
    return agg::trans_affine(b.x2 - b.x1, 0, 0, b.y2 - b.y1, b.x1, b.y1);
}

geometry::region rectangle_region(const geometry::polygon_grid& grid, double x, double y, double w,
                                  double h, const agg::trans_affine& ctm) {
    drawn_outline o;
    const double xs[4] = {x, x + w, x + w, x}, ys[4] = {y, y, y + h, y + h};
    for (int i = 0; i < 4; ++i) {
        double px = xs[i], py = ys[i];
        ctm.transform(&px, &py);
        if (i == 0)
            o.move_to(px, py);
        else
            o.line_to(px, py);
    }
    return grid.area_of(o, false);
}

drawn_path clipped_path(drawn_path&& path, const geometry::region& clip,
                        const geometry::polygon_grid& grid) {
    // An outline inside a rectangular clip keeps its curves.
    if (geometry::inside_rectangle(path.outline, clip, grid.step())) return std::move(path);
    path.outline = grid.clipped(path.outline, path.even_odd, clip);
    path.even_odd = false;  // the pieces never overlap
    return std::move(path);
}

}  // namespace smith::faithful
