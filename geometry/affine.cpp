#include "geometry/affine.h"

#include <algorithm>
#include <cmath>

namespace smith::geometry {

double largest_scale(const agg::trans_affine& m) {
    // The larger singular value of the linear part.
    const double a = m.sx, b = m.shx, c = m.shy, d = m.sy;
    const double s1 = a * a + b * b + c * c + d * d;
    const double det = a * d - b * c;
    const double disc = std::sqrt(std::max(0.0, s1 * s1 - 4 * det * det));
    return std::sqrt((s1 + disc) / 2);
}

}  // namespace smith::geometry
