// Outlines in user space: SVG path data, the basic shapes and elliptical
// arcs, built into an AGG path (move, line, quadratic and cubic segments,
// closings) that the drawing step transforms and, for strokes, outlines.
#pragma once

#include <agg_path_storage.h>

#include <optional>
#include <string_view>

namespace smith::faithful {

/// How finely arcs are cut into cubic segments: pieces small enough that the
/// cubic stays within tolerance output pixels of the arc, at the given scale
/// from user units to pixels.
struct arc_precision {
    double pixels_per_unit = 1;
    double tolerance = 0.02;
};

/// Appends the SVG arc from (x0, y0) to (x, y) as cubic segments (a line
/// when a radius is 0, nothing when the ends coincide).
void append_arc(agg::path_storage& path, double x0, double y0, double rx, double ry,
                double angle_degrees, bool large_arc, bool sweep, double x, double y,
                const arc_precision& precision);

/// Appends path data, drawing up to the first error; false when there was one.
bool append_path_data(agg::path_storage& path, std::string_view d, const arc_precision& precision);

/// A closed ellipse starting at (cx + rx, cy), turning towards positive y.
void append_ellipse(agg::path_storage& path, double cx, double cy, double rx, double ry,
                    const arc_precision& precision);

/// A rectangle with corners of radii rx, ry (already limited to half the sides).
void append_rect(agg::path_storage& path, double x, double y, double width, double height,
                 double rx, double ry, const arc_precision& precision);

struct box {
    double x1, y1, x2, y2;
};

/// The tight bounding box of the path's geometry (curves by their extremes,
/// not their control points); nothing for a path without vertices.
std::optional<box> bounding_box(const agg::path_storage& path);

}  // namespace smith::faithful
