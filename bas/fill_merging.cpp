#include "bas/fill_merging.h"

#include <clipper.hpp>

#include <utility>

#include "bas/path_data.h"

namespace smith::bas {
namespace {

// Whether two boxes lie more than a pixel apart, so that no pixel the
// player paints takes coverage from both.
bool apart(const bounds& a, const bounds& b) {
    constexpr double pixel = 1;
    return a.max_x + pixel < b.min_x || b.max_x + pixel < a.min_x || a.max_y + pixel < b.min_y ||
           b.max_y + pixel < a.min_y;
}

// The subpaths as polygons in whole steps, each closed by the fill.
ClipperLib::Paths polygons(const std::vector<subpath>& subpaths, double step) {
    ClipperLib::Paths out;
    for (const subpath& s : subpaths) {
        ClipperLib::Path p;
        p.reserve(s.coordinates.size() / 2 + 1);
        p.emplace_back(grid_units(s.start_x, step), grid_units(s.start_y, step));
        for (std::size_t i = 0; i + 1 < s.coordinates.size(); i += 2)
            p.emplace_back(grid_units(s.coordinates[i], step),
                           grid_units(s.coordinates[i + 1], step));
        if (p.size() >= 3) out.push_back(std::move(p));
    }
    return out;
}

std::vector<subpath> subpaths_of(const ClipperLib::Paths& polygons, double step) {
    std::vector<subpath> out;
    for (const ClipperLib::Path& p : polygons) {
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

}  // namespace

merged_fill fill_of(std::vector<subpath> subpaths) {
    merged_fill fill;
    fill.box = bounds_of(subpaths);
    for (const subpath& s : subpaths)
        for (const outline_command c : s.commands)
            if (c != outline_command::line_to) fill.lines_only = false;
    fill.subpaths = std::move(subpaths);
    return fill;
}

bool add_fill(merged_fill& fill, const merged_fill& b, double step) {
    if (apart(fill.box, b.box)) {
        fill.subpaths.insert(fill.subpaths.end(), b.subpaths.begin(), b.subpaths.end());
    } else {
        if (!fill.lines_only || !b.lines_only) return false;
        // Each filled non-zero by itself, as the player fills it; the union
        // comes back with its outer outlines one way round and its holes the
        // other, so that its own non-zero fill covers the same area.
        ClipperLib::Clipper clipper;
        clipper.AddPaths(polygons(fill.subpaths, step), ClipperLib::ptSubject, true);
        clipper.AddPaths(polygons(b.subpaths, step), ClipperLib::ptClip, true);
        ClipperLib::Paths united;
        if (!clipper.Execute(ClipperLib::ctUnion, united, ClipperLib::pftNonZero,
                             ClipperLib::pftNonZero))
            return false;
        fill.subpaths = subpaths_of(united, step);
    }
    fill.box.add(b.box);
    fill.lines_only = fill.lines_only && b.lines_only;
    return true;
}

}  // namespace smith::bas
