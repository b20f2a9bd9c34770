// What clipping needs beside the walk of the document: content drawn under a
// clip is first caught whole (with the corners of its shapes' boxes, for
// clips and masks in bounding-box units), then cut to the clip's region and
// passed on as plain fills.
#pragma once

#include <agg_trans_affine.h>

#include <optional>
#include <vector>

#include "drawing/drawing.h"
#include "faithful/geometry.h"
#include "geometry/polygon_clipping.h"

namespace smith::faithful {

/// Paths drawn while a clip, mask or pattern is being applied.
struct capture {
    std::vector<drawn_path> paths;
    /// The corners of each shape's box, in output pixels.
    std::vector<double> corners;
};

/// Notes a shape's box in user space (ctm: to output pixels) in every capture.
void note_box(std::vector<capture>& captures, const box& b, const agg::trans_affine& ctm);

/// The box around the captured corners in the user space ctm maps to output
/// pixels; nothing when there are none or ctm cannot be inverted.
std::optional<box> captured_box(const capture& c, const agg::trans_affine& ctm);

/// The transform from bounding-box units (0 to 1 across b) to user space.
agg::trans_affine box_units(const box& b);

/// The rectangle from (x, y), w by h in user space, as a region.
geometry::region rectangle_region(const geometry::polygon_grid& grid, double x, double y, double w,
                                  double h, const agg::trans_affine& ctm);

/// The path cut to clip: its fill's area inside the clip, as lines; an
/// empty outline when nothing is left. The path must have no line.
drawn_path clipped_path(drawn_path&& path, const geometry::region& clip,
                        const geometry::polygon_grid& grid);

/// How much of what it masks a mask's paint lets through, 0 to 1: its
/// luminance times its alpha, or with alpha masks its alpha alone; a
/// gradient by its stops' mean.
double mask_value(const drawn_paint& paint, bool alpha_mask);

/// A solid fill seen through a mask painted with a gradient: the gradient,
/// its stops in the fill's colour, each alpha the fill's times the mask's
/// value at that stop. Exact for the usual fade (opaque stops; with
/// translucent ones the mask's luminance and alpha vary together, which one
/// ramp only approximates). Nothing for any other fill or mask paint.
std::optional<drawn_paint> faded_by(const drawn_paint& fill, const drawn_paint& mask,
                                    bool alpha_mask);

/// Whether a mask painting this lets everything through where it paints:
/// opaque white, or anything opaque in an alpha mask.
bool lets_all_through(const drawn_paint& paint, bool alpha_mask);

/// The mean colour of paths over a tile of tile_area square pixels, its
/// bare parts transparent: what a pattern paints from far away.
drawn_paint mean_paint(const std::vector<drawn_path>& paths, double tile_area,
                       const geometry::polygon_grid& grid);

/// Multiplies every alpha of the paint by share.
void scale_alpha(drawn_paint& paint, double share);

}  // namespace smith::faithful
