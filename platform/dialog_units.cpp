#include "platform/dialog_units.h"

namespace platform {
namespace {

// number * numerator / denominator rounded half away from zero, as the
// dialog manager's MulDiv does, for the non-negative values a layout holds.
int scale_rounded(int number, int numerator, int denominator) {
    const long long product = static_cast<long long>(number) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : (product - half) / denominator);
}

}  // namespace

DialogBaseUnits dialog_base_units(int letters_width, int height) {
    // Width over 26 first, then halved with rounding: the dialog manager's own
    // steps, which round exactly halfway widths up.
    return {(letters_width / 26 + 1) / 2, height};
}

PixelRect dialog_rect_to_pixels(int x, int y, int width, int height, DialogBaseUnits base) {
    const int left = scale_rounded(x, base.x, 4);
    const int top = scale_rounded(y, base.y, 8);
    const int right = scale_rounded(x + width, base.x, 4);
    const int bottom = scale_rounded(y + height, base.y, 8);
    return {left, top, right - left, bottom - top};
}

}  // namespace platform
