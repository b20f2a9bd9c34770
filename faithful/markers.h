// Where markers stand on a shape: every vertex of its path, with the
// direction the path comes in and goes out there, as SVG places marker-start,
// marker-mid and marker-end and turns them with orient="auto".
#pragma once

#include <agg_path_storage.h>

#include <optional>
#include <string_view>
#include <vector>

namespace smith::faithful {

enum class marker_slot { start, mid, end };

struct marker_vertex {
    double x = 0, y = 0;
    double angle_in = 0, angle_out = 0;  ///< radians, of the path's direction
    marker_slot slot = marker_slot::mid;

    /// orient="auto": halfway between the incoming and outgoing directions.
    double bisector() const;
};

/// A marker's orient angle (a number of degrees, or with deg, rad, grad or
/// turn) in radians; nothing for auto, auto-start-reverse or an invalid one.
std::optional<double> parse_orient_angle(std::string_view v);

/// The vertices of a path in user space: the first is the start, the last
/// the end, and every other one (a subpath's start and end, a closing's
/// return included) a mid vertex.
std::vector<marker_vertex> marker_vertices(const agg::path_storage& path);

}  // namespace smith::faithful
