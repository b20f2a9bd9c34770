#include "apps/glyphsmith/sample_placement.h"

#include <algorithm>
#include <cstdlib>

namespace glyphsmith {

// Centred and moved by ox, the line reaches |ox| further on one side than
// its half width: the edit holds it when it is width + 2 |ox| wide.
SampleFit fit_sample(int template_width, int edit_margins, int width, int ox, int max_width) {
    const int needed = width + 2 * std::abs(ox);
    SampleFit fit;
    fit.client_width = std::max(template_width, std::min(needed + edit_margins, max_width));
    const int room = fit.client_width - edit_margins;
    if (needed > room) fit.scale = needed > 0 ? std::max(0, room) / double(needed) : 1;
    return fit;
}

PixelBox sample_area(const PixelBox& edit, const PixelBox& group, int line_height) {
    const int top = edit.bottom + 10;
    return {group.left, top, group.right, top + line_height};
}

SamplePlacement place_sample(const PixelBox& edit, const PixelBox& group, int width, int height,
                             int ox, int oy, int bottom_border) {
    SamplePlacement at;
    // Integer divisions: both halves truncate toward zero.
    at.x = edit.left + (edit.right - edit.left) / 2 - width / 2 + ox;
    at.y = edit.bottom + 10 + oy;
    at.client_height = height + edit.bottom + oy + 35 - bottom_border;
    at.group_height = height + edit.bottom + oy - group.top + 20;
    return at;
}

}  // namespace glyphsmith
