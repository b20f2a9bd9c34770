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

// The points of a segment, from the point it starts at to its end.
std::vector<double> segment_points(double fx, double fy, const double* p, outline_command c) {
    std::vector<double> points{fx, fy};
    points.insert(points.end(), p, p + outline_arity(c));
    return points;
}

// The direction a run of points leaves its first point in, or arrives at its
// last in: the first point that differs decides.
direction leaving(const std::vector<double>& pts) {
    for (std::size_t i = 2; i + 1 < pts.size(); i += 2)
        if (pts[i] != pts[0] || pts[i + 1] != pts[1]) return {pts[i] - pts[0], pts[i + 1] - pts[1]};
    return {};
}

direction arriving(const std::vector<double>& pts) {
    const std::size_t last = pts.size() - 2;
    for (std::size_t i = last; i >= 2; i -= 2)
        if (pts[i - 2] != pts[last] || pts[i - 1] != pts[last + 1])
            return {pts[last] - pts[i - 2], pts[last + 1] - pts[i - 1]};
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

// The segments of a subpath as point runs, a closed one with its closing line.
std::vector<std::vector<double>> segments_of(const subpath& s) {
    std::vector<std::vector<double>> out;
    double x = s.start_x, y = s.start_y;
    const double* p = s.coordinates.data();
    for (const outline_command c : s.commands) {
        out.push_back(segment_points(x, y, p, c));
        p += outline_arity(c);
        x = p[-2];
        y = p[-1];
    }
    if (s.closed && (x != s.start_x || y != s.start_y)) out.push_back({x, y, s.start_x, s.start_y});
    return out;
}

struct corner {
    double x = 0, y = 0;
    direction in, out;
    double turn = 0;  ///< how far the path turns there, 0 to pi
};

// The corners of s, a closed one's start included.
std::vector<corner> corners_of(const subpath& s) {
    const std::vector<std::vector<double>> segments = segments_of(s);
    const std::size_t n = segments.size();
    const std::size_t count = s.closed ? n : (n == 0 ? 0 : n - 1);
    std::vector<corner> corners;
    for (std::size_t i = 0; i < count; ++i) {
        const std::vector<double>& arriving_segment = segments[i];
        corner c;
        c.x = arriving_segment[arriving_segment.size() - 2];
        c.y = arriving_segment[arriving_segment.size() - 1];
        c.in = arriving(arriving_segment);
        c.out = leaving(segments[(i + 1) % n]);
        if (!c.in.defined() || !c.out.defined()) continue;
        c.turn = turn(c.in, c.out);
        corners.push_back(c);
    }
    return corners;
}

bool joins_differ(const drawn_line& line, const subpath& s) {
    for (const corner& c : corners_of(s))
        if (join_differs(line, c.turn)) return true;
    return false;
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
    if (path.empty) return path;
    bounds out;
    out.add(path.min_x - width / 2, path.min_y - width / 2);
    out.add(path.max_x + width / 2, path.max_y + width / 2);
    for (const subpath& s : subpaths) {
        for (const corner& c : corners_of(s)) {
            const double reach = miter_reach(c.turn);
            if (c.turn < 1e-6 || reach > border_miter_limit) continue;
            // The tip lies on the bisector of the outer angle.
            const direction in = unit(c.in), out_dir = unit(c.out);
            const direction tip = unit({in.x - out_dir.x, in.y - out_dir.y});
            out.add(c.x + tip.x * reach * width / 2, c.y + tip.y * reach * width / 2);
        }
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
