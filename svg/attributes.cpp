// document_reader::parse_attr: the presentation attributes, wherever they are written
// (as attributes or as entries of a style).
#include <cstring>
#include <string>

#include "core/player_model.h"
#include "svg/colours.h"
#include "svg/document_reader.h"
#include "svg/scan.h"
#include "svg/transform.h"

namespace smith::svg {

namespace {

bool is(const char* a, const char* b) {
    return std::strcmp(a, b) == 0;
}

// The id of a url(#id) reference: from after the first '#' up to the next
// ')', untrimmed. A reference without either has no id.
bool gradient_reference(const char* value, std::string* id) {
    const char* hash = std::strchr(value, '#');
    if (!hash) return false;
    const char* close = std::strchr(hash + 1, ')');
    if (!close) return false;
    id->assign(hash + 1, close);
    return true;
}

// fill and stroke: "none", a gradient reference, or a colour.
template <class None, class Gradient, class Colour>
void apply_paint(const char* value, None none, Gradient gradient, Colour colour) {
    if (is(value, "none")) {
        none();
    } else if (std::strncmp(value, "url", 3) == 0) {
        std::string id;
        if (gradient_reference(value, &id)) gradient(id.c_str());
    } else {
        colour(parse_color(value));
    }
}

}  // namespace

bool document_reader::parse_attr(const char* name, const char* value) {
    path_store& p = path_;
    if (is(name, "style")) {
        parse_style(value);
    } else if (is(name, "opacity")) {
        p.multiply_opacity(parse_number(value));
    } else if (is(name, "fill")) {
        apply_paint(
            value, [&] { p.fill_none(); }, [&](const char* id) { p.fill_gradient(id); },
            [&](const agg::rgba8& c) { p.fill(c); });
    } else if (is(name, "fill-opacity")) {
        p.set_fill_opacity(parse_number(value));
    } else if (is(name, "fill-rule")) {
        p.set_even_odd(is(value, "evenodd"));
    } else if (is(name, "stroke")) {
        apply_paint(
            value, [&] { p.stroke_none(); }, [&](const char* id) { p.stroke_gradient(id); },
            [&](const agg::rgba8& c) { p.stroke(c); });
    } else if (is(name, "stroke-width")) {
        p.set_stroke_width(parse_number(value));
    } else if (is(name, "stroke-linecap")) {
        if (is(value, "butt"))
            p.set_line_cap(line_cap::butt);
        else if (is(value, "round"))
            p.set_line_cap(line_cap::round);
        else if (is(value, "square"))
            p.set_line_cap(line_cap::square);
    } else if (is(name, "stroke-linejoin")) {
        if (is(value, "miter"))
            p.set_line_join(line_join::miter);
        else if (is(value, "round"))
            p.set_line_join(line_join::round);
        else if (is(value, "bevel"))
            p.set_line_join(line_join::bevel);
    } else if (is(name, "stroke-miterlimit")) {
        p.set_miter_limit(parse_number(value));
    } else if (is(name, "stroke-opacity")) {
        p.set_stroke_opacity(parse_number(value));
    } else if (is(name, "transform")) {
        const agg::trans_affine t = parse_transform(value);
        p.current_transform().premultiply(t);
    } else if (is(name, "stop-color")) {
        stop_color_ = parse_color(value);
    } else if (is(name, "stop-opacity")) {
        stop_color_.a = alpha_from_opacity(parse_number(value));
    } else {
        return false;
    }
    return true;
}

}  // namespace smith::svg
