// Small stores built through the path store's own operations, shared by the
// writer tests and the round trip through the compressed record.
#pragma once

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "svg/path_store.h"

namespace smith::testing {

using agg::rgba8;
using smith::svg::path_store;

inline const rgba8 red{255, 0, 0, 255};
inline const rgba8 blue{0, 0, 255, 255};
inline const rgba8 black{0, 0, 0, 255};

/// Adds a gradient with the given output fields, as the reader leaves it
/// after the element's end.
inline smith::svg::gradient& add_gradient(path_store& store, const std::string& id, bool radial,
                                          std::vector<smith::svg::GradientStop> stops,
                                          const agg::trans_affine& matrix, double focal_ratio = 0,
                                          smith::gradient_spread spread = {}) {
    store.StartGradient(radial);
    smith::svg::gradient& g = *store.current_gradient();
    store.EndGradient();
    g.id = id;
    g.type = radial ? 1 : 0;
    g.stops = std::move(stops);
    g.matrix = matrix;
    g.focal_ratio = focal_ratio;
    g.spread = spread;
    return g;
}

/// The linear gradient from (0, 0) to (100, 0), opaque red to opaque blue.
inline smith::svg::gradient& add_red_blue_linear(path_store& store, const std::string& id) {
    return add_gradient(store, id, false, {{0, red}, {1, blue}},
                        agg::trans_affine(100 / 1638.4, 0, 0, 1, 50, 0));
}

/// The radial gradient cx = cy = r = 50 without a focal point: focal point
/// (0, 0), so the box's x axis points at -3/4 pi and the focal ratio is sqrt 2.
inline smith::svg::gradient& add_off_centre_radial(path_store& store, const std::string& id) {
    const double s = 100 / 1638.4, theta = -0.75 * M_PI;
    const agg::trans_affine m(s * std::cos(theta), s * std::sin(theta), -s * std::sin(theta),
                              s * std::cos(theta), 50, 50);
    return add_gradient(store, id, true, {{0, red}, {0.5, rgba8{0, 255, 0, 128}}, {1, blue}}, m,
                        std::sqrt(2.0), smith::gradient_spread::reflect);
}

/// move_to (0, 0), line_to (100, 0), line_to (50, 80), closed.
inline void triangle_vertices(path_store& store) {
    store.move_to(0, 0);
    store.line_to(100, 0);
    store.line_to(50, 80);
    store.close_subpath();
}

/// One path: attributes set by style, then the triangle.
inline void add_triangle(path_store& store, const std::function<void(path_store&)>& style) {
    store.begin_path();
    style(store);
    triangle_vertices(store);
    store.end_path();
}

struct Drawing {
    const char* name;
    std::function<void(path_store&)> build;
};

/// Every drawing of the writer tests, each a case the statements or the record
/// must carry.
inline std::vector<Drawing> test_drawings() {
    auto fill = [](rgba8 c) { return [c](path_store& s) { s.fill(c); }; };
    constexpr auto butt = smith::line_cap::butt, square = smith::line_cap::square,
                   round_cap = smith::line_cap::round;
    constexpr auto miter = smith::line_join::miter, bevel = smith::line_join::bevel;
    auto stroke = [](double width, rgba8 c, smith::line_cap cap, smith::line_join join) {
        return [=](path_store& s) {
            s.fill_none();
            s.stroke(c);
            s.set_stroke_width(width);
            s.set_line_cap(cap);
            s.set_line_join(join);
        };
    };
    return {
        {"empty", [](path_store&) {}},
        {"red_triangle", [=](path_store& s) { add_triangle(s, fill(red)); }},
        {"nonzero_transparent_fill",
         [](path_store& s) {
             add_triangle(s, [](path_store& p) {
                 p.fill(rgba8{0, 255, 0, 0});
                 p.set_even_odd(false);
             });
         }},
        {"cubic",
         [](path_store& s) {
             s.begin_path();
             s.move_to(0, 0);
             s.curve4(0, 100, 100, 100, 100, 0);
             s.end_path();
         }},
        {"cubic_without_move_to",
         [](path_store& s) {
             s.begin_path();
             s.curve4(3, 7, 11, 13, 17, 5);
             s.end_path();
         }},
        {"quadratic_and_fractions",
         [](path_store& s) {
             s.begin_path();
             s.move_to(12.34, -12.34);
             s.curve3(-1000.5, 1023.5, 0.03125, 1.0 / 3);
             s.end_path();
         }},
        {"hidden_path_then_fill",
         [=](path_store& s) {
             add_triangle(s, [](path_store& p) { p.fill_none(); });
             add_triangle(s, fill(blue));
         }},
        {"filled_and_stroked",
         [=](path_store& s) {
             add_triangle(s, [](path_store& p) {
                 p.fill(red);
                 p.stroke(blue);
             });
         }},
        {"strokes",
         [=](path_store& s) {
             add_triangle(s, stroke(1, black, butt, miter));
             add_triangle(s, stroke(1, rgba8{0, 0, 0, 128}, round_cap, bevel));
             add_triangle(s, stroke(2.5, red, square, miter));
             add_triangle(s, stroke(0, blue, butt, miter));
         }},
        {"linear_fill_then_plain_paths",
         [=](path_store& s) {
             add_red_blue_linear(s, "ramp");
             add_triangle(s, [](path_store& p) { p.fill_gradient("ramp"); });
             add_triangle(s, fill(red));
             add_triangle(s, stroke(2.5, black, butt, miter));
         }},
        {"radial_fill_and_stroke",
         [=](path_store& s) {
             add_off_centre_radial(s, "glow");
             add_triangle(s, [](path_store& p) { p.fill_gradient("glow"); });
             add_triangle(s, [](path_store& p) {
                 p.stroke_gradient("glow");
                 p.set_stroke_width(3);
                 p.set_line_join(smith::line_join::round);
             });
         }},
        {"unknown_gradient_ids",
         [=](path_store& s) {
             add_red_blue_linear(s, "ramp");
             add_triangle(s, [](path_store& p) {
                 p.fill_gradient("Ramp");
                 p.fill(red);
             });
             add_triangle(s, [](path_store& p) {
                 p.stroke_gradient("nowhere");
                 p.stroke(blue);
             });
         }},
    };
}

/// The builder of the test drawing called name.
inline std::function<void(path_store&)> drawing(const std::string& name) {
    for (const Drawing& d : test_drawings()) {
        if (d.name == name) return d.build;
    }
    throw std::invalid_argument("no test drawing " + name);
}

}  // namespace smith::testing
