#include "text/font_face.h"

#include <hb-ot.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace smith::text {
namespace {

// HarfBuzz's drawing callbacks into an AGG path, through a matrix.
struct outline_sink {
    agg::path_storage* path;
    agg::trans_affine m;
    bool open = false;

    void point(double& x, double& y) const { m.transform(&x, &y); }
};

void move_to(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float x, float y, void*) {
    auto& s = *static_cast<outline_sink*>(data);
    double px = x, py = y;
    s.point(px, py);
    if (s.open) s.path->close_polygon();
    s.path->move_to(px, py);
    s.open = true;
}

void line_to(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float x, float y, void*) {
    auto& s = *static_cast<outline_sink*>(data);
    double px = x, py = y;
    s.point(px, py);
    s.path->line_to(px, py);
}

void quadratic_to(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float cx, float cy, float x,
                  float y, void*) {
    auto& s = *static_cast<outline_sink*>(data);
    double pcx = cx, pcy = cy, px = x, py = y;
    s.point(pcx, pcy);
    s.point(px, py);
    s.path->curve3(pcx, pcy, px, py);
}

void cubic_to(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float c1x, float c1y, float c2x,
              float c2y, float x, float y, void*) {
    auto& s = *static_cast<outline_sink*>(data);
    double p1x = c1x, p1y = c1y, p2x = c2x, p2y = c2y, px = x, py = y;
    s.point(p1x, p1y);
    s.point(p2x, p2y);
    s.point(px, py);
    s.path->curve4(p1x, p1y, p2x, p2y, px, py);
}

void close_path(hb_draw_funcs_t*, void* data, hb_draw_state_t*, void*) {
    auto& s = *static_cast<outline_sink*>(data);
    if (s.open) s.path->close_polygon();
    s.open = false;
}

hb_draw_funcs_t* draw_funcs() {
    static hb_draw_funcs_t* funcs = [] {
        hb_draw_funcs_t* f = hb_draw_funcs_create();
        hb_draw_funcs_set_move_to_func(f, move_to, nullptr, nullptr);
        hb_draw_funcs_set_line_to_func(f, line_to, nullptr, nullptr);
        hb_draw_funcs_set_quadratic_to_func(f, quadratic_to, nullptr, nullptr);
        hb_draw_funcs_set_cubic_to_func(f, cubic_to, nullptr, nullptr);
        hb_draw_funcs_set_close_path_func(f, close_path, nullptr, nullptr);
        hb_draw_funcs_make_immutable(f);
        return f;
    }();
    return funcs;
}

// A position of the font's, in em; fallback when the font has none.
double em_position(hb_font_t* font, hb_ot_metrics_tag_t tag, double upem, double fallback) {
    hb_position_t v = 0;
    return hb_ot_metrics_get_position(font, tag, &v) ? v / upem : fallback;
}

line_metrics metrics_of(hb_font_t* font, double upem) {
    line_metrics m;
    m.ascender = em_position(font, HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER, upem, m.ascender);
    m.descender = em_position(font, HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER, upem, m.descender);
    m.underline_size = em_position(font, HB_OT_METRICS_TAG_UNDERLINE_SIZE, upem, m.underline_size);
    m.underline_offset =
        em_position(font, HB_OT_METRICS_TAG_UNDERLINE_OFFSET, upem, m.underline_offset);
    m.strikeout_size = em_position(font, HB_OT_METRICS_TAG_STRIKEOUT_SIZE, upem, m.strikeout_size);
    m.strikeout_offset =
        em_position(font, HB_OT_METRICS_TAG_STRIKEOUT_OFFSET, upem, m.strikeout_offset);
    m.x_height = em_position(font, HB_OT_METRICS_TAG_X_HEIGHT, upem, m.x_height);
    if (!(m.underline_size > 0)) m.underline_size = 0.05;
    if (!(m.strikeout_size > 0)) m.strikeout_size = m.underline_size;
    return m;
}

// The vertices of each contour: from a move to the end of its polygon.
std::vector<std::pair<std::size_t, std::size_t>> contours_of(const agg::path_storage& path) {
    std::vector<std::pair<std::size_t, std::size_t>> out;
    const std::size_t n = path.total_vertices();
    std::size_t begin = 0;
    bool open = false;
    for (std::size_t i = 0; i <= n; ++i) {
        double x, y;
        const unsigned cmd =
            i < n ? path.vertex(unsigned(i), &x, &y) : unsigned(agg::path_cmd_stop);
        if (open && (!agg::is_vertex(cmd) || agg::is_move_to(cmd))) {
            if (i - begin >= 3) out.emplace_back(begin, i);
            open = false;
        }
        if (agg::is_move_to(cmd)) {
            begin = i;
            open = true;
        }
    }
    return out;
}

// The unit normal of the edge from a to b on the ink's outer side, for
// outer contours that turn as sign says; none for an edge of no length.
bool outer_normal(double ax, double ay, double bx, double by, double sign, double& nx, double& ny) {
    const double dx = bx - ax, dy = by - ay, l = std::hypot(dx, dy);
    if (!(l > 0)) return false;
    nx = sign * dy / l;
    ny = -sign * dx / l;
    return true;
}

// Moves every point of the contour xs, ys outwards by half along the
// bisector of its edges' normals, so each stroke grows by half on either
// side; at sharp corners the move is capped.
void embolden_contour(std::vector<double>& xs, std::vector<double>& ys, double sign, double half) {
    const std::size_t n = xs.size();
    const std::vector<double> x0 = xs, y0 = ys;
    for (std::size_t i = 0; i < n; ++i) {
        // The nearest points before and after that differ from this one.
        std::size_t p = (i + n - 1) % n, q = (i + 1) % n;
        while (p != i && x0[p] == x0[i] && y0[p] == y0[i]) p = (p + n - 1) % n;
        while (q != i && x0[q] == x0[i] && y0[q] == y0[i]) q = (q + 1) % n;
        double nx_in, ny_in, nx_out, ny_out;
        if (!outer_normal(x0[p], y0[p], x0[i], y0[i], sign, nx_in, ny_in) ||
            !outer_normal(x0[i], y0[i], x0[q], y0[q], sign, nx_out, ny_out))
            continue;
        const double k = half / std::max(1 + nx_in * nx_out + ny_in * ny_out, 0.25);
        xs[i] += (nx_in + nx_out) * k;
        ys[i] += (ny_in + ny_out) * k;
    }
}

// Emboldens the outline (y up) as FreeType does: its control points too
// moved outwards, the outer side told by the orientation of the whole.
void embolden(agg::path_storage& path, double half) {
    const auto contours = contours_of(path);
    std::vector<std::vector<double>> xs(contours.size()), ys(contours.size());
    double area = 0;  // twice the signed area of the control polygons
    for (std::size_t c = 0; c < contours.size(); ++c) {
        const auto [begin, end] = contours[c];
        for (std::size_t i = begin; i < end; ++i) {
            double x, y;
            path.vertex(unsigned(i), &x, &y);
            xs[c].push_back(x);
            ys[c].push_back(y);
        }
        for (std::size_t i = 0; i < xs[c].size(); ++i) {
            const std::size_t j = (i + 1) % xs[c].size();
            area += xs[c][i] * ys[c][j] - xs[c][j] * ys[c][i];
        }
    }
    // Counter-clockwise outer contours have the ink on their left.
    const double sign = area > 0 ? 1 : -1;
    for (std::size_t c = 0; c < contours.size(); ++c) {
        embolden_contour(xs[c], ys[c], sign, half);
        for (std::size_t i = 0; i < xs[c].size(); ++i)
            path.modify_vertex(unsigned(contours[c].first + i), xs[c][i], ys[c][i]);
    }
}

}  // namespace

font_face::font_face(hb_font_t* font, std::string family, const agg::trans_affine& synthetic,
                     bool embolden)
    : font_(font),
      units_per_em_(std::max(1u, hb_face_get_upem(hb_font_get_face(font)))),
      family_(std::move(family)),
      synthetic_(synthetic),
      // As FreeType emboldens a glyph slot: strokes a 24th of an em wider.
      embolden_width_(embolden ? units_per_em_ / 24.0 : 0),
      metrics_(metrics_of(font, units_per_em_)) {}

font_face::~font_face() {
    hb_font_destroy(font_);
}

bool font_face::has_glyph(char32_t c) const {
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(font_, c, &glyph);
}

bool font_face::has_colour_glyphs() const {
    hb_face_t* face = hb_font_get_face(font_);
    return hb_ot_color_has_layers(face) || hb_ot_color_has_png(face) || hb_ot_color_has_svg(face);
}

void font_face::append_outline(unsigned glyph, const agg::trans_affine& m,
                               agg::path_storage& out) const {
    agg::trans_affine to_out = synthetic_;
    to_out *= m;
    if (embolden_width_ == 0) {
        outline_sink sink{&out, to_out};
        hb_font_get_glyph_shape(font_, glyph, draw_funcs(), &sink);
        if (sink.open) out.close_polygon();
        return;
    }
    agg::path_storage plain;
    outline_sink sink{&plain, agg::trans_affine()};
    hb_font_get_glyph_shape(font_, glyph, draw_funcs(), &sink);
    if (sink.open) plain.close_polygon();
    // Grown on both sides in place, the advances kept, as browsers do.
    embolden(plain, embolden_width_ / 2);
    plain.transform(to_out);
    out.concat_path(plain);
}

}  // namespace smith::text
