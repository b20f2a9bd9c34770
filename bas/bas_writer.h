// A drawing as BAS text, the script of the video site's current advanced
// comments: every painted path one `def path` object, in painting order, all
// sharing one view box and width so that they overlay exactly, at the origin
// of one invisible `def text` parent that places, moves, fades or turns them
// together (the player lays a child out in its parent's box).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "drawing/drawing.h"

namespace smith::bas {

/// A place or size on the player: its pixels, or with percent a share of the
/// stage's width (x, width) or height (y, height).
struct bas_length {
    double value = 0;
    bool percent = false;

    friend bool operator==(const bas_length&, const bas_length&) = default;
};

/// The whole drawing shown over time, played on its parent: nothing before
/// start, a fade in, a move from `from` to its place, the hold, a fade out.
/// Every object then lasts start + fade_in + hold + fade_out.
struct bas_animation {
    double start = 0;  ///< seconds, as all of these
    double fade_in = 0;
    double hold = 4;
    double fade_out = 0;
    std::optional<std::pair<bas_length, bas_length>> from;  ///< where the move starts
    double move_time = 1;

    friend bool operator==(const bas_animation&, const bas_animation&) = default;
};

struct bas_placement {
    std::string name;  ///< the parent's name (empty: "drawing"); its paths are NAME1, ...
    /// The view box's top-left corner on the stage; without one, the drawing
    /// is centred that way on a 16:9 stage.
    std::optional<bas_length> x, y;
    /// The view box's size on the stage, keeping its aspect (with both, as
    /// large as fits in both). Without either, as large as fits a 16:9 stage,
    /// or with drawn_size one pixel of the drawing one of a 640-wide stage.
    std::optional<bas_length> width, height;
    bool drawn_size = false;
    /// Given: every object lasts as long as it says, the parent plays it.
    std::optional<bas_animation> animation;
    /// The drawing's page in pixels, from (0, 0); the view box, which the
    /// player clips at, goes no further, as a browser clips at the page.
    /// 0: the box around everything drawn.
    double page_width = 0;
    double page_height = 0;

    friend bool operator==(const bas_placement&, const bas_placement&) = default;
};

/// What BAS could not say as the drawing says it.
struct bas_report {
    std::size_t gradients = 0;  ///< fills and lines written as their gradient's mean colour
    std::size_t even_odd = 0;   ///< even-odd fills whose crossing subpaths are filled non-zero
    /// Where the view box lies in the drawing, in pixels: left, top, right,
    /// bottom. The path data counts from its top-left corner.
    double view_box[4] = {0, 0, 0, 0};
    /// Where the view box lies on a 16:9 stage, in percentages of its width
    /// and height: left, top, right, bottom.
    double on_stage[4] = {0, 0, 0, 0};
};

/// The BAS text of picture. Points are rounded within the drawing's
/// tolerance.
std::string write_bas(const drawing& picture, const bas_placement& placement, bas_report& report);

/// A name BAS takes, made of text: letters, digits and underscores, never
/// starting with a digit nor one of BAS's own words.
std::string bas_name(std::string_view text);

}  // namespace smith::bas
