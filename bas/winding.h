// The even-odd rule has no BAS spelling: the player's browser fills every
// path non-zero. An even-odd fill whose subpaths do not cross can be turned
// into one that fills the same under non-zero by running each subpath one way
// or the other according to how deeply it is nested.
#pragma once

#include <vector>

#include "bas/subpaths.h"

namespace smith::bas {

/// Rewrites subpaths, filled even-odd, so that the non-zero rule fills the
/// same area: left alone when it already does, else each subpath inside an
/// even number of others turned one way and the rest the other. Both fills are
/// painted to check the result (to within one pixel's area in all); false when
/// they still differ (a subpath that crosses itself, or one that lies inside
/// others only in part), and subpaths are then left as they were.
bool even_odd_as_non_zero(std::vector<subpath>& subpaths);

}  // namespace smith::bas
