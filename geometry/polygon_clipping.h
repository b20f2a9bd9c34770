// Clip paths, viewports, patterns and masks are resolved into plain filled
// outlines, which every player draws: an outline is flattened within the
// tolerance, put on an integer grid a fraction of the tolerance fine, and
// intersected with the clip's polygons. A convex clip (a circle, a turned
// rectangle) cuts a non-zero outline in one walk round each ring, which
// keeps every point's winding number inside it (see convex_clip.h); any
// other clip or outline goes through Clipper's sweep. The result is lines,
// and with a convex clip the stretches of curves it keeps whole.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "drawing/drawing.h"

namespace smith::geometry {

/// A point of the clipping grid, in steps of the grid from the origin.
struct grid_point {
    std::int64_t x = 0, y = 0;
};

/// A closed polygon on the grid, its last point joined to its first.
using grid_ring = std::vector<grid_point>;

class convex_clip;

/// A part of the plane: closed polygons on the grid that never overlap (an
/// inner one turning the other way is a hole), so either fill rule fills it.
struct region {
    std::vector<grid_ring> rings;
    /// Set when the region is one convex ring, which clips without a sweep.
    std::shared_ptr<const convex_clip> convex;
    bool empty() const { return rings.empty(); }
};

/// An outline cut to a clip, filled by the rule it carries.
struct clipped_outline {
    drawn_outline outline;
    bool even_odd = false;
};

/// Turns outlines in output pixels into regions and back, keeping each
/// result within tolerance pixels of the true outline.
class polygon_grid {
public:
    explicit polygon_grid(double tolerance);

    /// The area outline fills under its rule, curves flattened.
    region area_of(const drawn_outline& outline, bool even_odd) const;

    /// The part of outline's area (under its rule) inside clip: the outline
    /// itself when the clip covers it, else closed lines (and, with a convex
    /// clip, stretches of the outline's curves).
    clipped_outline clipped(const drawn_outline& outline, bool even_odd, const region& clip) const;

    /// Whether clip covers the whole box around outline's points (its
    /// control points included), so that clipping would leave it as it is.
    bool covers(const drawn_outline& outline, const region& clip) const;

    /// Whether the box around outline's points (its control points
    /// included), widened by reach pixels each way, lies outside clip, so
    /// that whatever is drawn within reach of the outline is cut away.
    bool misses(const drawn_outline& outline, double reach, const region& clip) const;

    /// The box around the region, in output pixels; nothing when it is empty.
    std::optional<std::array<double, 4>> pixel_box(const region& r) const;
    /// The region as closed subpaths of lines, in output pixels.
    drawn_outline outline_of(const region& r) const;

    /// The area the region covers, in square pixels.
    double area(const region& r) const;

    double step() const { return step_; }

private:
    double flatness_;  ///< pixels a flattened curve may stray
    double step_;      ///< pixels between neighbouring grid points
};

/// What both regions cover.
region intersection(const region& a, const region& b);

/// What either region covers.
region united(const region& a, const region& b);

}  // namespace smith::geometry
