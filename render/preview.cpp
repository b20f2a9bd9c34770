#include "render/preview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "render/bas_picture.h"
#include "render/graphics_data_reader.h"
#include "render/read_error.h"
#include "render/script_reader.h"
#include "render/source_text.h"

namespace smith::render {
namespace {

constexpr double text_margin = 2;

// The image's side for a length in pixels, refused before any memory is
// asked for.
int image_side(double pixels, const char* what) {
    const double side = std::max(1.0, std::ceil(pixels));
    if (!(side <= max_image_side)) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "the picture would be %.7g pixels %s, more than %d; choose a smaller "
                      "--scale or a --size",
                      side, what, max_image_side);
        throw read_error(text);
    }
    return int(side);
}

// The canvas refuses an image beyond its limits with its own error; here that
// is the render stage's, with the canvas's words.
image blank_image(int width, int height, const view_options& view) {
    image picture;
    try {
        picture = image(width, height);
    } catch (const std::length_error& e) {
        throw read_error(e.what());
    }
    if (view.background) picture.clear(*view.background);
    return picture;
}

// Appends a glyph's outline at (x, y).
void add_outline(path& outline, const font_glyph& g, double x, double y) {
    const double* v = g.coordinates.data();
    for (const int command : g.commands) {
        if (command == command_move_to)
            outline.move_to(v[0] + x, v[1] + y);
        else if (command == command_line_to)
            outline.line_to(v[0] + x, v[1] + y);
        else
            outline.quad_to(v[0] + x, v[1] + y, v[2] + x, v[3] + y);
        v += path_command_arity(command);
    }
}

// The pen's movement follows the font preview of Glyphsmith: a kerning pair
// moves the pen from where the last glyph left it, and the next glyph starts
// from the kerned place.
struct laid_out_line {
    path outline;
    double end_x = 0;
};

laid_out_line lay_out(const font_data& font, std::u16string_view text, std::u16string& missing) {
    std::vector<const font_glyph*> glyph_of(65536);
    for (const font_glyph& g : font.glyphs) glyph_of[g.code] = &g;
    const double line_height = font.height > 0 ? font.height : font.ascender - font.descender;
    laid_out_line line;
    double pen_x = 0, pen_y = 0;
    std::optional<char16_t> previous;
    for (const char16_t c : text) {
        if (c == u'\n') {
            line.end_x = std::max(line.end_x, pen_x);
            pen_x = 0;
            pen_y += line_height;
            previous.reset();
            continue;
        }
        const font_glyph* g = glyph_of[c];
        if (!g) {
            if (missing.find(c) == std::u16string::npos) missing += c;
        } else {
            if (previous) {
                for (const font_kerning& k : g->kernings) {
                    if (k.left != *previous) continue;
                    pen_x += k.x;
                    pen_y += k.y;
                    break;
                }
            }
            add_outline(line.outline, *g, pen_x, pen_y);
            pen_x += g->advance;
        }
        previous = c;
    }
    line.end_x = std::max(line.end_x, pen_x);
    return line;
}

}  // namespace

document read_document(std::string bytes) {
    const std::string text = source_text(std::move(bytes));
    script_scanner first(text);
    if (first.accept_word("function")) {
        script_scanner in(text);
        player_graphics drawing;
        read_draw_function(in, drawing);
        return drawing;
    }
    if (first.accept_word("var")) {
        first.skip_blank();
        const char* at = first.position();
        const std::string_view name = first.identifier("a variable name");
        script_scanner in(text);
        if (name == "fontData") return read_font_data(in);
        if (name == "compressedFontData") return read_compressed_font_data(in);
        player_graphics drawing;
        if (name == "shape")
            read_shape_script(in, drawing);
        else if (name == "compressedGraphicsData")
            read_compressed_graphics(in, drawing);
        else
            first.fail_at(at, std::string("'").append(name) +
                                  "' is not a variable the smiths write (shape, "
                                  "compressedGraphicsData, fontData, compressedFontData)");
        return drawing;
    }
    if (first.accept_word("def") || first.accept_word("set")) return read_bas(text);
    first.fail(
        "expected a drawing script, a drawShape function, compressed drawing data, "
        "font data or BAS definitions, found " +
        first.next_described());
}

image render_drawing(const player_graphics& drawing, const view_options& view) {
    int width = 1, height = 1;
    if (view.size) {
        width = view.size->first;
        height = view.size->second;
    } else if (const std::optional<agg::rect_d> box = drawing.bounds(view.scale)) {
        width = image_side(box->x2 * view.scale, "wide");
        height = image_side(box->y2 * view.scale, "high");
    }
    image picture = blank_image(width, height, view);
    drawing.render(picture, view.scale);
    return picture;
}

image render_bas(const bas_document& comment, const view_options& view) {
    int width = 0, height = 0;
    if (view.size) {
        width = view.size->first;
        height = view.size->second;
    } else {
        width = image_side(bas_stage_width * view.scale, "wide");
        height = image_side(bas_stage_height * view.scale, "high");
    }
    image picture = blank_image(width, height, view);
    paint_bas(comment, picture, view.scale, view.time);
    return picture;
}

image render_text(const font_data& font, std::u16string_view text, const view_options& view,
                  std::u16string& missing) {
    const laid_out_line line = lay_out(font, text, missing);
    // The ink and the pen's way along the origin line, from its start to its end.
    agg::rect_d box(0, 0, std::max(0.0, line.end_x), 0);
    for (const path_vertex& v : line.outline.vertices()) {
        box.x1 = std::min(box.x1, v.x);
        box.y1 = std::min(box.y1, v.y);
        box.x2 = std::max(box.x2, v.x);
        box.y2 = std::max(box.y2, v.y);
    }
    int width = 0, height = 0;
    if (view.size) {
        width = view.size->first;
        height = view.size->second;
    } else {
        width = image_side((box.x2 - box.x1) * view.scale + 2 * text_margin, "wide");
        height = image_side((box.y2 - box.y1) * view.scale + 2 * text_margin, "high");
    }
    image picture = blank_image(width, height, view);
    const agg::trans_affine placed = agg::trans_affine_translation(-box.x1, -box.y1) *
                                     agg::trans_affine_scaling(view.scale) *
                                     agg::trans_affine_translation(text_margin, text_margin);
    canvas(picture).fill(line.outline, fill_rule::non_zero, agg::rgba8(0, 0, 0, 255), placed);
    return picture;
}

std::u16string font_characters(const font_data& font, std::size_t per_line) {
    std::u16string text;
    for (std::size_t i = 0; i < font.glyphs.size(); ++i) {
        if (i > 0 && i % per_line == 0) text += u'\n';
        text += font.glyphs[i].code;
    }
    return text;
}

}  // namespace smith::render
