#include "svg/path_store.h"

#include <algorithm>
#include <cstring>

#include "svg/colours.h"
#include "svg/exception.h"
#include "svg/limits.h"

namespace smith::svg {

namespace {

// Copies id into a 64-byte field, keeping at most 63 characters.
void copy_id(char (&field)[64], const char* id) {
    std::strncpy(field, id, sizeof field - 1);
    field[sizeof field - 1] = '\0';
}

}  // namespace

path_store::path_store() = default;
path_store::~path_store() = default;

void path_store::push_attr() {
    attr_stack_.push_back(attr_stack_.empty() ? path_attributes() : attr_stack_.back());
}

void path_store::pop_attr() {
    if (attr_stack_.empty()) throw exception("pop_attr : Attribute stack is empty");
    attr_stack_.pop_back();
}

path_attributes& path_store::cur_attr() {
    if (attr_stack_.empty()) throw exception("cur_attr : Attribute stack is empty");
    return attr_stack_.back();
}

void path_store::begin_path() {
    push_attr();
    const unsigned n = storage_.total_vertices();
    if (n != 0 && storage_.vertices().last_command() != agg::path_cmd_stop)
        storage_.vertices().add_vertex(0, 0, agg::path_cmd_stop);
    path_attributes rec = cur_attr();
    rec.index = storage_.total_vertices();
    attr_storage_.push_back(rec);
}

void path_store::end_path() {
    if (attr_storage_.empty()) throw exception("end_path : The path was not begun");
    path_attributes& rec = attr_storage_.back();
    const unsigned index = rec.index;
    rec = cur_attr();
    rec.index = index;
    // An element that added nothing ends with its own stop entry, so the next
    // path starts after it instead of at the same index.
    if (storage_.total_vertices() == index)
        storage_.vertices().add_vertex(0, 0, agg::path_cmd_stop);
    if (storage_.total_vertices() > max_drawing_size)
        throw exception("end_path : Drawing too large: more than %u vertices", max_drawing_size);
    pop_attr();
}

void path_store::fill(const agg::rgba8& c) {
    path_attributes& a = cur_attr();
    a.fill_color = c;
    a.fill_flag = true;
}

void path_store::stroke(const agg::rgba8& c) {
    path_attributes& a = cur_attr();
    a.stroke_color = c;
    a.stroke_flag = true;
}

void path_store::fill_none() {
    cur_attr().fill_flag = false;
}

void path_store::stroke_none() {
    cur_attr().stroke_flag = false;
}

void path_store::fill_gradient(const char* id) {
    path_attributes& a = cur_attr();
    copy_id(a.fill_gradient_id, id);
    a.fill_flag = true;
    a.stroke_flag = false;
}

void path_store::stroke_gradient(const char* id) {
    path_attributes& a = cur_attr();
    copy_id(a.stroke_gradient_id, id);
    a.stroke_flag = true;
    a.fill_flag = false;
}

void path_store::set_even_odd(bool flag) {
    cur_attr().even_odd_flag = flag;
}

void path_store::set_stroke_width(double w) {
    cur_attr().stroke_width = w;
}

void path_store::set_miter_limit(double m) {
    cur_attr().miter_limit = m;
}

void path_store::set_line_join(line_join join) {
    cur_attr().line_join = join;
}

void path_store::set_line_cap(line_cap cap) {
    cur_attr().line_cap = cap;
}

void path_store::set_fill_opacity(double v) {
    cur_attr().fill_color.a = alpha_from_opacity(v);
}

void path_store::set_stroke_opacity(double v) {
    cur_attr().stroke_color.a = alpha_from_opacity(v);
}

void path_store::multiply_opacity(double v) {
    cur_attr().opacity *= v;
}

agg::trans_affine& path_store::current_transform() {
    return cur_attr().transform;
}

void path_store::move_to(double x, double y, bool rel) {
    if (rel) storage_.rel_to_abs(&x, &y);
    storage_.move_to(x, y);
}

void path_store::line_to(double x, double y, bool rel) {
    if (rel) storage_.rel_to_abs(&x, &y);
    storage_.line_to(x, y);
}

// The horizontal and vertical lines read the last entry whatever its
// command, so after a stop or end_poly entry they start from (0, 0)'s axis.
void path_store::hline_to(double x, bool rel) {
    if (storage_.total_vertices() == 0) return;
    double lx, ly;
    storage_.last_vertex(&lx, &ly);
    storage_.line_to(rel ? x + lx : x, ly);
}

void path_store::vline_to(double y, bool rel) {
    if (storage_.total_vertices() == 0) return;
    double lx, ly;
    storage_.last_vertex(&lx, &ly);
    storage_.line_to(lx, rel ? y + ly : y);
}

void path_store::curve3(double x1, double y1, double x, double y, bool rel) {
    if (rel) {
        storage_.rel_to_abs(&x1, &y1);
        storage_.rel_to_abs(&x, &y);
    }
    storage_.curve3(x1, y1, x, y);
}

void path_store::curve3(double x, double y, bool rel) {
    if (rel) storage_.rel_to_abs(&x, &y);
    storage_.curve3(x, y);
}

void path_store::curve4(double x1, double y1, double x2, double y2, double x, double y, bool rel) {
    if (rel) {
        storage_.rel_to_abs(&x1, &y1);
        storage_.rel_to_abs(&x2, &y2);
        storage_.rel_to_abs(&x, &y);
    }
    storage_.curve4(x1, y1, x2, y2, x, y);
}

void path_store::curve4(double x2, double y2, double x, double y, bool rel) {
    if (rel) {
        storage_.rel_to_abs(&x2, &y2);
        storage_.rel_to_abs(&x, &y);
    }
    storage_.curve4(x2, y2, x, y);
}

void path_store::arc_to(double rx, double ry, double angle, bool large_arc_flag, bool sweep_flag,
                        double x, double y) {
    storage_.arc_to(rx, ry, angle, large_arc_flag, sweep_flag, x, y);
}

void path_store::close_subpath() {
    storage_.end_poly(agg::path_flags_close);
}

void path_store::StartGradient(bool radial) {
    if (current_gradient_) {
        warning("path_renderer::StartGradient() - ERROR: previous gradient (%s) not finished!\n",
                current_gradient_->id.c_str());
    }
    std::unique_ptr<gradient> g;
    if (radial)
        g = std::make_unique<radial_gradient>();
    else
        g = std::make_unique<linear_gradient>();
    current_gradient_ = g.get();
    gradients_.push_back(std::move(g));
}

void path_store::EndGradient() {
    if (current_gradient_)
        current_gradient_->finalize();
    else
        warning("path_renderer::EndGradient() - ERROR: no gradient started!\n");
    current_gradient_ = nullptr;
}

// A linear search would make a drawing with many gradients and many paths
// quadratic in its size.
gradient* path_store::find_gradient(const char* id) const {
    if (indexed_gradients_ != gradients_.size()) {
        gradient_index_.clear();
        for (const auto& g : gradients_) gradient_index_.try_emplace(g->id, g.get());
        indexed_gradients_ = gradients_.size();
    }
    const auto it = gradient_index_.find(id);
    return it == gradient_index_.end() ? nullptr : it->second;
}

std::size_t path_store::drawing_size() const {
    std::size_t size = storage_.total_vertices();
    for (const path_attributes& a : attr_storage_) {
        // The fill wins over the stroke, as in the writer.
        const char* id = a.fill_flag     ? a.fill_gradient_id
                         : a.stroke_flag ? a.stroke_gradient_id
                                         : "";
        if (id[0] == '\0') continue;
        if (const gradient* g = find_gradient(id)) size += g->stops.size();
    }
    return size;
}

// AGG's arrange_orientations_all_paths, polygon by polygon, but without its
// look at the command after the last polygon: when the storage does not end
// with a stop, that read lies past the end (a wild pointer once the vertex
// count fills its last block).
void path_store::arrange_orientations() {
    unsigned start = 0;
    while (start < storage_.total_vertices()) {
        start = storage_.arrange_polygon_orientation(start, agg::path_flags_ccw);
        if (start < storage_.total_vertices() && agg::is_stop(storage_.command(start))) ++start;
    }
}

}  // namespace smith::svg
