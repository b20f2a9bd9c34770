// Outlines the geometry tests cut and stroke: an upright rectangle and a
// circle drawn as four cubics, the way arcs reach a drawing.
#pragma once

#include "drawing/drawing.h"

namespace smith::geometry::testing_shapes {

inline drawn_outline rectangle(double x1, double y1, double x2, double y2) {
    drawn_outline o;
    o.move_to(x1, y1);
    o.line_to(x2, y1);
    o.line_to(x2, y2);
    o.line_to(x1, y2);
    o.line_to(x1, y1);
    return o;
}

inline drawn_outline circle(double cx, double cy, double r) {
    const double k = 0.5522847498 * r;
    drawn_outline o;
    o.move_to(cx + r, cy);
    o.cubic_to(cx + r, cy + k, cx + k, cy + r, cx, cy + r);
    o.cubic_to(cx - k, cy + r, cx - r, cy + k, cx - r, cy);
    o.cubic_to(cx - r, cy - k, cx - k, cy - r, cx, cy - r);
    o.cubic_to(cx + k, cy - r, cx + r, cy - k, cx + r, cy);
    return o;
}

}  // namespace smith::geometry::testing_shapes
