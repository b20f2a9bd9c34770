// A drawing's outline as subpaths, the unit in which BAS path data, stroke
// outlines and winding repairs all work: a start, the segments after it and
// whether the subpath is closed.
#pragma once

#include <agg_path_storage.h>

#include <vector>

#include "drawing/drawing.h"

namespace smith::bas {

struct subpath {
    double start_x = 0;
    double start_y = 0;
    std::vector<outline_command> commands;  ///< segments only: line, quadratic, cubic
    std::vector<double> coordinates;        ///< outline_arity(command) per segment
    bool closed = false;

    /// The point the last segment ends at, or the start.
    void end_point(double& x, double& y) const;
};

/// Splits outline into subpaths. An outline drawn with a line repeats the
/// first segment of each closed subpath after the line back to its start
/// (retraced), so that a line that never closes joins there; such a
/// subpath comes back closed, without the repeat and without that line.
std::vector<subpath> split_subpaths(const drawn_outline& outline, bool retraced);

/// The same subpath drawn the other way round, closed by a line to its start
/// first when it does not end there.
subpath reversed(const subpath& s);

/// Appends the subpaths to path, closed ones closed.
void add_subpaths(const std::vector<subpath>& subpaths, agg::path_storage& path);

struct bounds {
    double min_x = 0, min_y = 0, max_x = 0, max_y = 0;
    bool empty = true;

    void add(double x, double y);
    void add(const bounds& other);
};

/// The box around every point of the subpaths, control points included.
bounds bounds_of(const std::vector<subpath>& subpaths);

}  // namespace smith::bas
