#include "shape_script/store_reading.h"

#include <string>

#include "shape_script/cubic_to_quadratics.h"
#include "shape_script/shape_script_error.h"

namespace smith {
namespace {

// A curve reads the entries after its first one whatever their commands, but
// reversing a path that starts with a curve can leave a curve's first entry at
// the very end of the store.
void require_entries(const agg::svg::path_renderer& store, unsigned first, unsigned count) {
    if (first + count <= store.vertex_count()) return;
    throw shape_script_error("collect_path_segments: The curve at entry " + std::to_string(first) +
                             " runs past the end of the path store");
}

point entry(const agg::svg::path_renderer& store, unsigned i) {
    point p;
    store.vertex(i, &p.x, &p.y);
    return p;
}

const agg::svg::gradient* lookup(const agg::svg::path_renderer& store, const char* id) {
    return id[0] != '\0' ? store.find_gradient(id) : nullptr;
}

}  // namespace

namespace {

// The walk behind both: add(command, point) for moves and lines,
// add_curve(cx, cy, x, y) for each quadratic segment.
template <class Add, class AddCurve>
void walk_path_segments(const agg::svg::path_renderer& store, const agg::svg::path_attributes& attr,
                        Add&& add, AddCurve&& add_curve) {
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
            require_entries(store, i, 2);
            const point end = entry(store, i + 1);
            add_curve(p.x, p.y, end.x, end.y);
            current = end;
            i += 2;
        } else if (command == agg::path_cmd_curve4) {
            require_entries(store, i, 3);
            const point end = entry(store, i + 2);
            cubic_to_quadratics(current, p, entry(store, i + 1), end, add_curve);
            current = end;
            i += 3;
        } else {
            i += 1;  // end of polygon: the closing is not drawn
        }
    }
}

}  // namespace

void collect_path_segments(const agg::svg::path_renderer& store,
                           const agg::svg::path_attributes& attr, PathSegments& segments) {
    segments.commands.clear();
    segments.coordinates.clear();
    walk_path_segments(
        store, attr,
        [&segments](std::int32_t command, point a) {
            segments.commands.push_back(command);
            segments.coordinates.insert(segments.coordinates.end(), {a.x, a.y});
        },
        [&segments](double cx, double cy, double x, double y) {
            segments.commands.push_back(agg::path_cmd_curve3);
            segments.coordinates.insert(segments.coordinates.end(), {cx, cy, x, y});
        });
}

PathSegments collect_path_segments(const agg::svg::path_renderer& store,
                                   const agg::svg::path_attributes& attr) {
    PathSegments segments;
    collect_path_segments(store, attr, segments);
    return segments;
}

void check_path_segments(const agg::svg::path_renderer& store,
                         const agg::svg::path_attributes& attr) {
    walk_path_segments(
        store, attr, [](std::int32_t, point) {}, [](double, double, double, double) {});
}

PathPaint path_paint(const agg::svg::path_renderer& store, const agg::svg::path_attributes& attr) {
    if (attr.fill_flag) return {PathPaint::fill, lookup(store, attr.fill_gradient_id)};
    if (attr.stroke_flag) return {PathPaint::stroke, lookup(store, attr.stroke_gradient_id)};
    return {};
}

}  // namespace smith
