#include "geometry/convex_clip.h"

#include <algorithm>
#include <cmath>

namespace smith::geometry {
namespace {

// Products of two vectors of the polygon's arithmetic: within exact_limit,
// three times the grid keeps every one below 2^59, so none overflows.
template <class V>
std::int64_t cross_product(const V& a, const V& b) {
    return a.x * b.y - a.y * b.x;
}

template <class V>
std::int64_t dot_product(const V& a, const V& b) {
    return a.x * b.x + a.y * b.y;
}

double twice_area(const grid_ring& ring) {
    double sum = 0;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
        sum += double(ring[j].x) * double(ring[i].y) - double(ring[i].x) * double(ring[j].y);
    return sum;
}

// The piece of a quadratic (points: start, control, end) from a to b along
// it, as a quadratic of its own, in piece: its value and slope at a fix it.
void quad_piece(const double* points, double a, double b, double* piece) {
    for (int k = 0; k < 2; ++k) {
        const double p0 = points[k], p1 = points[2 + k], p2 = points[4 + k];
        const auto at = [&](double t) {
            const double u = 1 - t;
            return u * u * p0 + 2 * u * t * p1 + t * t * p2;
        };
        const double slope = 2 * ((1 - a) * (p1 - p0) + a * (p2 - p1));
        piece[k] = at(a);
        piece[2 + k] = piece[k] + (b - a) / 2 * slope;
        piece[4 + k] = at(b);
    }
}

// The piece of a cubic from a to b along it, as a cubic of its own: its
// values and slopes at both ends fix it.
void cubic_piece(const double* points, double a, double b, double* piece) {
    for (int k = 0; k < 2; ++k) {
        const double p0 = points[k], p1 = points[2 + k], p2 = points[4 + k], p3 = points[6 + k];
        const auto at = [&](double t) {
            const double u = 1 - t;
            return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
        };
        const auto slope = [&](double t) {
            const double u = 1 - t;
            return 3 * (u * u * (p1 - p0) + 2 * u * t * (p2 - p1) + t * t * (p3 - p2));
        };
        piece[k] = at(a);
        piece[6 + k] = at(b);
        piece[2 + k] = piece[k] + (b - a) / 3 * slope(a);
        piece[4 + k] = piece[6 + k] - (b - a) / 3 * slope(b);
    }
}

// Work a ring may take per point of its own and corner of the polygon.
constexpr std::int64_t kWorkPerPoint = 4;

double distance2(const grid_point& a, const grid_point& b) {
    const double dx = double(b.x - a.x), dy = double(b.y - a.y);
    return dx * dx + dy * dy;
}

}  // namespace

convex_clip::convex_clip(const grid_ring& ring) {
    for (const grid_point& p : ring)
        if (corners_.empty() || p.x != corners_.back().x || p.y != corners_.back().y)
            corners_.push_back(p);
    while (corners_.size() > 1 && corners_.front().x == corners_.back().x &&
           corners_.front().y == corners_.back().y)
        corners_.pop_back();
    if (twice_area(corners_) < 0) std::reverse(corners_.begin(), corners_.end());
    count_ = static_cast<int>(corners_.size());

    // The centre of the triangle of three corners far apart lies strictly
    // inside; as the sum of the three it has whole coordinates.
    const grid_point& a = corners_[0];
    const auto far = std::max_element(corners_.begin(), corners_.end(),
                                      [&](const grid_point& p, const grid_point& q) {
                                          return distance2(a, p) < distance2(a, q);
                                      });
    const auto spread = [&](const grid_point& p) {
        return std::fabs(double(far->x - a.x) * double(p.y - a.y) -
                         double(far->y - a.y) * double(p.x - a.x));
    };
    const auto wide = std::max_element(
        corners_.begin(), corners_.end(),
        [&](const grid_point& p, const grid_point& q) { return spread(p) < spread(q); });
    centre_ = {a.x + far->x + wide->x, a.y + far->y + wide->y};

    low_ = high_ = corners_[0];
    for (const grid_point& p : corners_) {
        low_ = {std::min(low_.x, p.x), std::min(low_.y, p.y)};
        high_ = {std::max(high_.x, p.x), std::max(high_.y, p.y)};
        rays_.push_back(from_centre(p));
    }
    for (const vec& r : rays_) upper_half_.push_back(upper(r));
    for (int i = 0; i < count_; ++i)
        edges_.push_back({rays_[next(i)].x - rays_[i].x, rays_[next(i)].y - rays_[i].y});
}

convex_clip::vec convex_clip::from_centre(const grid_point& p) const {
    return {3 * p.x - centre_.x, 3 * p.y - centre_.y};
}

// Whether v points within half a turn counter-clockwise of the first ray.
bool convex_clip::upper(const vec& v) const {
    const std::int64_t c = cross_product(rays_[0], v);
    return c > 0 || (c == 0 && dot_product(rays_[0], v) > 0);
}

// Whether the corner's ray comes no later than v (upper: whether v lies
// in the upper half), turning counter-clockwise from the first ray.
bool convex_clip::before(int corner, const vec& v, bool v_upper) const {
    if (upper_half_[corner] != v_upper) return upper_half_[corner];
    return cross_product(rays_[corner], v) >= 0;
}

// Whether v points from its corner's ray (included) to the next (not):
// each edge spans less than half a turn seen from the centre.
bool convex_clip::in_sector(int sector, const vec& v) const {
    return cross_product(rays_[sector], v) >= 0 && cross_product(rays_[next(sector)], v) < 0;
}

// The edge seen in v's direction from the centre. A ring's points mostly lie
// in the sector of the point before or a few sectors on, so the search steps
// from near first, the way v lies from each ray.
int convex_clip::sector_of(const vec& v, int near) const {
    for (int tries = 0; tries < 4; ++tries) {
        if (in_sector(near, v)) return near;
        near = cross_product(rays_[near], v) >= 0 ? next(near) : previous(near);
    }
    const bool v_upper = upper(v);
    int low = 0, high = count_ - 1;
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (before(middle, v, v_upper))
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

// Positive left of the edge (inside), zero on its line.
std::int64_t convex_clip::side(int edge, const vec& v) const {
    return cross_product(edges_[edge], vec{v.x - rays_[edge].x, v.y - rays_[edge].y});
}

// The part of the segment inside the polygon (Liang and Barsky): it enters
// last through the edges a lies outside of, and leaves first through those
// b lies outside of. Those edges follow one another round the polygon from
// the one in the point's sector, so only they are visited.
convex_clip::crossing convex_clip::meet(const vec& a, int sector_a, const vec& b,
                                        int sector_b) const {
    crossing c;
    const bool a_in = side(sector_a, a) >= 0, b_in = side(sector_b, b) >= 0;
    if ((!a_in && side(sector_a, b) < 0) || (!b_in && side(sector_b, a) < 0)) return c;
    c.t_in = 0;
    bool apart = false;  // both outside one edge
    const auto bound = [&](int edge) {
        ++c.visited;
        const std::int64_t sa = side(edge, a), sb = side(edge, b);
        if (sa >= 0 && sb >= 0) return false;
        if (sa < 0 && sb < 0) {
            apart = true;
            return true;
        }
        const double t = double(sa) / double(sa - sb);
        if (sa < 0 && t > c.t_in) c.t_in = t, c.in = edge;
        if (sb < 0 && t < c.t_out) c.t_out = t, c.out = edge;
        return true;
    };
    for (const int start : {sector_a, sector_b}) {
        if (!bound(start)) continue;
        int forward = next(start), back = previous(start);
        for (int k = 1; k < count_ && bound(forward); ++k) forward = next(forward);
        for (int k = 1; k < count_ && bound(back); ++k) back = previous(back);
    }
    c.meets = !apart && (a_in || b_in || c.t_in < c.t_out);
    return c;
}

// The sectors passed going from one to the other, counter-clockwise when
// turn is positive, clockwise (negative) when it is negative. A segment
// outside the polygon turns less than half a turn round the centre.
int convex_clip::sectors_between(int from, int to, std::int64_t turn) const {
    const int ahead = to >= from ? to - from : to - from + count_;
    if (ahead == 0) return 0;
    if (turn > 0) return ahead;
    if (turn < 0) return ahead - count_;
    return 2 * ahead <= count_ ? ahead : ahead - count_;  // along a ray: no turn
}

// One ring's way round: its points seen from the centre, the part kept, and
// while it is outside, how many sectors it has passed since it left.
class convex_clip::walk {
public:
    walk(const convex_clip& clip, const grid_ring& ring, const curve_trace& trace, double step,
         drawn_outline& out)
        : clip_(clip),
          ring_(ring),
          trace_(trace),
          step_(step),
          out_(out),
          most_work_(kWorkPerPoint * std::int64_t(ring.size() + clip.count_)) {
        seen_.reserve(ring.size());
        int near = 0;
        for (const grid_point& p : ring) {
            const vec v = clip.from_centre(p);
            if (!clip.in_sector(near, v)) near = clip.sector_of(v, near);
            seen_.push_back({v, near, clip.side(near, v) >= 0});
        }
    }

    // Appends the cut ring to the outline as a closed subpath, or nothing
    // when it encloses nothing: fewer than three points, or two and no
    // curve. False, nothing appended, when the ring took more work than
    // its points and the polygon's corners warrant.
    bool run() {
        const std::size_t commands = out_.commands.size(), coordinates = out_.coordinates.size();
        cut();
        flush();
        const std::size_t kept = out_.commands.size() - commands;
        const double* first = out_.coordinates.data() + coordinates;
        const bool closed = kept > 1 && first[0] == out_.coordinates.end()[-2] &&
                            first[1] == out_.coordinates.end()[-1];
        if (over() || kept - (closed ? 1 : 0) < (curved_ ? 2u : 3u)) {
            out_.commands.resize(commands);
            out_.coordinates.resize(coordinates);
        } else if (!closed) {
            out_.line_to(first[0], first[1]);  // closed, as drawings close
        }
        return !over();
    }

private:
    struct seen {
        vec v;
        int sector;
        bool inside;
    };

    void cut() {
        const std::size_t n = ring_.size();
        for (std::size_t j = 0; j < n; ++j)
            if (seen_[j].inside) {
                keep(ring_[j]);
                for (std::size_t k = 0; k < n && !over(); ++k) segment((j + k) % n);
                return;
            }
        for (std::size_t j = 0; j < n; ++j)
            if (const crossing c = crossing_of(j); c.meets) return from_entry(j, c);
        around();
    }

    bool over() const { return work_ > most_work_; }

    std::size_t after(std::size_t i) const { return i + 1 == ring_.size() ? 0 : i + 1; }

    crossing crossing_of(std::size_t i) const {
        const seen &a = seen_[i], &b = seen_[after(i)];
        return clip_.meet(a.v, a.sector, b.v, b.sector);
    }

    // Which way round the centre the segment from point i goes; every part
    // of it goes the same way.
    std::int64_t turn(std::size_t i) const { return cross_product(seen_[i].v, seen_[after(i)].v); }

    void segment(std::size_t i) {
        const std::size_t j = after(i);
        if (seen_[i].inside && seen_[j].inside) return keep_chord(i, j);
        // Both outside one edge: the segment stays outside and passes no corner.
        if (!seen_[i].inside && !seen_[j].inside && seen_[i].sector == seen_[j].sector) return;
        const crossing c = crossing_of(i);
        work_ += c.visited;
        if (!seen_[i].inside) {
            if (!c.meets) return pass(seen_[j].sector, turn(i));
            pass(c.in, turn(i));
            come_back();
            keep_at(i, c.t_in);
        }
        if (seen_[j].inside) return keep(ring_[j]);
        keep_at(i, c.t_out);
        leave(c.out);
        pass(seen_[j].sector, turn(i));
    }

    // A ring with no point inside, starting where segment j first enters.
    void from_entry(std::size_t j, const crossing& c) {
        keep_at(j, c.t_in);
        keep_at(j, c.t_out);
        leave(c.out);
        pass(seen_[after(j)].sector, turn(j));
        for (std::size_t k = 1; k < ring_.size() && !over(); ++k) segment((j + k) % ring_.size());
        pass(c.in, turn(j));
        come_back();
    }

    // A ring wholly outside: the polygon's outline as many times as the
    // ring goes round it, which way it goes.
    void around() {
        std::int64_t sectors = 0;
        for (std::size_t i = 0; i < ring_.size(); ++i)
            sectors += clip_.sectors_between(seen_[i].sector, seen_[after(i)].sector, turn(i));
        const std::int64_t turns = sectors / clip_.count_;
        work_ += std::abs(turns) * clip_.count_;
        if (over()) return;
        for (std::int64_t t = 0; t < std::abs(turns); ++t)
            for (int k = 0; k < clip_.count_; ++k)
                keep(clip_.corners_[turns > 0 ? k : clip_.count_ - 1 - k]);
    }

    void leave(int edge) {
        left_at_ = now_at_ = edge;
        passed_ = 0;
    }

    void pass(int sector, std::int64_t way) {
        passed_ += clip_.sectors_between(now_at_, sector, way);
        now_at_ = sector;
    }

    // The polygon's outline from where the ring left, past the corners it
    // went round outside.
    void come_back() {
        work_ += std::abs(passed_);
        if (over()) return;
        const int n = clip_.count_;
        for (std::int64_t k = 1; k <= passed_; ++k) keep(clip_.corners_[(left_at_ + k) % n]);
        for (std::int64_t k = 0; k < -passed_; ++k)
            keep(clip_.corners_[((left_at_ - k) % n + n) % n]);
    }

    void keep_at(std::size_t i, double t) {
        const grid_point &a = ring_[i], &b = ring_[after(i)];
        keep(a.x + t * double(b.x - a.x), a.y + t * double(b.y - a.y));
    }

    // The chord from point i to point j, both inside: with the chords
    // before it along the same curve, a piece of that curve.
    void keep_chord(std::size_t i, std::size_t j) {
        const int curve = trace_.on.empty() ? -1 : trace_.on[j];
        if (curve < 0) return keep(ring_[j]);
        const double from = trace_.on[i] == curve ? trace_.at[i] : 0;
        if (run_.curve != curve || run_.to != from) {
            flush();
            run_ = {curve, from, trace_.at[j]};
        }
        run_.to = trace_.at[j];
    }

    // The stretch of a curve kept so far, as the curve's piece.
    void flush() {
        if (run_.curve < 0) return;
        const curve_trace::curve& c = trace_.curves[run_.curve];
        double q[8];
        const double* p = c.points;
        if (run_.from != 0 || run_.to != 1) {
            (c.cubic ? cubic_piece : quad_piece)(c.points, run_.from, run_.to, q);
            p = q;
        }
        if (c.cubic)
            out_.cubic_to(p[2], p[3], p[4], p[5], p[6], p[7]);
        else
            out_.quad_to(p[2], p[3], p[4], p[5]);
        run_.curve = -1;
        curved_ = true;
    }

    void keep(const grid_point& p) { keep(double(p.x), double(p.y)); }

    void keep(double x, double y) {
        flush();
        x *= step_, y *= step_;
        if (!started_) {
            out_.move_to(x, y);
            started_ = true;
        } else if (x != out_.coordinates.end()[-2] || y != out_.coordinates.end()[-1]) {
            out_.line_to(x, y);
        }
    }

    // A stretch of one curve, from and to along it.
    struct curve_run {
        int curve = -1;
        double from = 0, to = 0;
    };

    const convex_clip& clip_;
    const grid_ring& ring_;
    const curve_trace& trace_;
    const double step_;  ///< pixels a grid step
    drawn_outline& out_;
    std::vector<seen> seen_;
    curve_run run_;
    bool started_ = false, curved_ = false;
    // Edges visited and corners walked: a ring that winds round the polygon
    // again and again, or crosses it many times far from a corner, is left
    // to the sweep, which costs no more for it.
    std::int64_t work_ = 0, most_work_;
    int left_at_ = 0, now_at_ = 0;
    std::int64_t passed_ = 0;
};

bool convex_clip::cut(const grid_ring& ring, const curve_trace& trace, double step,
                      drawn_outline& out) const {
    return ring.size() < 3 || walk(*this, ring, trace, step, out).run();
}

convex_clip::placing convex_clip::place(const grid_point& low, const grid_point& high) const {
    if (high.x < low_.x || low.x > high_.x || high.y < low_.y || low.y > high_.y)
        return placing::outside;
    if (std::max({-low.x, -low.y, high.x, high.y}) > exact_limit) return placing::across;
    const vec corners[4] = {from_centre(low), from_centre({high.x, low.y}), from_centre(high),
                            from_centre({low.x, high.y})};
    bool inside = true;
    for (int edge = 0; edge < count_; ++edge) {
        int outside = 0;
        for (const vec& corner : corners) outside += side(edge, corner) < 0 ? 1 : 0;
        if (outside == 4) return placing::outside;  // the edge's line parts them
        inside = inside && outside == 0;
    }
    return inside ? placing::inside : placing::across;
}

convex_clip::placing convex_clip::place(const grid_point* points, int count) const {
    vec v[4];
    int sector[4];
    bool inside = true;
    for (int k = 0; k < count; ++k) {
        v[k] = from_centre(points[k]);
        sector[k] = sector_of(v[k], k > 0 ? sector[k - 1] : 0);
        inside = inside && side(sector[k], v[k]) >= 0;
    }
    if (inside) return placing::inside;
    // The edges of the points' sectors are the likely ones to part them.
    for (int k = 0; k < count; ++k) {
        bool parted = true;
        for (int j = 0; j < count && parted; ++j) parted = side(sector[k], v[j]) < 0;
        if (parted) return placing::outside;
    }
    return placing::across;
}

}  // namespace smith::geometry
