/*
 * Splits a path into subpaths whose segments keep just their end and the directions in which they
 * leave and arrive, then reads off a vertex for each subpath start and each segment end. Curves
 * are taken whole, so control points do not become vertices. marker_vertices stores the angles on
 * both sides of a vertex; bisector combines them later, when a caller asks for it.
 */
#include "faithful/markers.h"

#include <cmath>
#include <numbers>

#include "core/ascii_text.h"
#include "core/svg_scanner.h"

namespace smith::faithful {
namespace {

struct point {
    double x = 0, y = 0;
};

struct segment {
    point to;
    point dir_start, dir_end;  // not normalised; zero for a segment of no length
};

struct subpath {
    point start;
    std::vector<segment> segments;
    bool closed = false;
};

bool is_zero(const point& p) {
    return p.x == 0 && p.y == 0;
}

point minus(const point& a, const point& b) {
    return {a.x - b.x, a.y - b.y};
}

// The first of the control vectors that is not zero: a curve whose control
// point sits on its end still leaves in a direction.
point first_nonzero(std::initializer_list<point> candidates) {
    for (const point& p : candidates)
        if (!is_zero(p)) return p;
    return {};
}

std::vector<subpath> subpaths_of(const agg::path_storage& path) {
    std::vector<subpath> out;
    point at;
    const unsigned n = path.total_vertices();
    for (unsigned i = 0; i < n;) {
        double x, y;
        const unsigned cmd = path.vertex(i, &x, &y);
        if (agg::is_move_to(cmd)) {
            out.push_back({{x, y}, {}, false});
            at = {x, y};
            ++i;
            continue;
        }
        // A path that draws before any move starts at (0, 0).
        if (out.empty()) out.push_back({at, {}, false});
        subpath& s = out.back();
        if (agg::is_line_to(cmd)) {
            const point d = minus({x, y}, at);
            s.segments.push_back({{x, y}, d, d});
            at = {x, y};
            ++i;
        } else if (cmd == agg::path_cmd_curve3 && i + 1 < n) {
            // AGG stores a curve as its control points followed by its end, one vertex each, so
            // the index must step over them together. A curve cut short by the end of the path
            // goes to the last branch and adds no segment.
            point end;
            path.vertex(i + 1, &end.x, &end.y);
            const point c{x, y};
            s.segments.push_back({end, first_nonzero({minus(c, at), minus(end, at)}),
                                  first_nonzero({minus(end, c), minus(end, at)})});
            at = end;
            i += 2;
        } else if (cmd == agg::path_cmd_curve4 && i + 2 < n) {
            point c2, end;
            path.vertex(i + 1, &c2.x, &c2.y);
            path.vertex(i + 2, &end.x, &end.y);
            const point c1{x, y};
            // The arrival direction works backwards from the nearest control point: with c2 on the
            // end, it is taken from c1.
            s.segments.push_back({end,
                                  first_nonzero({minus(c1, at), minus(c2, at), minus(end, at)}),
                                  first_nonzero({minus(end, c2), minus(end, c1), minus(end, at)})});
            at = end;
            i += 3;
        } else {
            if (agg::is_close(cmd) && !s.closed) {
                // The closing returns to the start: a vertex there.
                const point d = minus(s.start, at);
                s.segments.push_back({s.start, d, d});
                s.closed = true;
                at = s.start;
            }
            ++i;
        }
    }
    return out;
}

double angle_of(const point& d) {
    return std::atan2(d.y, d.x);
}

}  // namespace

std::optional<double> parse_orient_angle(std::string_view v) {
    v = trim(v);
    double a;
    if (!take_number(v, a)) return std::nullopt;
    // What follows the number must be a known unit: 100grad and 0.25turn both give pi / 2, while
    // 90px gives nothing.
    const std::string unit = to_lower(v);
    constexpr double pi = std::numbers::pi;
    if (unit.empty() || unit == "deg") return a * pi / 180;
    if (unit == "rad") return a;
    if (unit == "grad") return a * pi / 200;
    if (unit == "turn") return a * 2 * pi;
    return std::nullopt;
}

double marker_vertex::bisector() const {
    // Coming in at 170 degrees and leaving at -170, the difference of -340 becomes 20 and the
    // result is 180. A plain average would give 0, the opposite way.
    double difference = angle_out - angle_in;
    // The shorter way round from one direction to the other.
    while (difference > std::numbers::pi) difference -= 2 * std::numbers::pi;
    while (difference < -std::numbers::pi) difference += 2 * std::numbers::pi;
    return angle_in + difference / 2;
}

std::vector<marker_vertex> marker_vertices(const agg::path_storage& path) {
    const std::vector<subpath> subpaths = subpaths_of(path);
    std::vector<marker_vertex> out;
    for (const subpath& s : subpaths) {
        // A subpath of n segments gives n + 1 vertices; a lone move gives one, with both angles 0.
        const std::size_t n = s.segments.size();
        // The direction out of the start; a closed subpath comes in along its closing.
        const point out_dir = n ? s.segments.front().dir_start : point{};
        // An open start repeats its outgoing direction, so the bisector equals it. A closed square
        // through (0, 0), (10, 0), (10, 10) and (0, 10) comes in at -90 degrees and leaves at 0,
        // giving -45.
        const point in_dir = n && s.closed ? s.segments.back().dir_end : out_dir;
        out.push_back(
            {s.start.x, s.start.y, angle_of(in_dir), angle_of(out_dir), marker_slot::mid});
        for (std::size_t k = 0; k < n; ++k) {
            const segment& g = s.segments[k];
            // The last vertex of a closed subpath leaves along the first segment, so its angles
            // match those of the start it falls on.
            const point next = k + 1 < n  ? s.segments[k + 1].dir_start
                               : s.closed ? s.segments.front().dir_start
                                          : g.dir_end;
            out.push_back({g.to.x, g.to.y, angle_of(g.dir_end), angle_of(next), marker_slot::mid});
        }
    }
    if (!out.empty()) {
        // Start and end belong to the whole path, not to each subpath. A single vertex stays a
        // start.
        out.front().slot = marker_slot::start;
        if (out.size() > 1) out.back().slot = marker_slot::end;
    }
    return out;
}

}  // namespace smith::faithful
