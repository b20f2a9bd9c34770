#include "text/font_face.h"

#include <hb-ot.h>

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

}  // namespace

font_face::font_face(hb_font_t* font, std::string family, const agg::trans_affine& synthetic)
    : font_(font),
      units_per_em_(std::max(1u, hb_face_get_upem(hb_font_get_face(font)))),
      family_(std::move(family)),
      synthetic_(synthetic),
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
    outline_sink sink{&out, synthetic_};
    sink.m *= m;
    hb_font_get_glyph_shape(font_, glyph, draw_funcs(), &sink);
    if (sink.open) out.close_polygon();
}

}  // namespace smith::text
