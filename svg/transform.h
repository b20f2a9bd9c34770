// SVG transform lists (the values of transform and gradientTransform).
#pragma once

#include <agg_trans_affine.h>

namespace smith::svg {

/// The matrix of a whole transform list: a point is mapped by the last
/// transform of the list first. Raises exception on malformed arguments.
agg::trans_affine parse_transform(const char* str);

}  // namespace smith::svg
