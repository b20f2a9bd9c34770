// Where the sample line goes on the dialog, and how the dialog and the sample
// group box grow or shrink to hold it. Client-area pixels; a box's right and
// bottom lie just past its last pixel.
#pragma once

namespace glyphsmith {

struct PixelBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const PixelBox&) const = default;
};

/// The area a refresh repaints: the group box's width, from 10 pixels below
/// the sample edit, line_height (the taller of the line and the font's line
/// height) down.
PixelBox sample_area(const PixelBox& edit, const PixelBox& group, int line_height);

struct SamplePlacement {
    int x = 0;              ///< the bitmap's left edge
    int y = 0;              ///< the bitmap's top edge
    int client_height = 0;  ///< the dialog's client area
    int group_height = 0;   ///< the sample group box

    bool operator==(const SamplePlacement&) const = default;
};

/// How a line fits across the dialog: its client area's width, and the scale
/// at which the line is drawn.
struct SampleFit {
    int client_width = 0;
    double scale = 1;

    bool operator==(const SampleFit&) const = default;
};

/// The dialog widens, the sample edit with it, until the line (width pixels,
/// its box ox pixels off the edit's centre) lies between the edit's edges;
/// never narrower than template_width, never wider than max_width. A line
/// that still does not fit is scaled down until it does. edit_margins is
/// the client width the edit leaves on its two sides.
SampleFit fit_sample(int template_width, int edit_margins, int width, int ox, int max_width);

/// The line's bounding box centred under the sample edit and moved right by
/// ox, its top 10 pixels below the edit and moved down by oy. The group box
/// ends 10 pixels below the bitmap and the window 25 pixels below it, the
/// window's bottom border (bottom_border pixels) included.
SamplePlacement place_sample(const PixelBox& edit, const PixelBox& group, int width, int height,
                             int ox, int oy, int bottom_border);

}  // namespace glyphsmith
