// Clipping to a convex polygon without a sweep. Each ring is walked once:
// its parts inside the polygon are kept, and each stretch outside is
// replaced by the polygon's edge from where the ring leaves to where it
// comes back, walked as far round as the stretch went round. Every point
// inside the polygon thus keeps its winding number, so the cut ring, filled
// by the ring's own rule (non-zero or even-odd), fills exactly the part of
// its area inside the polygon, crossings of the ring with itself included.
#pragma once

#include <cstdint>
#include <vector>

#include "drawing/drawing.h"
#include "geometry/polygon_clipping.h"

namespace smith::geometry {

/// Where a flattened ring's points lie on the curves it was flattened from,
/// so that a stretch of a curve inside the clip goes out as a curve again.
struct curve_trace {
    /// A quadratic (three points) or a cubic (four), in pixels.
    struct curve {
        double points[8] = {};
        bool cubic = false;
    };
    std::vector<curve> curves;
    std::vector<int> on;     ///< per point: the curve whose chord ends there, or -1
    std::vector<double> at;  ///< per point: how far along that curve, 0 to 1
};

/// A convex polygon on the clipping grid that rings are cut to.
class convex_clip {
public:
    /// ring: convex, either way round, of some area, within exact_limit.
    explicit convex_clip(const grid_ring& ring);

    /// How far from the origin (in grid steps) points may lie for the
    /// polygon's arithmetic to stay exact.
    static constexpr std::int64_t exact_limit = std::int64_t{1} << 26;

    /// Appends ring, cut to the polygon, to out as a closed subpath (a grid
    /// step being step pixels); nothing when nothing is left. Stretches
    /// inside along one curve of the trace are that curve's piece, the rest
    /// lines. False, nothing appended, when the ring would take work out of
    /// proportion to its points and the polygon's corners.
    bool cut(const grid_ring& ring, const curve_trace& trace, double step,
             drawn_outline& out) const;

    /// Where a box lies: inside the polygon, wholly outside it, or across.
    enum class placing { inside, outside, across };

    /// Where the box from low to high (in grid steps) lies; across when it
    /// reaches beyond exact_limit.
    placing place(const grid_point& low, const grid_point& high) const;

    /// Where the polygon of up to four points (within exact_limit) lies:
    /// inside, outside one edge, or perhaps across.
    placing place(const grid_point* points, int count) const;

private:
    struct vec {
        std::int64_t x, y;
    };
    /// Where a segment crosses the polygon: from t_in to t_out along it,
    /// entering through edge in and leaving through edge out.
    struct crossing {
        bool meets = false;
        double t_in = 0, t_out = 1;
        int in = 0, out = 0;
        int visited = 0;  ///< edges looked at
    };
    class walk;

    vec from_centre(const grid_point& p) const;
    bool upper(const vec& v) const;
    bool before(int corner, const vec& v, bool v_upper) const;
    bool in_sector(int sector, const vec& v) const;
    int sector_of(const vec& v, int near) const;
    std::int64_t side(int edge, const vec& v) const;
    crossing meet(const vec& a, int sector_a, const vec& b, int sector_b) const;
    int sectors_between(int from, int to, std::int64_t turn) const;
    int next(int i) const { return i + 1 == count_ ? 0 : i + 1; }
    int previous(int i) const { return i == 0 ? count_ - 1 : i - 1; }

    grid_ring corners_;             ///< counter-clockwise (to the left of each edge is inside)
    std::vector<vec> rays_;         ///< each corner from the centre, three times the grid
    std::vector<bool> upper_half_;  ///< whether a ray lies within half a turn of the first
    std::vector<vec> edges_;        ///< from each corner to the next, three times the grid
    vec centre_{};                  ///< a point inside, three times the grid
    grid_point low_{}, high_{};     ///< the corners of the box around the polygon
    int count_ = 0;
};

}  // namespace smith::geometry
