#include "render/bas_picture.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace smith::render {
namespace {

// A border wider than this (in image pixels) covers any image anyway.
constexpr double max_border = 16777216.0;

double resolved(const bas_length& length, double side) {
    return length.percent ? length.value / 100 * side : length.value;
}

// The alpha of a colour property times the alphas of the object's parents.
agg::rgba8 colour_of(std::uint32_t rgb, double alpha) {
    const double a = std::clamp(alpha == alpha ? alpha : 0.0, 0.0, 1.0);
    return agg::rgba8((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF,
                      unsigned(std::lround(a * 255)));
}

double parents_alpha(const bas_document& document, const bas_object& object) {
    double alpha = 1;
    for (auto p = object.parent; p; p = document.objects[*p].parent)
        alpha *= std::clamp(document.objects[*p].alpha, 0.0, 1.0);
    return alpha;
}

// The element's size before scale, and how its viewBox maps into it.
struct element_box {
    double width = 0, height = 0;
    double unit = 1;                  ///< element pixels per viewBox unit
    double inset_x = 0, inset_y = 0;  ///< the viewBox centred in the element
};

element_box box_of(const bas_object& o, double stage_width, double stage_height) {
    element_box e;
    if (!o.view_box) return e;
    const bas_view_box& v = *o.view_box;
    const std::optional<double> w =
        o.width ? std::optional(resolved(*o.width, stage_width)) : std::nullopt;
    const std::optional<double> h =
        o.height ? std::optional(resolved(*o.height, stage_height)) : std::nullopt;
    if (w && h) {
        // preserveAspectRatio's default: the whole viewBox, centred.
        e = {*w, *h, std::min(*w / v.width, *h / v.height)};
        e.inset_x = (*w - v.width * e.unit) / 2;
        e.inset_y = (*h - v.height * e.unit) / 2;
    } else if (w) {
        e = {*w, *w * v.height / v.width, *w / v.width};
    } else if (h) {
        e = {*h * v.width / v.height, *h, *h / v.height};
    } else {
        e = {v.width, v.height, 1};
    }
    return e;
}

}  // namespace

bas_placement place_bas_path(const bas_document& document, std::size_t index, double stage_width,
                             double stage_height) {
    const bas_object& o = document.objects[index];
    const element_box e = box_of(o, stage_width, stage_height);
    double left = resolved(o.x, stage_width) - o.anchor_x * e.width * o.scale;
    double top = resolved(o.y, stage_height) - o.anchor_y * e.height * o.scale;
    for (auto p = o.parent; p; p = document.objects[*p].parent) {
        left += resolved(document.objects[*p].x, stage_width);
        top += resolved(document.objects[*p].y, stage_height);
    }
    bas_placement placed;
    placed.unit = e.unit * o.scale;
    if (o.view_box) {
        placed.to_stage = agg::trans_affine_translation(-o.view_box->x, -o.view_box->y);
        placed.box = {left, top, left + e.width * o.scale, top + e.height * o.scale};
    } else {
        const double far = 1e300;
        placed.box = {-far, -far, far, far};
    }
    placed.to_stage *= agg::trans_affine_scaling(placed.unit);
    placed.to_stage *=
        agg::trans_affine_translation(left + e.inset_x * o.scale, top + e.inset_y * o.scale);
    return placed;
}

void paint_bas(const bas_document& document, image& picture, double scale) {
    std::vector<std::size_t> order(document.objects.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return document.objects[a].z_index < document.objects[b].z_index;
    });
    canvas painter(picture);
    const double stage_width = picture.width() / scale, stage_height = picture.height() / scale;
    for (const std::size_t i : order) {
        const bas_object& o = document.objects[i];
        if (o.type != bas_object::kind::path || o.outline.empty() || !(o.scale > 0)) continue;
        const bas_placement placed = place_bas_path(document, i, stage_width, stage_height);
        const agg::trans_affine to_image = placed.to_stage * agg::trans_affine_scaling(scale);
        // The element's box within the picture.
        const agg::rect_d clip(std::max(placed.box.x1 * scale, 0.0),
                               std::max(placed.box.y1 * scale, 0.0),
                               std::min(placed.box.x2 * scale, double(picture.width())),
                               std::min(placed.box.y2 * scale, double(picture.height())));
        const double alpha = parents_alpha(document, o);
        coverage fill(fill_rule::non_zero);
        fill.clip_to_area(clip);
        fill.add_fill(o.outline, to_image);
        painter.paint(fill, colour_of(o.fill_colour, o.fill_alpha * alpha));
        const double border = o.border_width * placed.unit * scale;
        if (!(border > 0)) continue;
        coverage stroke(fill_rule::non_zero);
        stroke.clip_to_area(clip);
        stroke.add_stroke(o.outline, {std::min(border, max_border)}, to_image);
        painter.paint(stroke, colour_of(o.border_colour, o.border_alpha * alpha));
    }
}

}  // namespace smith::render
