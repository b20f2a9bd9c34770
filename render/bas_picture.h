// A BAS comment's path objects painted as today's player paints them: each
// path an inline SVG element with the object's viewBox, `width` of the
// player's width wide, its top-left corner at (x, y); filled with SVG's
// non-zero rule, its border an SVG stroke (butt caps, miter joins, limit 4)
// centred on the path and scaled with it, everything outside the element's
// box clipped; higher zIndex on top, ties in definition order.
#pragma once

#include "canvas/canvas.h"
#include "render/bas_reader.h"

namespace smith::render {

/// The player's size in CSS pixels that percentages refer to when the
/// picture's size is not given.
inline constexpr int bas_stage_width = 640;
inline constexpr int bas_stage_height = 360;

/// Where a path object lies on a stage of stage_width by stage_height player
/// pixels: its data mapped into the stage, its box (the clip), and the factor
/// its border width is multiplied by.
struct bas_placement {
    agg::trans_affine to_stage;
    agg::rect_d box;
    double unit = 1;
};

/// The placement of document.objects[index], a path: its own x, y, size and
/// scale, moved by its parents' positions. Without a viewBox the data is in
/// player pixels and nothing is clipped.
bas_placement place_bas_path(const bas_document& document, std::size_t index, double stage_width,
                             double stage_height);

/// Paints every path object onto picture, whose size is the stage's times
/// scale. Text objects are not drawn: the writers use them as invisible
/// parents. A parent's alpha fades its children.
void paint_bas(const bas_document& document, image& picture, double scale);

}  // namespace smith::render
