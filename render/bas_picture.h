// A BAS comment's path objects painted as today's player paints them at a
// time of the comment: each path an inline SVG element with the object's
// viewBox, `width` of the stage's width wide, filled with SVG's non-zero
// rule, its border an SVG stroke (butt caps, miter joins, limit 4) centred on
// the path and scaled with it, everything outside the element's box clipped.
// A child is laid out inside its parent's box and moves, scales, turns and
// fades with it; each object ends on its own, and its children with it.
#pragma once

#include <vector>

#include "canvas/canvas.h"
#include "render/bas_reader.h"

namespace smith::render {

/// The player's size in CSS pixels that percentages refer to when the
/// picture's size is not given.
inline constexpr int bas_stage_width = 640;
inline constexpr int bas_stage_height = 360;

/// An object as it stands at a time: its played values, and whether it shows.
struct bas_state {
    bas_length x, y;
    double alpha = 1;
    double scale = 1;
    double rotate_z = 0;
    bool shown = true;
};

/// Every object of document at time seconds into the comment, as the player
/// plays it: `set` statements move values linearly from where they stand
/// when they start; a statement that starts while an earlier one animates
/// the same property of its object (x, y, scale and rotateZ count as one)
/// drops that one where it stands and the rest of its `then` chains; an
/// object lasts its `duration`, else until its last statement ends, else
/// 4 s, and goes with its parent.
std::vector<bas_state> bas_states_at(const bas_document& document, double seconds,
                                     double stage_width, double stage_height);

/// Where an object lies on a stage of stage_width by stage_height player
/// pixels: its own pixels, from its box's top-left corner, mapped to the
/// stage, and its box in its own pixels.
struct bas_frame {
    agg::trans_affine to_stage;
    double width = 0, height = 0;
};

/// The frames of every object in states: a top-level object's box at its
/// (x, y) of the stage, a child's at its share (x, y) of its parent's box
/// (a number being a share of the stage), then its anchor, scale and
/// rotation about its top-left corner, within its parent's frame (scaled by
/// a parent text's fontSize / 12 when that is below 12). A text's box is its
/// content, escaped as the player escapes it, measured in bold at its font
/// size; a path's is its element.
std::vector<bas_frame> bas_frames(const bas_document& document,
                                  const std::vector<bas_state>& states, double stage_width,
                                  double stage_height);

/// Paints the path objects shown at time seconds onto picture, whose size is
/// the stage's times scale. Text objects are not drawn: the writers use them
/// as invisible parents. Top-level objects paint in definition order, each
/// with its children after it, those in zIndex order.
void paint_bas(const bas_document& document, image& picture, double scale, double seconds = 0);

/// The width of content in the player's bold text at font_size pixels, as
/// the preview measures it: escaped as the player escapes it (a blank is
/// "&nbsp;"), in Noto Sans Bold's advances; a wide East Asian character is
/// one em, any other character outside ASCII 0.6 em.
double bas_text_width(std::string_view content, double font_size);

}  // namespace smith::render
