/*
 * Turns a paint value into what the drawing step fills with: nothing, one colour, or a ramp with a
 * matrix from the gradient box to output pixels. resolve settles colours and fallbacks itself and
 * sends gradients through source_of, which merges the href chain, to gradient_paint, which fits
 * the result to one target. Sources and styles are cached by element address, so the tree must
 * outlive the resolver and stay unchanged. A cached source knows no shape or paint opacity; those
 * enter in gradient_paint, on a copy of the stops.
 */
#include "faithful/gradients.h"

#include <algorithm>
#include <cmath>

#include "core/player_model.h"
#include "core/svg_scanner.h"
#include "faithful/values.h"

namespace smith::faithful {
namespace {

// gradient_paint sees no attribute that is missing from this list. Linear and radial names are
// gathered alike, since one kind may inherit through the other.
constexpr const char* kGradientAttributes[] = {"fr",
                                               "x1",
                                               "y1",
                                               "x2",
                                               "y2",
                                               "cx",
                                               "cy",
                                               "r",
                                               "fx",
                                               "fy",
                                               "gradientUnits",
                                               "gradientTransform",
                                               "spreadMethod"};

bool is_gradient(const xml_element& e) {
    return !e.foreign && (e.name == "linearGradient" || e.name == "radialGradient");
}

// Scales the alpha already there, so opacities multiply: alpha 200 at opacity 0.5 gives 100. The
// clamp keeps the product in range for the narrowing cast.
agg::rgba8 with_opacity(agg::rgba8 c, double opacity) {
    c.a = static_cast<agg::int8u>(std::lround(c.a * std::clamp(opacity, 0.0, 1.0)));
    return c;
}

drawn_paint solid(agg::rgba8 c) {
    drawn_paint p;
    p.kind = drawn_paint::solid;
    p.colour = c;
    return p;
}

// A gradient coordinate: in bounding-box units a number or a percentage
// (a fraction of the box), in user space a length.
double coordinate(const std::unordered_map<std::string, std::string>& attributes, const char* name,
                  const char* fallback, bool bounding_box, double reference) {
    // The fallback must itself be a valid length, as the last resort for an absent or malformed
    // attribute. In bounding-box units "25%" and "0.25" both give 0.25.
    const auto it = attributes.find(name);
    std::optional<length> l = parse_length(it != attributes.end() ? it->second : fallback);
    if (!l) l = parse_length(fallback);
    if (bounding_box) return l->unit == length_unit::percent ? l->value / 100 : l->value;
    return user_units(*l, reference);
}

}  // namespace

// Recurses up to the root, so an ancestor's style is computed once and shared. References handed
// out survive later insertions, because an unordered_map does not move its elements.
const computed_style& paint_resolver::style_in_tree(const xml_element& e) {
    if (const auto it = styles_.find(&e); it != styles_.end()) return it->second;
    const computed_style parent = e.parent ? style_in_tree(*e.parent) : computed_style{};
    return styles_.emplace(&e, cascade_.compute(e, parent)).first->second;
}

const paint_resolver::gradient_source& paint_resolver::source_of(const xml_element& gradient) {
    if (const auto it = sources_.find(&gradient); it != sources_.end()) return it->second;
    gradient_source source;
    source.radial = gradient.name == "radialGradient";
    // Along the href chain, the first element that says something wins:
    // attributes one by one, stops as a whole.
    std::vector<const xml_element*> chain;
    // Ends after 32 elements or at the first one met twice, so gradients that link in a circle
    // still resolve.
    for (const xml_element* e = &gradient; e && chain.size() < 32;) {
        if (std::find(chain.begin(), chain.end(), e) != chain.end()) break;
        chain.push_back(e);
        const std::string_view* href = e->attribute("href");
        if (!href) href = e->attribute("xlink:href");
        const xml_element* next = nullptr;
        if (href && !trim(*href).empty() && trim(*href).front() == '#') {
            const auto it = ids_.find(trim(*href).substr(1));
            if (it != ids_.end() && is_gradient(*it->second)) next = it->second;
        }
        e = next;
    }
    const xml_element* stops_from = nullptr;
    for (const xml_element* e : chain) {
        // Set from the same element that supplies the gradientTransform attribute, so the pointer
        // is never null when that attribute is present; gradient_paint relies on this.
        if (!source.transformed && e->attribute("gradientTransform")) source.transformed = e;
        for (const char* name : kGradientAttributes)
            if (const std::string_view* v = e->attribute(name))
                source.attributes.try_emplace(name, *v);
        if (!stops_from)
            for (const auto& child : e->children)
                if (!child->foreign && child->name == "stop") {
                    stops_from = e;
                    break;
                }
    }
    if (stops_from) {
        // Stops inherit from the element they are written in, not from the gradient that borrows
        // them.
        const computed_style& parent = style_in_tree(*stops_from);
        double last = 0;
        for (const auto& child : stops_from->children) {
            if (child->foreign || child->name != "stop") continue;
            const computed_style style = cascade_.compute(*child, parent);
            drawn_stop stop;
            const std::string_view* offset = child->attribute("offset");
            std::string_view text = offset ? trim(*offset) : std::string_view("0");
            double v = 0;
            if (take_number(text, v)) {
                if (text == "%") v /= 100;
            }
            // Offsets cannot go backwards: stops at 0.6 and then 0.4 both end up at 0.6, a hard
            // change of colour.
            stop.offset = std::max(last, std::clamp(v, 0.0, 1.0));
            last = stop.offset;
            // currentColor is the stop's own color, not the painted shape's, so the cached source
            // suits any shape.
            const agg::rgba8 colour = style.stop_color.kind == paint_value::current_colour
                                          ? style.color
                                          : style.stop_color.rgba;
            stop.colour = with_opacity(colour, style.stop_opacity);
            source.stops.push_back(stop);
        }
    }
    return sources_.emplace(&gradient, std::move(source)).first->second;
}

drawn_paint paint_resolver::resolve(const paint_value& paint, agg::rgba8 current, double opacity,
                                    const paint_target& target) {
    switch (paint.kind) {
        case paint_value::none:
            return {};
        case paint_value::colour:
            return solid(with_opacity(paint.rgba, opacity));
        case paint_value::current_colour:
            return solid(with_opacity(current, opacity));
        case paint_value::context_fill:
        case paint_value::context_stroke:
            return {};  // nothing shows this element: no context
        case paint_value::reference:
            break;
    }
    // The fallback serves an unknown id or an element that is not a gradient. A gradient found
    // without stops paints nothing, even when a fallback is given.
    const auto it = ids_.find(paint.id);
    const xml_element* element = it == ids_.end() ? nullptr : it->second;
    if (element && is_gradient(*element))
        return gradient_paint(source_of(*element), opacity, target);
    if (!paint.has_fallback || paint.fallback == paint_value::none) return {};
    return solid(with_opacity(
        paint.fallback == paint_value::current_colour ? current : paint.fallback_rgba, opacity));
}

drawn_paint paint_resolver::gradient_paint(const gradient_source& source, double opacity,
                                           const paint_target& target) {
    if (source.stops.empty()) return {};
    // One stop is a flat colour whatever the geometry, so this returns before bounds is called.
    if (source.stops.size() == 1) return solid(with_opacity(source.stops[0].colour, opacity));
    const auto& a = source.attributes;
    const auto units = a.find("gradientUnits");
    const bool bounding = units == a.end() || trim(units->second) != "userSpaceOnUse";

    // The gradient's own space into user space.
    agg::trans_affine space;
    // Each *= appends a step: points go through gradientTransform, then the bounding box, then the
    // ctm. An unreadable transform list counts as the identity.
    if (const auto t = a.find("gradientTransform"); t != a.end())
        space = style_in_tree(*source.transformed)
                    .about_origin(parse_transform_list(t->second).value_or(agg::trans_affine()),
                                  target.view_width, target.view_height);
    if (bounding) {
        const std::optional<box> b = target.bounds();
        // A flat box would give a matrix without an inverse; the negated tests also catch NaN. For
        // a box from (10, 20) to (110, 70), the gradient point (0.5, 0.5) lands on (60, 45).
        if (!b || !(b->x2 > b->x1) || !(b->y2 > b->y1)) return {};
        space *= agg::trans_affine(b->x2 - b->x1, 0, 0, b->y2 - b->y1, b->x1, b->y1);
    }
    space *= target.ctm;

    const double w = target.view_width, h = target.view_height;
    // The reference for radii given in percent: a viewport of 100 by 700 gives 500.
    const double diagonal = std::sqrt((w * w + h * h) / 2);
    drawn_paint p;
    p.kind = drawn_paint::gradient;
    drawn_gradient& g = p.ramp;
    g.radial = source.radial;
    g.stops = source.stops;
    // From here on the stops include the opacity, so the early returns below use the last colour
    // as it stands.
    for (drawn_stop& stop : g.stops) stop.colour = with_opacity(stop.colour, opacity);
    const auto spread = a.find("spreadMethod");
    if (spread != a.end()) {
        const std::string_view s = trim(spread->second);
        g.spread = s == "reflect"  ? gradient_spread::reflect
                   : s == "repeat" ? gradient_spread::repeat
                                   : gradient_spread::pad;
    }

    // The player's box into the gradient's space.
    agg::trans_affine from_box;
    if (!source.radial) {
        const double x1 = coordinate(a, "x1", "0%", bounding, w);
        const double y1 = coordinate(a, "y1", "0%", bounding, h);
        const double x2 = coordinate(a, "x2", "100%", bounding, w);
        const double y2 = coordinate(a, "y2", "0%", bounding, h);
        const double dx = x2 - x1, dy = y2 - y1;
        // Coinciding ends give no direction and a singular matrix, so the last colour fills the
        // target.
        if (dx == 0 && dy == 0) return solid(g.stops.back().colour);
        // Along the box's x axis the ramp runs from (x1, y1) to (x2, y2);
        // across it the box is turned with it, so the matrix stays invertible.
        from_box = agg::trans_affine(dx / gradient_box_side, dy / gradient_box_side,
                                     -dy / gradient_box_side, dx / gradient_box_side, (x1 + x2) / 2,
                                     (y1 + y2) / 2);
    } else {
        const double cx = coordinate(a, "cx", "50%", bounding, w);
        const double cy = coordinate(a, "cy", "50%", bounding, h);
        const double r = coordinate(a, "r", "50%", bounding, diagonal);
        if (!(r > 0)) return solid(g.stops.back().colour);
        const bool has_fx = a.count("fx") != 0, has_fy = a.count("fy") != 0;
        // A missing fx follows the resolved cx, inherited or not; the 50% serves an fx that is
        // present but unreadable.
        const double fx = has_fx ? coordinate(a, "fx", "50%", bounding, w) : cx;
        const double fy = has_fy ? coordinate(a, "fy", "50%", bounding, h) : cy;
        // The player's focal point lies on the box's x axis: the box is turned
        // towards it. A focal point on or outside the circle is drawn just inside.
        const double distance = std::hypot(fx - cx, fy - cy);
        const double angle = distance > 0 ? std::atan2(fy - cy, fx - cx) : 0;
        // With centre (0.5, 0.5), focal point (0.75, 0.5) and r 0.5, the distance is 0.25 and the
        // ratio 0.5.
        g.focal_ratio = std::min(distance / r, 0.99);
        // The ramp starts at the focal radius; the player's starts at the
        // focal point, so the stops move out by that share of the radius (as
        // a browser draws it when the focal point is the centre).
        const double fr = coordinate(a, "fr", "0%", bounding, diagonal);
        if (fr > 0) {
            // With fr 0.1 and r 0.5, start is 0.2 and a stop at 0.5 moves to 0.6. An fr beyond r
            // puts all stops at 1.
            const double start = std::min(fr / r, 1.0);
            for (drawn_stop& stop : g.stops) stop.offset = start + stop.offset * (1 - start);
        }
        // Scales half a side to r. Scaling and turning act about the origin, so they must come
        // before the move to the centre.
        from_box = agg::trans_affine_scaling(2 * r / gradient_box_side);
        from_box *= agg::trans_affine_rotation(angle);
        from_box *= agg::trans_affine_translation(cx, cy);
    }
    from_box *= space;
    g.matrix = from_box;
    // Extreme coordinates or transforms can overflow the matrix; the last colour is used then.
    const double values[] = {g.matrix.sx, g.matrix.shy, g.matrix.shx,
                             g.matrix.sy, g.matrix.tx,  g.matrix.ty};
    for (double v : values)
        if (!std::isfinite(v)) return solid(g.stops.back().colour);
    return p;
}

}  // namespace smith::faithful
