// What the writer reads of one path in the store: its drawing commands with
// their coordinates, and the paint it is drawn with. Both script forms and the
// compressed record read paths through here, so they always agree.
#pragma once

#include <cstdint>
#include <vector>

#include "core/cubic_to_quadratics.h"
#include "svg/path_store.h"

namespace smith {

/// One path's drawPath lists: two coordinates per command 1 (move) or 2 (line),
/// four per command 3 (quadratic curve), in command order.
struct PathSegments {
    std::vector<std::int32_t> commands;
    std::vector<double> coordinates;
};

/// Walks the store from attr.index to the next stop into segments, whose lists
/// are cleared first; cubic segments become four quadratic ones, closings add
/// nothing. Throws shape_script_error when a curve's entries run past the end
/// of the store. Reusing one PathSegments for every path allocates only for
/// the longest.
void collect_path_segments(const smith::svg::path_store& store,
                           const smith::svg::path_attributes& attr, PathSegments& segments);

/// Throws shape_script_error unless the store holds count entries from first.
void require_path_entries(const smith::svg::path_store& store, unsigned first, unsigned count);

/// The walk behind collect_path_segments, for writers that read a path more
/// than once instead of holding its lists: add(command, point) for each move
/// and line, add_curve(cx, cy, x, y) for each quadratic segment.
template <class Add, class AddCurve>
void for_each_path_segment(const smith::svg::path_store& store,
                           const smith::svg::path_attributes& attr, Add&& add,
                           AddCurve&& add_curve) {
    const auto entry = [&store](unsigned i) {
        point p;
        store.vertex(i, &p.x, &p.y);
        return p;
    };
    point current;  // a path that starts with a curve starts it at (0, 0)
    const unsigned count = store.vertex_count();
    for (unsigned i = attr.index; i < count;) {
        point p;
        const unsigned command = store.vertex(i, &p.x, &p.y);
        if (command == agg::path_cmd_stop) break;
        if (command == agg::path_cmd_move_to || command == agg::path_cmd_line_to) {
            add(static_cast<std::int32_t>(command), p);
            current = p;
            i += 1;
        } else if (command == agg::path_cmd_curve3) {
            require_path_entries(store, i, 2);
            const point end = entry(i + 1);
            add_curve(p.x, p.y, end.x, end.y);
            current = end;
            i += 2;
        } else if (command == agg::path_cmd_curve4) {
            require_path_entries(store, i, 3);
            const point end = entry(i + 2);
            cubic_to_quadratics(current, p, entry(i + 1), end, add_curve);
            current = end;
            i += 3;
        } else {
            i += 1;  // end of polygon: the closing is not drawn
        }
    }
}

/// Throws exactly when collect_path_segments would, without building the lists.
void check_path_segments(const smith::svg::path_store& store,
                         const smith::svg::path_attributes& attr);

/// How a path is painted: the fill wins over the stroke; a path with both off
/// is not drawn.
struct PathPaint {
    enum Kind { none, fill, stroke };
    Kind kind = none;
    /// The fill's or the stroke's gradient; null for a solid colour, which an
    /// empty id or an id that no gradient has both give.
    const smith::svg::gradient* gradient = nullptr;
};

/// The paint of the path described by attr.
PathPaint path_paint(const smith::svg::path_store& store, const smith::svg::path_attributes& attr);

}  // namespace smith
