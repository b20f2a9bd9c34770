#include "shape_script/gradient_fields.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/number_format.h"

namespace smith {
namespace {

std::string hex(const char* format, unsigned a, unsigned b = 0, unsigned c = 0) {
    char text[16];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

const char* spread_argument(gradient_spread spread) {
    switch (spread) {
        case gradient_spread::reflect:
            return "\"reflect\",";
        case gradient_spread::repeat:
            return "\"repeat\",";
        case gradient_spread::pad:
            break;
    }
    return "\"pad\",";
}

std::string refused_name(const gradient_fields& gradient) {
    return gradient.id ? "gradient \"" + std::string(*gradient.id) + "\"" : "a gradient";
}

}  // namespace

gradient_fields store_gradient_fields(const smith::svg::gradient& gradient) {
    gradient_fields fields;
    fields.radial = gradient.type == 1;
    fields.stops.reserve(gradient.stops.size());
    for (const smith::svg::GradientStop& stop : gradient.stops)
        fields.stops.push_back({stop.colour, static_cast<int>(stop.offset * 255)});
    fields.matrix = gradient.matrix;
    if (gradient.spread <= gradient_spread::repeat) fields.spread = gradient.spread;
    fields.focal_ratio = std::isfinite(gradient.focal_ratio) ? gradient.focal_ratio : 0;
    fields.id = gradient.id;
    return fields;
}

gradient_fields drawing_gradient_fields(const drawn_gradient& gradient) {
    gradient_fields fields;
    fields.radial = gradient.radial;
    fields.stops.reserve(gradient.stops.size());
    for (const drawn_stop& stop : gradient.stops) {
        const long ratio = std::lround(std::clamp(stop.offset, 0.0, 1.0) * 255);
        fields.stops.push_back({stop.colour, static_cast<int>(ratio)});
    }
    fields.matrix = gradient.matrix;
    fields.spread = gradient.spread;
    fields.focal_ratio = gradient.focal_ratio;
    return fields;
}

void write_gradient_arguments(const gradient_fields& gradient, ScriptStream& out) {
    out.text(gradient.radial ? "\"radial\",[" : "\"linear\",[");
    std::string alphas = "[", ratios = "[";
    for (std::size_t i = 0; i < gradient.stops.size(); ++i) {
        const gradient_field_stop& stop = gradient.stops[i];
        if (i > 0) {
            out.text(",");
            alphas += ',';
            ratios += ',';
        }
        out.text(hex("0x%02x%02x%02x", stop.colour.r, stop.colour.g, stop.colour.b));
        append_general(alphas, stop.colour.a / 255.0);
        ratios += hex("0x%02x", static_cast<unsigned>(stop.ratio));
    }
    out.text("],").text(alphas).text("],").text(ratios).text("],$.createMatrix(");
    const agg::trans_affine& m = gradient.matrix;
    out.begin_list();
    for (double v : {m.sx, m.shy, m.shx, m.sy, m.tx, m.ty}) out.list_number(v);
    out.text("),");
    if (gradient.spread) out.text(spread_argument(*gradient.spread));
    out.text("\"rgb\",").number(gradient.focal_ratio);
}

void write_gradient_record(const gradient_fields& gradient, RecordWriter& out) {
    out.u8(gradient.radial ? 1 : 0);
    if (gradient.stops.size() > 255) {
        refuse_record(refused_name(gradient) + " has " + std::to_string(gradient.stops.size()) +
                      " stops, more than 255");
    }
    out.u8(static_cast<unsigned>(gradient.stops.size()));
    for (const gradient_field_stop& stop : gradient.stops) {
        out.bgra(stop.colour);
        if (stop.ratio < 0 || stop.ratio > 255) {
            refuse_record(refused_name(gradient) + " has a stop ratio " +
                          std::to_string(stop.ratio) + " outside 0 to 255");
        }
        out.u8(static_cast<unsigned>(stop.ratio));
    }
    const agg::trans_affine& m = gradient.matrix;
    for (double v : {m.sx, m.shy, m.shx, m.sy, m.tx, m.ty}) out.f32(v);
    if (gradient.spread) out.spread(*gradient.spread);
    out.fixed(gradient.focal_ratio, "focal ratio");
}

}  // namespace smith
