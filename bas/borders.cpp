#include "bas/borders.h"

#include <algorithm>
#include <cmath>

#include "geometry/stroke_outline.h"

namespace smith::bas {
namespace {

constexpr double border_miter_limit = 4;

struct direction {
    double x = 0, y = 0;
    bool defined() const { return x != 0 || y != 0; }
};

// The direction a segment leaves from, from (fx, fy) through its points: the
// first point that differs decides.
direction leaving(double fx, double fy, const double* p, std::size_t count) {
    for (std::size_t i = 0; i + 1 < count; i += 2)
        if (p[i] != fx || p[i + 1] != fy) return {p[i] - fx, p[i + 1] - fy};
    return {};
}

// The direction a segment arrives at its last point in: the last point
// before it that differs decides, the start (fx, fy) last of all.
direction arriving(double fx, double fy, const double* p, std::size_t count) {
    const double ex = p[count - 2], ey = p[count - 1];
    for (std::size_t i = count - 2; i >= 2; i -= 2)
        if (p[i - 2] != ex || p[i - 1] != ey) return {ex - p[i - 2], ey - p[i - 1]};
    if (fx != ex || fy != ey) return {ex - fx, ey - fy};
    return {};
}

// How far the path turns from in to out, 0 to pi.
double turn(direction in, direction out) {
    const double cross = in.x * out.y - in.y * out.x;
    const double dot = in.x * out.x + in.y * out.y;
    return std::fabs(std::atan2(cross, dot));
}

// How many half widths a miter reaches out from a corner that turns by angle.
double miter_reach(double angle) {
    return 1 / std::max(std::cos(angle / 2), 1e-12);
}

// Whether a corner that turns by angle draws differently under line's join
// than under the border's.
bool join_differs(const drawn_line& line, double angle) {
    if (angle < 1e-6) return false;
    if (line.join != line_join::miter) return true;
    const double reach = miter_reach(angle);
    const double low = std::min(line.miter_limit, border_miter_limit);
    const double high = std::max(line.miter_limit, border_miter_limit);
    return reach > low && reach <= high;
}

struct corner {
    double x = 0, y = 0;
    direction in, out;
    double turn = 0;  ///< how far the path turns there, 0 to pi
};

// Calls visit with each corner of s, a closed one's start included, until it
// returns false, walking the coordinates in place: outlines have many
// corners.
template <class Visit>
void for_each_corner(const subpath& s, Visit visit) {
    const double* p = s.coordinates.data();
    const std::size_t n = s.commands.size();
    // A closed subpath that does not end at its start has a closing line.
    double ex, ey;
    s.end_point(ex, ey);
    if (n == 0) return;
    const bool closing = s.closed && (ex != s.start_x || ey != s.start_y);
    const std::size_t segments = n + (closing ? 1 : 0);
    const double closing_line[2] = {s.start_x, s.start_y};
    const direction first_leaving = leaving(s.start_x, s.start_y, p, outline_arity(s.commands[0]));
    double fx = s.start_x, fy = s.start_y;
    const std::size_t count = s.closed ? segments : segments - 1;
    for (std::size_t i = 0; i < count; ++i) {
        // Segment i arrives at the corner; the next one (or the first) leaves it.
        const bool is_closing = i == n;
        const double* points = is_closing ? closing_line : p;
        const std::size_t arity = is_closing ? 2 : outline_arity(s.commands[i]);
        corner c;
        c.x = points[arity - 2];
        c.y = points[arity - 1];
        c.in = arriving(fx, fy, points, arity);
        if (i + 1 < n) {
            c.out = leaving(c.x, c.y, p + arity, outline_arity(s.commands[i + 1]));
        } else if (i + 1 < segments) {
            c.out = leaving(c.x, c.y, closing_line, 2);
        } else {
            c.out = first_leaving;
        }
        fx = c.x;
        fy = c.y;
        if (!is_closing) p += arity;
        if (!c.in.defined() || !c.out.defined()) continue;
        c.turn = turn(c.in, c.out);
        if (!visit(c)) return;
    }
}

bool joins_differ(const drawn_line& line, const subpath& s) {
    bool differs = false;
    for_each_corner(s, [&](const corner& c) {
        differs = join_differs(line, c.turn);
        return !differs;
    });
    return differs;
}

direction unit(direction d) {
    const double length = std::hypot(d.x, d.y);
    return {d.x / length, d.y / length};
}

}  // namespace

bool drawable_as_border(const drawn_line& line, const std::vector<subpath>& subpaths) {
    for (const subpath& s : subpaths) {
        if (line.cap != line_cap::butt && !s.closed) return false;
        if (joins_differ(line, s)) return false;
    }
    return true;
}

bounds border_bounds(const std::vector<subpath>& subpaths, double width) {
    const bounds path = bounds_of(subpaths);
    // Without a border nothing reaches beyond the subpaths.
    if (path.empty || width <= 0) return path;
    bounds out;
    out.add(path.min_x - width / 2, path.min_y - width / 2);
    out.add(path.max_x + width / 2, path.max_y + width / 2);
    for (const subpath& s : subpaths) {
        for_each_corner(s, [&](const corner& c) {
            const double reach = miter_reach(c.turn);
            if (c.turn < 1e-6 || reach > border_miter_limit) return true;
            // The tip lies on the bisector of the outer angle.
            const direction in = unit(c.in), out_dir = unit(c.out);
            const direction tip = unit({in.x - out_dir.x, in.y - out_dir.y});
            out.add(c.x + tip.x * reach * width / 2, c.y + tip.y * reach * width / 2);
            return true;
        });
    }
    return out;
}

std::vector<subpath> border_outline(const drawn_line& line, const std::vector<subpath>& subpaths,
                                    double tolerance) {
    agg::path_storage path;
    add_subpaths(subpaths, path);
    const geometry::stroke_geometry stroke{line.width,       line.cap, line.join,
                                           line.miter_limit, {},       0};
    return split_subpaths(geometry::stroke_outline(path, stroke, agg::trans_affine(), tolerance),
                          false);
}

}  // namespace smith::bas
