// Consecutive fills of one opaque colour drawn as one path: what the second
// paints over the first is the same colour, so their union drawn once shows
// the same, in one object instead of two.
#pragma once

#include <vector>

#include "bas/subpaths.h"

namespace smith::bas {

/// Fills merged so far: their subpaths, filled non-zero, and the box around
/// them.
struct merged_fill {
    std::vector<subpath> subpaths;
    bounds box;
    bool lines_only = true;  ///< no curves among the subpaths
};

/// A fill of subpaths alone.
merged_fill fill_of(std::vector<subpath> subpaths);

/// Adds the fill b, painted after fill in the same colour, so that fill's
/// non-zero fill covers both, points on the grid of step: b's subpaths
/// beside fill's when not one pixel is near both (their windings never
/// meet), else the outline of their union when both are made of lines
/// only. False, fill left as it was, when neither holds (overlapping
/// curves), as merging could then draw otherwise.
bool add_fill(merged_fill& fill, const merged_fill& b, double step);

}  // namespace smith::bas
