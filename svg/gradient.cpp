#include "svg/gradient.h"

#include <agg_array.h>

#include <algorithm>
#include <cmath>

#include "core/player_model.h"
#include "core/svg_scanner.h"

namespace smith::svg {

namespace {

// An attribute read as atof reads it in the "C" locale (never the user's: a
// comma locale would stop at the full stop), or fallback when the element did
// not have it.
double number_or(const std::map<std::string, std::string>& attrs, const char* name,
                 double fallback) {
    const auto it = attrs.find(name);
    return it == attrs.end() ? fallback : c_atof(it->second.c_str());
}

// Sorts the stops by offset the way AGG does (equal offsets may move in long
// runs) and keeps the first stop of every offset.
void order_stops(std::vector<GradientStop>& stops) {
    agg::quick_sort(
        stops, [](const GradientStop& a, const GradientStop& b) { return a.offset < b.offset; });
    const unsigned n = agg::remove_duplicates(
        stops, [](const GradientStop& a, const GradientStop& b) { return a.offset == b.offset; });
    stops.resize(n);
}

}  // namespace

void gradient::add_color(double offset, const agg::rgba8& colour) {
    const double clamped = offset > 0 ? std::min(offset, 1.0) : 0.0;  // NaN counts as 0
    stops.push_back({clamped, colour});
}

// Maps the gradient box onto the vector from (x1, y1) to (x2, y2): the ramp
// runs along the vector, and across it the box keeps its size.
void linear_gradient::finalize() {
    type = 0;
    const double x1 = number_or(attributes, "x1", -128);
    const double y1 = number_or(attributes, "y1", -128);
    const double x2 = number_or(attributes, "x2", 128);
    const double y2 = number_or(attributes, "y2", -128);
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double f = std::sqrt(dx * dx + dy * dy) * 0.5 / gradient_box_half;
    matrix *= agg::trans_affine_scaling(f, 1);
    matrix *= agg::trans_affine_rotation(std::atan2(dy, dx));
    matrix *= agg::trans_affine_translation((x1 + x2) * 0.5, (y1 + y2) * 0.5);
    matrix *= gradient_transform;
    order_stops(stops);
}

// Maps the gradient box onto the circle, its x axis pointing from the centre
// towards the focal point. The focal point starts at the origin, and fy is
// read only when fx is present.
void radial_gradient::finalize() {
    type = 1;
    const double cx = number_or(attributes, "cx", 0);
    const double cy = number_or(attributes, "cy", 0);
    const double r = number_or(attributes, "r", 100);
    double fx = 0;
    double fy = 0;
    if (attributes.count("fx")) {
        fx = number_or(attributes, "fx", 0);
        fy = number_or(attributes, "fy", 0);
    }
    const double dfx = fx - cx;
    const double dfy = fy - cy;
    focal_ratio = std::sqrt(dfx * dfx + dfy * dfy) / r;
    const double s = r * 2 / (2 * gradient_box_half);
    matrix *= agg::trans_affine_scaling(s, s);
    matrix *= agg::trans_affine_rotation(std::atan2(dfy, dfx));
    matrix *= agg::trans_affine_translation(cx, cy);
    matrix *= gradient_transform;
    order_stops(stops);
}

}  // namespace smith::svg
