#include "bas/fill_merging.h"

#include <utility>

#include "bas/clipper_paths.h"

namespace smith::bas {
namespace {

// Whether two boxes lie more than a pixel apart, so that no pixel the
// player paints takes coverage from both.
bool apart(const bounds& a, const bounds& b) {
    constexpr double pixel = 1;
    return a.max_x + pixel < b.min_x || b.max_x + pixel < a.min_x || a.max_y + pixel < b.min_y ||
           b.max_y + pixel < a.min_y;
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
        clipper.AddPaths(polygons_of(fill.subpaths, step, step), ClipperLib::ptSubject, true);
        clipper.AddPaths(polygons_of(b.subpaths, step, step), ClipperLib::ptClip, true);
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
