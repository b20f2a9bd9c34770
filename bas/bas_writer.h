// A drawing as BAS text, the script of the video site's current advanced
// comments: every painted path one `def path` object, in painting order, all
// sharing one view box, place and width so that they overlay exactly, under
// one invisible `def text` parent that moves, fades or turns them together.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "drawing/drawing.h"

namespace smith::bas {

struct bas_placement {
    std::string name;     ///< the parent's name (empty: "drawing"); its paths are NAME1, ...
    std::string x = "0";  ///< the player's x of the view box: a number or "40%"
    std::string y = "0";
    std::string width = "100%";  ///< the view box's width on the player
    std::string duration;        ///< "4s", "500ms"; empty: the player's own (4 s)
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
};

/// The BAS text of picture. Points are rounded within the drawing's
/// tolerance.
std::string write_bas(const drawing& picture, const bas_placement& placement, bas_report& report);

/// A name BAS takes, made of text: letters, digits and underscores, never
/// starting with a digit nor one of BAS's own words.
std::string bas_name(std::string_view text);

}  // namespace smith::bas
