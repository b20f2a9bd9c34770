// A path as text follows it: flattened into a polyline with the length
// along it, so that a glyph's middle can be put at a distance.
#pragma once

#include <agg_path_storage.h>

#include <optional>
#include <vector>

namespace smith::text {

/// A point on the path and the direction it runs there.
struct path_point {
    double x = 0, y = 0;
    double angle = 0;  ///< radians, from the x axis towards y
};

class path_measure {
public:
    /// Flattens path within tolerance user units; reversed, it is measured
    /// from its end.
    path_measure(const agg::path_storage& path, double tolerance, bool reversed);

    double length() const { return lengths_.empty() ? 0 : lengths_.back(); }

    /// The point at distance along the path; nothing before its start or
    /// beyond its end.
    std::optional<path_point> at(double distance) const;

    /// The point offset user units across the path (to the right of its
    /// direction, y down) at distance along it; before its start or beyond
    /// its end the first or last segment runs straight on. Nothing for a
    /// path of no length.
    std::optional<path_point> across(double distance, double offset) const;

private:
    std::vector<double> xs_, ys_, lengths_;
};

}  // namespace smith::text
