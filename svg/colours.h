// Colour texts: #rgb, #rrggbb, rgb(r,g,b) and the named colours.
#pragma once

#include <agg_color_rgba.h>

namespace smith::svg {

/// Reads a colour text; raises exception for an unknown name.
agg::rgba8 parse_color(const char* str);

/// The alpha byte of an opacity: clamped to 0..1 (NaN counts as 0), then rounded.
inline agg::int8u alpha_from_opacity(double v) {
    const double c = v > 0 ? (v < 1 ? v : 1.0) : 0.0;
    return static_cast<agg::int8u>(c * 255 + 0.5);
}

}  // namespace smith::svg
