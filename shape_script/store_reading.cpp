#include "shape_script/store_reading.h"

#include <string>

#include "core/cubic_to_quadratics.h"
#include "shape_script/shape_script_error.h"

namespace smith {

// A curve reads the entries after its first one whatever their commands, but
// reversing a path that starts with a curve can leave a curve's first entry at
// the very end of the store.
void require_path_entries(const smith::svg::path_store& store, unsigned first, unsigned count) {
    if (first + count <= store.vertex_count()) return;
    throw shape_script_error("collect_path_segments: The curve at entry " + std::to_string(first) +
                             " runs past the end of the path store");
}

namespace {

const smith::svg::gradient* lookup(const smith::svg::path_store& store, const char* id) {
    return id[0] != '\0' ? store.find_gradient(id) : nullptr;
}

}  // namespace

void collect_path_segments(const smith::svg::path_store& store,
                           const smith::svg::path_attributes& attr, PathSegments& segments) {
    segments.commands.clear();
    segments.coordinates.clear();
    for_each_path_segment(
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

void check_path_segments(const smith::svg::path_store& store,
                         const smith::svg::path_attributes& attr) {
    for_each_path_segment(
        store, attr, [](std::int32_t, point) {}, [](double, double, double, double) {});
}

PathPaint path_paint(const smith::svg::path_store& store, const smith::svg::path_attributes& attr) {
    if (attr.fill_flag) return {PathPaint::fill, lookup(store, attr.fill_gradient_id)};
    if (attr.stroke_flag) return {PathPaint::stroke, lookup(store, attr.stroke_gradient_id)};
    return {};
}

}  // namespace smith
