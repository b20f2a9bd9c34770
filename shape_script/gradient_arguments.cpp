#include "shape_script/gradient_arguments.h"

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
        case gradient_spread::pad:
            return "\"pad\",";
        case gradient_spread::reflect:
            return "\"reflect\",";
        case gradient_spread::repeat:
            return "\"repeat\",";
    }
    return "";  // a spread no reader gives writes no argument
}

}  // namespace

int stop_ratio(const smith::svg::GradientStop& stop) {
    return static_cast<int>(stop.offset * 255);
}

double written_focal_ratio(const smith::svg::gradient& gradient) {
    return std::isfinite(gradient.focal_ratio) ? gradient.focal_ratio : 0;
}

void write_gradient_arguments(const smith::svg::gradient& gradient, ScriptStream& out) {
    out.text(gradient.type == 1 ? "\"radial\"," : "\"linear\",");

    std::string colours = "[", alphas = "[", ratios = "[";
    for (std::size_t i = 0; i < gradient.stops.size(); ++i) {
        const smith::svg::GradientStop& stop = gradient.stops[i];
        if (i > 0) {
            colours += ',';
            alphas += ',';
            ratios += ',';
        }
        colours += hex("0x%02x%02x%02x", stop.colour.r, stop.colour.g, stop.colour.b);
        append_general(alphas, stop.colour.a / 255.0);
        ratios += hex("0x%02x", static_cast<unsigned>(stop_ratio(stop)));
    }
    out.text(colours).text("],").text(alphas).text("],").text(ratios).text("],");

    out.switch_to_fixed();
    const agg::trans_affine& m = gradient.matrix;
    out.text("$.createMatrix(");
    const double components[] = {m.sx, m.shy, m.shx, m.sy, m.tx, m.ty};
    for (std::size_t i = 0; i < 6; ++i) {
        if (i > 0) out.text(",");
        out.number(components[i]);
    }
    out.text("),");
    out.text(spread_argument(gradient.spread));
    out.text("\"rgb\",").number(written_focal_ratio(gradient));
}

}  // namespace smith
