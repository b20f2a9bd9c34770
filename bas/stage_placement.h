// Where a drawing's view box lies on the player's stage, and the text that
// puts it there: the parent's place and animation, the children's width and
// lifetime. The player lays a child out inside its parent's box, so only the
// parent is placed; its children sit at its origin.
#pragma once

#include <string>

#include "bas/bas_writer.h"

namespace smith::bas {

/// The stage that sizes are worked out on: 640 by 360 player pixels, 16:9.
inline constexpr double stage_width = 640;
inline constexpr double stage_height = 360;

/// A placement worked out for a view box of a given aspect.
struct stage_box {
    bas_length x, y, width;
    /// On the 640 by 360 stage, in its pixels.
    double left = 0, top = 0, pixel_width = 0, pixel_height = 0;
};

/// Where the view box (view_width by view_height drawing pixels) lies.
stage_box place_on_stage(const bas_placement& placement, double view_width, double view_height);

/// The parent's definition, placed and with its lifetime.
std::string parent_definition(const std::string& name, const stage_box& box,
                              const bas_placement& placement);

/// A child path's width, " width=20%": it sits at its parent's origin.
std::string child_width(const stage_box& box);

/// " duration=6.5s" when the drawing is animated, for every object: each
/// lives on its own, and one with `set`s but no duration would end with them.
std::string lifetime(const bas_placement& placement);

/// The parent's `set` statements, one `then` chain, or nothing.
std::string animation_chain(const std::string& name, const stage_box& box,
                            const bas_placement& placement);

/// v with up to decimals decimals, trailing zeros and a lone point left out,
/// a full stop whatever the locale.
std::string decimal(double v, int decimals = 3);

}  // namespace smith::bas
