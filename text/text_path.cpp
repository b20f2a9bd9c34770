/*
 * Flattens a path's curves into points and keeps, beside each point, the length run up to it. The
 * constructor fills three parallel arrays, after which lookups only read them. A distance is found
 * by binary search in the running lengths, then interpolated within its segment; a lookup across
 * the path clamps the distance first and extends the end segments itself.
 */
#include "text/text_path.h"

#include <agg_conv_curve.h>

#include <algorithm>
#include <cmath>

namespace smith::text {

path_measure::path_measure(const agg::path_storage& path, double tolerance, bool reversed) {
    agg::path_storage copy = path;
    agg::conv_curve<agg::path_storage> curves(copy);
    // The scale is the inverse of the tolerance: 0.1 units gives 10, and a finer polyline.
    curves.approximation_scale(tolerance > 0 ? 1 / tolerance : 1);
    double x, y;
    std::vector<char> gap;  // gap[i]: a move, not a line, reaches point i
    curves.rewind(0);
    for (unsigned cmd; !agg::is_stop(cmd = curves.vertex(&x, &y));) {
        if (!agg::is_vertex(cmd) || !std::isfinite(x) || !std::isfinite(y)) continue;
        xs_.push_back(x);
        ys_.push_back(y);
        gap.push_back(agg::is_move_to(cmd));
    }
    const std::size_t n = xs_.size();
    if (reversed) {
        std::reverse(xs_.begin(), xs_.end());
        std::reverse(ys_.begin(), ys_.end());
        std::vector<char> turned(n, 0);
        // A flag belongs to the segment ending at its point, so reversal shifts it by one: with n
        // = 4 and gap 1,0,1,0, the move between points 1 and 2 stays at turned[2] = gap[2].
        for (std::size_t j = 1; j < n; ++j) turned[j] = gap[n - j];
        gap = std::move(turned);
    }
    // A move between subpaths counts no length.
    double total = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && !gap[i]) total += std::hypot(xs_[i] - xs_[i - 1], ys_[i] - ys_[i - 1]);
        lengths_.push_back(total);
    }
}

std::optional<path_point> path_measure::at(double distance) const {
    // Written as a negation so that NaN is refused too.
    if (lengths_.size() < 2 || !(distance >= 0) || distance > length()) return std::nullopt;
    // Starting at the second entry keeps i - 1 valid, even for distance 0.
    auto it = std::lower_bound(lengths_.begin() + 1, lengths_.end(), distance);
    std::size_t i = static_cast<std::size_t>(it - lengths_.begin());
    // Skip segments of no length (and moves), which have no direction.
    while (i + 1 < lengths_.size() && lengths_[i] == lengths_[i - 1]) ++i;
    const double segment = lengths_[i] - lengths_[i - 1];
    // With lengths 0, 10, 30, distance 15 gives i = 2 and t = 0.25.
    const double t = segment > 0 ? (distance - lengths_[i - 1]) / segment : 0;
    const double dx = xs_[i] - xs_[i - 1], dy = ys_[i] - ys_[i - 1];
    return path_point{xs_[i - 1] + t * dx, ys_[i - 1] + t * dy, std::atan2(dy, dx)};
}

std::optional<path_point> path_measure::across(double distance, double offset) const {
    if (!(length() > 0) || !std::isfinite(distance) || !std::isfinite(offset)) return std::nullopt;
    const double inside = std::clamp(distance, 0.0, length());
    std::optional<path_point> p = at(inside);
    if (!p) return std::nullopt;
    // Negative before the start, positive past the end, otherwise zero.
    const double c = std::cos(p->angle), s = std::sin(p->angle), beyond = distance - inside;
    p->x += c * beyond - s * offset;
    p->y += s * beyond + c * offset;
    return p;
}

}  // namespace smith::text
