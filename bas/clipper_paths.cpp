#include "bas/clipper_paths.h"

#include <agg_conv_curve.h>
#include <agg_path_storage.h>

#include <utility>

#include "bas/path_data.h"

namespace smith::bas {

ClipperLib::Paths polygons_of(const std::vector<subpath>& subpaths, double step, double tolerance) {
    agg::path_storage path;
    add_subpaths(subpaths, path);
    agg::conv_curve<agg::path_storage> flat(path);
    // AGG flattens within 0.5 / scale units.
    flat.approximation_scale(0.5 / tolerance);
    ClipperLib::Paths out;
    ClipperLib::Path current;
    const auto keep = [&] {
        if (current.size() >= 3) out.push_back(std::move(current));
        current.clear();
    };
    flat.rewind(0);
    double x = 0, y = 0;
    for (unsigned cmd; !agg::is_stop(cmd = flat.vertex(&x, &y));) {
        if (agg::is_move_to(cmd)) keep();
        if (agg::is_vertex(cmd)) current.emplace_back(grid_units(x, step), grid_units(y, step));
    }
    keep();
    return out;
}

std::vector<subpath> subpaths_of(const ClipperLib::Paths& polygons, double step) {
    std::vector<subpath> out;
    for (const ClipperLib::Path& p : polygons) {
        if (p.empty()) continue;
        subpath s;
        s.start_x = static_cast<double>(p[0].X) * step;
        s.start_y = static_cast<double>(p[0].Y) * step;
        for (std::size_t i = 1; i < p.size(); ++i) {
            s.commands.push_back(outline_command::line_to);
            s.coordinates.push_back(static_cast<double>(p[i].X) * step);
            s.coordinates.push_back(static_cast<double>(p[i].Y) * step);
        }
        s.closed = true;
        out.push_back(std::move(s));
    }
    return out;
}

}  // namespace smith::bas
