#include "shape_script/statements.h"

#include <cstdio>

#include "core/number_format.h"
#include "shape_script/store_reading.h"

namespace smith {
namespace {

std::string hex_rgb(const agg::rgba8& color) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%02x%02x%02x", unsigned(color.r), unsigned(color.g),
                  unsigned(color.b));
    return text;
}

}  // namespace

const char* cap_argument(line_cap cap) {
    switch (cap) {
        case line_cap::square:
            return "\"square\",";
        case line_cap::round:
            return "\"round\",";
        case line_cap::butt:
            break;
    }
    return "\"none\",";
}

const char* join_argument(line_join join) {
    switch (join) {
        case line_join::round:
            return "\"round\",";
        case line_join::bevel:
            return "\"bevel\",";
        case line_join::miter:
        case line_join::miter_clip:
        case line_join::arcs:
            break;
    }
    return "\"miter\",";
}

std::string format_color(const agg::rgba8& color) {
    return color.a == 255 ? hex_rgb(color) : format_color_with_alpha(color);
}

std::string format_color_with_alpha(const agg::rgba8& color) {
    std::string text = hex_rgb(color) + ", ";
    append_fixed(text, color.a / 255.0);
    return text;
}

const char* fill_rule_literal(bool even_odd) {
    return even_odd ? "\"evenOdd\"" : "\"nonZero\"";
}

// The path is walked twice, once for its commands and once for their
// coordinates, rather than held as lists: a path of millions of points would
// otherwise need as much memory again as the store.
void write_draw_path(const smith::svg::path_store& store, const smith::svg::path_attributes& attr,
                     ScriptStream& out) {
    out.text("g.drawPath($.toIntVector([");
    out.begin_list();
    for_each_path_segment(
        store, attr, [&out](std::int32_t command, point) { out.list_integer(command); },
        [&out](double, double, double, double) { out.list_integer(agg::path_cmd_curve3); });
    out.text("]),$.toNumberVector([");
    out.begin_list();
    for_each_path_segment(
        store, attr, [&out](std::int32_t, point p) { out.list_number(p.x).list_number(p.y); },
        [&out](double cx, double cy, double x, double y) {
            out.list_number(cx).list_number(cy).list_number(x).list_number(y);
        });
    out.text("]),").text(fill_rule_literal(attr.even_odd_flag)).text(");");
    out.end_line();
}

void write_line_style(const smith::svg::path_attributes& attr, ScriptStream& out) {
    out.text("g.lineStyle(").number(attr.stroke_width).text(",");
    out.text(format_color_with_alpha(attr.stroke_color)).text(",");
    out.text("true,\"none\",");  // pixel hinting on, scale mode none
    out.text(cap_argument(attr.line_cap)).text(join_argument(attr.line_join));
    out.number(attr.miter_limit).text(");");
    out.end_line();
}

}  // namespace smith
