// The path store: every vertex of a document, one attribute record per drawn
// element, the attribute stack through which groups pass their presentation
// attributes on, and the gradients the document defines. The SVG reader fills
// it; the shape writer only reads it.
#pragma once

#include <agg_color_rgba.h>
#include <agg_path_storage.h>
#include <agg_trans_affine.h>

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/player_model.h"
#include "svg/gradient.h"

namespace smith::svg {

class path_tokenizer;

/// The presentation state of one path, a plain value.
struct path_attributes {
    unsigned index = 0;  ///< position of the path's first entry in the vertex storage
    agg::rgba8 fill_color{0, 0, 0, 255};
    agg::rgba8 stroke_color{0, 0, 0, 255};
    double opacity = 1.0;
    bool fill_flag = true;
    bool stroke_flag = false;
    bool even_odd_flag = true;
    smith::line_join line_join = smith::line_join::miter;  ///< miter, round or bevel
    smith::line_cap line_cap = smith::line_cap::butt;
    double miter_limit = 4.0;
    double stroke_width = 1.0;
    agg::trans_affine transform;
    char stroke_gradient_id[64] = {};
    char fill_gradient_id[64] = {};
};

class path_store {
public:
    path_store();
    ~path_store();
    path_store(const path_store&) = delete;
    path_store& operator=(const path_store&) = delete;

    // Attribute stack.
    void push_attr();
    void pop_attr();
    path_attributes& cur_attr();

    // Paths: every drawn element runs begin_path, its geometry and attributes,
    // then end_path. An element that adds no entries ends with a stop entry of
    // its own, so its index shows no vertices and the next path starts after it.
    void begin_path();
    void end_path();

    // Setters on the current record.
    void fill(const agg::rgba8& c);
    void stroke(const agg::rgba8& c);
    void fill_none();
    void stroke_none();
    void fill_gradient(const char* id);
    void stroke_gradient(const char* id);
    void set_even_odd(bool flag);
    void set_stroke_width(double w);
    void set_miter_limit(double m);
    void set_line_join(line_join join);
    void set_line_cap(line_cap cap);
    void set_fill_opacity(double v);
    void set_stroke_opacity(double v);
    void multiply_opacity(double v);
    agg::trans_affine& current_transform();

    // Vertex operations; rel makes the point relative to the last vertex.
    void move_to(double x, double y, bool rel = false);
    void line_to(double x, double y, bool rel = false);
    void hline_to(double x, bool rel = false);
    void vline_to(double y, bool rel = false);
    void curve3(double x1, double y1, double x, double y, bool rel = false);
    void curve3(double x, double y, bool rel = false);
    void curve4(double x1, double y1, double x2, double y2, double x, double y, bool rel = false);
    void curve4(double x2, double y2, double x, double y, bool rel = false);
    void arc_to(double rx, double ry, double angle, bool large_arc_flag, bool sweep_flag, double x,
                double y);
    void close_subpath();
    template <class VertexSource>
    void concat(VertexSource& vs) {
        storage_.concat_path(vs);
    }

    /// Interprets path data (the text of a `d` attribute) for the current path.
    void parse_path(path_tokenizer& tok);

    // Gradient registry.
    void StartGradient(bool radial);
    void EndGradient();
    /// The first gradient, in definition order, whose id is exactly id; null if
    /// none. Ids must not change once looked up: the answer comes from an index.
    gradient* find_gradient(const char* id) const;
    gradient* current_gradient() const { return current_gradient_; }

    /// Makes every polygon of the storage counter-clockwise.
    void arrange_orientations();

    /// What the writer has to write out: vertex entries, plus the stops of a
    /// path's gradient for every path painted with one.
    std::size_t drawing_size() const;

    // What the writer reads.
    unsigned vertex_count() const { return storage_.total_vertices(); }
    /// The command of entry i, with its coordinates in x and y.
    unsigned vertex(unsigned i, double* x, double* y) const { return storage_.vertex(i, x, y); }
    unsigned attribute_count() const { return static_cast<unsigned>(attr_storage_.size()); }
    const path_attributes& attribute(unsigned i) const { return attr_storage_[i]; }
    const std::vector<std::unique_ptr<gradient>>& gradients() const { return gradients_; }

private:
    agg::path_storage storage_;
    // A deque: records are never moved as the drawing grows (a vector would
    // copy them all at every doubling).
    std::deque<path_attributes> attr_storage_;
    std::vector<path_attributes> attr_stack_;
    std::vector<std::unique_ptr<gradient>> gradients_;
    gradient* current_gradient_ = nullptr;
    // find_gradient's index: the first gradient of each id, rebuilt when
    // gradients were added since the last look-up.
    mutable std::unordered_map<std::string, gradient*> gradient_index_;
    mutable std::size_t indexed_gradients_ = 0;
};

}  // namespace smith::svg
