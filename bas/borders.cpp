#include "bas/borders.h"

#include <algorithm>
#include <cmath>

#include "faithful/stroke_outline.h"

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

// Whether a corner that turns by angle draws differently under line's join
// than under the border's: a miter reaches 1 / cos(angle / 2) half widths.
bool join_differs(const drawn_line& line, double angle) {
    if (angle < 1e-6) return false;
    if (line.join != 0) return true;
    const double reach = 1 / std::max(std::cos(angle / 2), 1e-12);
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

bool joins_differ(const drawn_line& line, const subpath& s) {
    const std::vector<std::vector<double>> segments = segments_of(s);
    const std::size_t n = segments.size();
    const std::size_t corners = s.closed ? n : (n == 0 ? 0 : n - 1);
    for (std::size_t i = 0; i < corners; ++i) {
        const direction in = arriving(segments[i]);
        const direction out = leaving(segments[(i + 1) % n]);
        if (in.defined() && out.defined() && join_differs(line, turn(in, out))) return true;
    }
    return false;
}

}  // namespace

bool drawable_as_border(const drawn_line& line, const std::vector<subpath>& subpaths) {
    for (const subpath& s : subpaths) {
        if (line.cap != 0 && !s.closed) return false;
        if (joins_differ(line, s)) return false;
    }
    return true;
}

std::vector<subpath> border_outline(const drawn_line& line, const std::vector<subpath>& subpaths,
                                    double tolerance) {
    agg::path_storage path;
    add_subpaths(subpaths, path);
    const faithful::stroke_geometry stroke{line.width,       line.cap, line.join,
                                           line.miter_limit, {},       0};
    return split_subpaths(faithful::stroke_outline(path, stroke, agg::trans_affine(), tolerance),
                          false);
}

}  // namespace smith::bas
