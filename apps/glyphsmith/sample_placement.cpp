#include "apps/glyphsmith/sample_placement.h"

namespace glyphsmith {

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
