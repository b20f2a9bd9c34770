// Subpaths to Clipper's integer polygons and back, on the BAS writer's grid:
// Clipper works on whole numbers, which the grid's steps are.
#pragma once

#include <clipper.hpp>

#include <vector>

#include "bas/subpaths.h"

namespace smith::bas {

/// The subpaths as polygons in whole steps, each closed as a fill closes it;
/// curves flattened within tolerance (pixels). Polygons of fewer than three
/// points are left out.
ClipperLib::Paths polygons_of(const std::vector<subpath>& subpaths, double step, double tolerance);

/// Polygons in whole steps as closed subpaths of lines, in pixels.
std::vector<subpath> subpaths_of(const ClipperLib::Paths& polygons, double step);

}  // namespace smith::bas
