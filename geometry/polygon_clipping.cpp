#include "geometry/polygon_clipping.h"

#include "geometry/convex_clip.h"

#include <clipper.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

namespace smith::geometry {
namespace {

using ClipperLib::cInt;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

// Far beyond any drawing (coordinates are bounded long before), yet well
// inside the range Clipper multiplies without overflow.
constexpr double kLargestPixel = 1e9;
// A curve cut into more pieces than this is a hostile one; the pieces stay
// within tolerance for any curve that fits in a drawing of sane size.
constexpr int kMostPiecesPerCurve = 1024;

cInt on_grid(double v, double step) {
    if (!(v == v)) return 0;  // NaN
    // Halves away from zero, as std::llround does, without its call.
    const double steps = std::clamp(v, -kLargestPixel, kLargestPixel) / step;
    return static_cast<cInt>(steps < 0 ? steps - 0.5 : steps + 0.5);
}

// Pieces that keep a curve whose second derivative reaches bend within
// flatness of its chords: a chord of a parameter step h strays at most
// h^2/8 times that.
int pieces_for(double bend, double flatness) {
    const double n = std::ceil(std::sqrt(bend / (8 * flatness)));
    return n >= kMostPiecesPerCurve ? kMostPiecesPerCurve : std::max(1, static_cast<int>(n));
}

// Curves cut into chords, each subpath a ring on the grid; with traces,
// also where each ring's points lie on the curves. With a convex clip, a
// curve whose control points lie inside it, or outside one of its edges,
// is one chord: the curve lies where they do, and the clip keeps it whole
// or passes it by.
class flattener {
public:
    flattener(double flatness, double step, std::vector<curve_trace>* traces = nullptr,
              const convex_clip* clip = nullptr)
        : flatness_(flatness), step_(step), traces_(traces), clip_(clip) {}

    std::vector<grid_ring> run(const drawn_outline& outline) {
        ring_.reserve(outline.commands.size());
        std::size_t at = 0;
        for (const outline_command command : outline.commands) {
            const double* c = outline.coordinates.data() + at;
            at += outline_arity(command);
            switch (command) {
                case outline_command::move_to:
                    start_ring();
                    point(c[0], c[1]);
                    break;
                case outline_command::line_to:
                    point(c[0], c[1]);
                    break;
                case outline_command::quad_to:
                    quad(c);
                    break;
                case outline_command::cubic_to:
                    cubic(c);
                    break;
            }
        }
        start_ring();
        return std::move(rings_);
    }

private:
    void start_ring() {
        if (ring_.size() >= 3) {
            rings_.push_back(std::move(ring_));
            if (traces_) traces_->push_back(std::move(trace_));
        }
        ring_.clear();
        trace_ = {};
    }

    void point(double x, double y, int curve = -1, double t = 0) {
        x_ = x;
        y_ = y;
        const grid_point p{on_grid(x, step_), on_grid(y, step_)};
        if (!ring_.empty() && ring_.back().x == p.x && ring_.back().y == p.y) {
            if (traces_ && curve >= 0 && trace_.on.back() == curve) trace_.at.back() = t;
            return;
        }
        ring_.push_back(p);
        if (!traces_) return;
        trace_.on.push_back(curve);
        trace_.at.push_back(t);
    }

    // The curve's number in the ring's trace, or -1 without traces.
    int traced(const double* c, bool cubic) {
        if (!traces_) return -1;
        curve_trace::curve& curve = trace_.curves.emplace_back();
        curve.cubic = cubic;
        curve.points[0] = x_;
        curve.points[1] = y_;
        std::copy(c, c + (cubic ? 6 : 4), curve.points + 2);
        return static_cast<int>(trace_.curves.size()) - 1;
    }

    // Whether the curve (count points from the pen's) is one chord: drawn
    // as it, or as a piece of the clip's way round.
    bool one_chord(const double* c, int count, int curve) {
        if (!clip_) return false;
        grid_point points[4] = {{on_grid(x_, step_), on_grid(y_, step_)}};
        for (int k = 1; k < count; ++k)
            points[k] = {on_grid(c[2 * k - 2], step_), on_grid(c[2 * k - 1], step_)};
        const convex_clip::placing placing = clip_->place(points, count);
        if (placing == convex_clip::placing::across) return false;
        const bool inside = placing == convex_clip::placing::inside;
        point(c[2 * count - 4], c[2 * count - 3], inside ? curve : -1, 1);
        return true;
    }

    void quad(const double* c) {
        const double x0 = x_, y0 = y_;
        const double bend = 2 * std::hypot(x0 - 2 * c[0] + c[2], y0 - 2 * c[1] + c[3]);
        const int n = pieces_for(bend, flatness_);
        const int curve = traced(c, false);
        if (n > 2 && one_chord(c, 3, curve)) return;
        for (int i = 1; i <= n; ++i) {
            const double t = double(i) / n, u = 1 - t;
            point(u * u * x0 + 2 * u * t * c[0] + t * t * c[2],
                  u * u * y0 + 2 * u * t * c[1] + t * t * c[3], curve, t);
        }
    }

    void cubic(const double* c) {
        const double x0 = x_, y0 = y_;
        const double bend =
            6 * std::max(std::hypot(x0 - 2 * c[0] + c[2], y0 - 2 * c[1] + c[3]),
                         std::hypot(c[0] - 2 * c[2] + c[4], c[1] - 2 * c[3] + c[5]));
        const int n = pieces_for(bend, flatness_);
        const int curve = traced(c, true);
        if (n > 2 && one_chord(c, 4, curve)) return;
        for (int i = 1; i <= n; ++i) {
            const double t = double(i) / n, u = 1 - t;
            const double a = u * u * u, b = 3 * u * u * t, d = 3 * u * t * t, e = t * t * t;
            point(a * x0 + b * c[0] + d * c[2] + e * c[4], a * y0 + b * c[1] + d * c[3] + e * c[5],
                  curve, t);
        }
    }

    double flatness_, step_;
    std::vector<curve_trace>* traces_;
    const convex_clip* clip_;
    double x_ = 0, y_ = 0;
    grid_ring ring_;
    curve_trace trace_;
    std::vector<grid_ring> rings_;
};

Paths to_paths(const std::vector<grid_ring>& rings) {
    Paths out(rings.size());
    for (std::size_t i = 0; i < rings.size(); ++i) {
        out[i].reserve(rings[i].size());
        for (const grid_point& p : rings[i]) out[i].emplace_back(p.x, p.y);
    }
    return out;
}

// Every corner of the ring turns the way the ring does (straight ones too).
// Clipper's rings never cross themselves, so such a ring is convex.
bool turns_one_way(const grid_ring& ring) {
    bool left = false, right = false;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const grid_point& a = ring[i];
        const grid_point& b = ring[(i + 1) % ring.size()];
        const grid_point& c = ring[(i + 2) % ring.size()];
        const double turn =
            double(b.x - a.x) * double(c.y - b.y) - double(b.y - a.y) * double(c.x - b.x);
        left = left || turn > 0;
        right = right || turn < 0;
    }
    return left != right;
}

// Whether the ring lies where the convex clip's arithmetic is exact.
bool exact_for_convex(const grid_ring& ring) {
    return std::all_of(ring.begin(), ring.end(), [](const grid_point& p) {
        return std::max(std::abs(p.x), std::abs(p.y)) <= convex_clip::exact_limit;
    });
}

std::vector<grid_ring> rings_of(const Paths& paths) {
    std::vector<grid_ring> rings;
    rings.reserve(paths.size());
    for (const Path& path : paths) {
        if (path.size() < 3) continue;
        grid_ring& ring = rings.emplace_back();
        ring.reserve(path.size());
        for (const IntPoint& p : path) ring.push_back({p.X, p.Y});
    }
    return rings;
}

region from_paths(const Paths& paths) {
    region r{rings_of(paths), nullptr};
    if (r.rings.size() == 1 && turns_one_way(r.rings[0]) && exact_for_convex(r.rings[0]))
        r.convex = std::make_shared<const convex_clip>(r.rings[0]);
    return r;
}

struct grid_box {
    cInt x1, y1, x2, y2;
};

grid_box box_of(const Paths& paths) {
    grid_box b{std::numeric_limits<cInt>::max(), std::numeric_limits<cInt>::max(),
               std::numeric_limits<cInt>::min(), std::numeric_limits<cInt>::min()};
    for (const Path& path : paths)
        for (const IntPoint& p : path)
            b = {std::min(b.x1, p.X), std::min(b.y1, p.Y), std::max(b.x2, p.X),
                 std::max(b.y2, p.Y)};
    return b;
}

// The box around the outline's points, its control points included.
grid_box control_box(const drawn_outline& outline, double step) {
    const std::vector<double>& c = outline.coordinates;
    double x1 = c[0], y1 = c[1], x2 = c[0], y2 = c[1];
    for (std::size_t i = 2; i + 1 < c.size(); i += 2) {
        x1 = std::min(x1, c[i]), x2 = std::max(x2, c[i]);
        y1 = std::min(y1, c[i + 1]), y2 = std::max(y2, c[i + 1]);
    }
    return {on_grid(x1, step), on_grid(y1, step), on_grid(x2, step), on_grid(y2, step)};
}

// The ring cut to one side of a line along an axis (Sutherland and
// Hodgman's step): a point on the line is kept, an edge across it is cut.
Path cut_ring(const Path& ring, bool along_x, cInt at, bool keep_above) {
    const auto value = [&](const IntPoint& p) { return along_x ? p.X : p.Y; };
    const auto inside = [&](const IntPoint& p) {
        return keep_above ? value(p) >= at : value(p) <= at;
    };
    Path out;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const IntPoint& a = ring[i];
        const IntPoint& b = ring[(i + 1) % ring.size()];
        if (inside(a)) out.push_back(a);
        if (inside(a) != inside(b)) {
            // Where the edge crosses the line, rounded to the grid.
            const double t = double(at - value(a)) / double(value(b) - value(a));
            const cInt other = along_x ? a.Y + std::llround(t * double(b.Y - a.Y))
                                       : a.X + std::llround(t * double(b.X - a.X));
            out.push_back(along_x ? IntPoint(at, other) : IntPoint(other, at));
        }
    }
    return out;
}

// The rings cut to a box, margin steps wider. Inside the box, every point
// keeps its winding number, so an intersection with what lies inside the box
// is the same, and Clipper need not sort the edges far away.
Paths cropped(const Paths& rings, const grid_box& b, cInt margin) {
    Paths out;
    for (Path p : rings) {
        p = cut_ring(cut_ring(p, true, b.x1 - margin, true), true, b.x2 + margin, false);
        p = cut_ring(cut_ring(p, false, b.y1 - margin, true), false, b.y2 + margin, false);
        if (p.size() >= 3) out.push_back(std::move(p));
    }
    return out;
}

Paths execute(ClipperLib::ClipType type, const Paths& subject,
              ClipperLib::PolyFillType subject_rule, const Paths& clip) {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(subject, ClipperLib::ptSubject, true);
    clipper.AddPaths(clip, ClipperLib::ptClip, true);
    Paths out;
    clipper.Execute(type, out, subject_rule, ClipperLib::pftNonZero);
    return out;
}

ClipperLib::PolyFillType rule(bool even_odd) {
    return even_odd ? ClipperLib::pftEvenOdd : ClipperLib::pftNonZero;
}

// The outline cut to a convex clip (b: the box around its points); nothing
// when a ring takes too much work for the walk round it.
std::optional<clipped_outline> cut_to_convex(const drawn_outline& outline, bool even_odd,
                                             const convex_clip& clip, const grid_box& b,
                                             double flatness, double step) {
    switch (clip.place({b.x1, b.y1}, {b.x2, b.y2})) {
        case convex_clip::placing::outside:  // nor can it go round the clip
            return clipped_outline{{}, even_odd};
        case convex_clip::placing::inside:
            return clipped_outline{outline, even_odd};
        case convex_clip::placing::across:
            break;
    }
    // Curves are traced only where they may come back whole.
    const bool curved = std::any_of(outline.commands.begin(), outline.commands.end(),
                                    [](outline_command c) { return outline_arity(c) > 2; });
    std::vector<curve_trace> traces;
    const std::vector<grid_ring> rings =
        flattener(flatness, step, curved ? &traces : nullptr, &clip).run(outline);
    traces.resize(rings.size());
    clipped_outline kept{{}, even_odd};
    std::size_t points = 0;
    for (const grid_ring& ring : rings) points += ring.size() + 1;
    kept.outline.commands.reserve(points);
    kept.outline.coordinates.reserve(2 * points);
    for (std::size_t i = 0; i < rings.size(); ++i)
        if (!clip.cut(rings[i], traces[i], step, kept.outline)) return std::nullopt;
    return kept;
}

}  // namespace

// Half the tolerance for flattening, an eighth for rounding to the grid
// (a point moves at most half a step along each axis).
polygon_grid::polygon_grid(double tolerance) : flatness_(tolerance / 2), step_(tolerance / 4) {}

region polygon_grid::area_of(const drawn_outline& outline, bool even_odd) const {
    return from_paths(execute(ClipperLib::ctUnion,
                              to_paths(flattener(flatness_, step_).run(outline)), rule(even_odd),
                              {}));
}

clipped_outline polygon_grid::clipped(const drawn_outline& outline, bool even_odd,
                                      const region& clip) const {
    if (clip.empty() || outline.coordinates.empty()) return {{}, even_odd};
    const grid_box b = control_box(outline, step_);
    // An even-odd outline goes through Clipper, whose pieces never cross: the
    // walk's would cross where the outline does, which the BAS writer cannot
    // turn into the non-zero fill its player knows.
    if (clip.convex && !even_odd &&
        std::max({-b.x1, -b.y1, b.x2, b.y2}) <= convex_clip::exact_limit)
        if (std::optional<clipped_outline> kept =
                cut_to_convex(outline, even_odd, *clip.convex, b, flatness_, step_))
            return std::move(*kept);
    if (covers(outline, clip)) return {outline, even_odd};
    const Paths clip_rings = to_paths(clip.rings);
    const Paths subject =
        cropped(to_paths(flattener(flatness_, step_).run(outline)), box_of(clip_rings), 1);
    if (subject.empty()) return {};
    const Paths near = cropped(clip_rings, box_of(subject), 1);
    if (near.empty()) return {};
    // Clipper's rings never overlap, so either rule fills them alike.
    const region kept{rings_of(execute(ClipperLib::ctIntersection, subject, rule(even_odd), near)),
                      nullptr};
    return {outline_of(kept), false};
}

bool polygon_grid::covers(const drawn_outline& outline, const region& clip) const {
    if (outline.coordinates.empty()) return false;
    const grid_box b = control_box(outline, step_);
    const double box_area = double(b.x2 - b.x1) * double(b.y2 - b.y1);
    if (!(box_area > 0)) return false;
    if (clip.convex)
        return clip.convex->place({b.x1, b.y1}, {b.x2, b.y2}) == convex_clip::placing::inside;
    // Cut to the box, a clip that covers it is that box alone.
    const Paths near = cropped(to_paths(clip.rings), b, 0);
    return near.size() == 1 && std::fabs(std::fabs(ClipperLib::Area(near[0])) - box_area) < 0.5;
}

bool polygon_grid::misses(const drawn_outline& outline, double reach, const region& clip) const {
    if (clip.empty()) return true;
    if (outline.coordinates.empty() || !(reach >= 0) || !std::isfinite(reach)) return false;
    grid_box b = control_box(outline, step_);
    const cInt widen = on_grid(reach, step_) + 1;
    b = {b.x1 - widen, b.y1 - widen, b.x2 + widen, b.y2 + widen};
    if (clip.convex && std::max({-b.x1, -b.y1, b.x2, b.y2}) <= convex_clip::exact_limit)
        return clip.convex->place({b.x1, b.y1}, {b.x2, b.y2}) == convex_clip::placing::outside;
    const grid_box c = box_of(to_paths(clip.rings));
    return b.x2 < c.x1 || b.x1 > c.x2 || b.y2 < c.y1 || b.y1 > c.y2;
}

std::optional<std::array<double, 4>> polygon_grid::pixel_box(const region& r) const {
    if (r.empty()) return std::nullopt;
    const grid_box b = box_of(to_paths(r.rings));
    return std::array<double, 4>{b.x1 * step_, b.y1 * step_, b.x2 * step_, b.y2 * step_};
}

drawn_outline polygon_grid::outline_of(const region& r) const {
    drawn_outline out;
    for (const std::vector<grid_point>& ring : r.rings) {
        out.move_to(ring[0].x * step_, ring[0].y * step_);
        for (std::size_t i = 1; i < ring.size(); ++i)
            out.line_to(ring[i].x * step_, ring[i].y * step_);
        out.line_to(ring[0].x * step_, ring[0].y * step_);  // closed, as drawings close
    }
    return out;
}

double polygon_grid::area(const region& r) const {
    double sum = 0;  // holes turn the other way and take their area away
    for (const Path& ring : to_paths(r.rings)) sum += ClipperLib::Area(ring);
    return std::fabs(sum) * step_ * step_;
}

region intersection(const region& a, const region& b) {
    if (a.empty() || b.empty()) return {};
    return from_paths(execute(ClipperLib::ctIntersection, to_paths(a.rings), ClipperLib::pftNonZero,
                              to_paths(b.rings)));
}

region united(const region& a, const region& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return from_paths(
        execute(ClipperLib::ctUnion, to_paths(a.rings), ClipperLib::pftNonZero, to_paths(b.rings)));
}

}  // namespace smith::geometry
