#include "faithful/faithful_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <memory>
#include <unordered_map>

#include "core/ascii_text.h"
#include "core/svg_scanner.h"
#include "faithful/geometry.h"
#include "faithful/gradients.h"
#include "faithful/style.h"
#include "faithful/text_elements.h"
#include "faithful/values.h"
#include "geometry/affine.h"
#include "geometry/stroke_outline.h"

namespace smith::faithful {

using geometry::largest_scale;
using geometry::stroke_geometry;
using geometry::stroke_outline;

namespace {

// Elements that are never drawn where they stand.
bool is_never_drawn(std::string_view name) {
    static constexpr std::string_view kNames[] = {"clipPath",
                                                  "cursor",
                                                  "defs",
                                                  "desc",
                                                  "filter",
                                                  "font",
                                                  "font-face",
                                                  "linearGradient",
                                                  "marker",
                                                  "mask",
                                                  "metadata",
                                                  "pattern",
                                                  "radialGradient",
                                                  "script",
                                                  "stop",
                                                  "style",
                                                  "symbol",
                                                  "title",
                                                  "view",
                                                  "animate",
                                                  "animateMotion",
                                                  "animateTransform",
                                                  "set",
                                                  "mpath"};
    return std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames);
}

bool is_shape(std::string_view name) {
    return name == "path" || name == "rect" || name == "circle" || name == "ellipse" ||
           name == "line" || name == "polyline" || name == "polygon";
}

// Whether the element passes conditional processing: we know no extensions,
// and the drawing's language is English.
bool conditions_pass(const xml_element& e) {
    if (const std::string_view* ext = e.attribute("requiredExtensions"); ext && !trim(*ext).empty())
        return false;
    if (const std::string_view* languages = e.attribute("systemLanguage")) {
        std::string_view list = *languages;
        while (!list.empty()) {
            const std::size_t comma = list.find(',');
            const std::string lang = to_lower(trim(list.substr(0, comma)));
            if (lang == "en" || lang.rfind("en-", 0) == 0) return true;
            if (comma == std::string_view::npos) break;
            list.remove_prefix(comma + 1);
        }
        return false;
    }
    return true;
}

// Whether m keeps shapes (turns, uniform scales, mirrors), so that a line
// of one width stays a line of one width.
bool is_similarity(const agg::trans_affine& m) {
    const double a = std::hypot(m.sx, m.shy), b = std::hypot(m.shx, m.sy);
    const double dot = m.sx * m.shx + m.shy * m.sy;
    const double size = std::max(a, b);
    return size > 0 && std::fabs(a - b) <= 1e-6 * size && std::fabs(dot) <= 1e-6 * size * size;
}

// What lengths count from: the viewport's size for percentages, the
// element's font size for em and ex.
struct viewport {
    double width = 0, height = 0;
    double font_size = default_font_size;
    double diagonal() const { return std::sqrt((width * width + height * height) / 2); }
};

struct context {
    agg::trans_affine ctm;
    double opacity = 1;  // the product of the enclosing groups' opacities
    viewport view;
};

enum class axis { x, y, other };

class converter {
public:
    /// Each path goes to sink when one is given, else into the drawing.
    converter(const xml_document& document, const faithful_options& options,
              const path_sink* sink = nullptr)
        : document_(document),
          options_(options),
          sink_(sink),
          cascade_(*document.root),
          paints_(cascade_, ids_, out_.report.pattern) {
        index_ids(*document.root);
        if (!sink_) out_.picture.paths.reserve(document.element_count);
        out_.report.too_deep = document.too_deep;
        out_.picture.tolerance = written_tolerance(options);
    }

    faithful_drawing run() {
        const xml_element& root = *document_.root;
        const computed_style root_style = cascade_.compute(root, computed_style{});
        context c;
        const std::optional<view_box> box = read_view_box(root);
        viewport size = outer_size(root, box, root_style.font_size);
        c.view = box ? viewport{box->width, box->height} : size;
        c.view.font_size = root_style.font_size;
        if (box && size.width > 0 && size.height > 0)
            c.ctm = view_box_matrix(*box, aspect_of(root), 0, 0, size.width, size.height);
        if (box && (box->width <= 0 || box->height <= 0)) return std::move(out_);
        double scale = options_.scale;
        if (options_.fit_width > 0 && options_.fit_height > 0 && size.width > 0 && size.height > 0)
            scale *= std::min(options_.fit_width / size.width, options_.fit_height / size.height);
        c.ctm *= agg::trans_affine_scaling(scale);
        out_.width = size.width * scale;
        out_.height = size.height * scale;
        if (!root_style.display_none) visit_children(root, root_style, c);
        return std::move(out_);
    }

private:
    void index_ids(const xml_element& e) {
        if (const std::string_view* id = e.attribute("id")) ids_.emplace(*id, &e);
        for (const auto& child : e.children) index_ids(*child);
    }

    const xml_element* element_by_reference(std::string_view reference) const {
        reference = trim(reference);
        if (reference.empty() || reference.front() != '#') return nullptr;
        const auto it = ids_.find(reference.substr(1));
        return it == ids_.end() ? nullptr : it->second;
    }

    static std::optional<view_box> read_view_box(const xml_element& e) {
        const std::string_view* v = e.attribute("viewBox");
        return v ? parse_view_box(*v) : std::nullopt;
    }

    static aspect_ratio aspect_of(const xml_element& e) {
        const std::string_view* v = e.attribute("preserveAspectRatio");
        return v ? parse_aspect_ratio(*v) : aspect_ratio{};
    }

    // The outermost viewport: width and height in absolute units; a
    // percentage, or none, takes the view box's size.
    static viewport outer_size(const xml_element& root, const std::optional<view_box>& box,
                               double font_size) {
        viewport v;
        v.font_size = font_size;
        const auto side = [&](const char* name, double fallback) {
            const std::string_view* text = root.attribute(name);
            const std::optional<length> l = text ? parse_length(*text) : std::nullopt;
            if (!l || l->unit == length_unit::percent || l->value <= 0) return fallback;
            return user_units(*l, 0, font_size);
        };
        v.width = side("width", box ? box->width : 0);
        v.height = side("height", box ? box->height : 0);
        return v;
    }

    double length_of(const xml_element& e, const char* name, axis a, const viewport& view,
                     double fallback, bool* given = nullptr) const {
        const std::string_view* text = e.attribute(name);
        const std::optional<length> l = text ? parse_length(*text) : std::nullopt;
        if (given) *given = l.has_value();
        if (!l) return fallback;
        const double reference = a == axis::x   ? view.width
                                 : a == axis::y ? view.height
                                                : view.diagonal();
        return user_units(*l, reference, view.font_size);
    }

    bool over_limit() {
        if (coordinates_ <= max_drawing_coordinates &&
            visits_ <= max_expanded_elements + document_.element_count)
            return false;
        ++out_.report.over_limit;
        return true;
    }

    void visit_children(const xml_element& e, const computed_style& style, const context& c) {
        for (const auto& child : e.children) visit(*child, style, c);
    }

    void visit(const xml_element& e, const computed_style& parent, const context& c) {
        if (e.foreign || is_never_drawn(e.name)) return;
        ++visits_;
        if (over_limit()) return;
        if (!conditions_pass(e)) return;
        const computed_style style = cascade_.compute(e, parent);
        if (style.display_none) return;
        note_effects(style);
        context inner = c;
        inner.ctm = style.transform;
        inner.ctm *= c.ctm;
        inner.opacity *= style.opacity;
        inner.view.font_size = style.font_size;
        if (e.name == "text") {
            draw_text(e, style, inner);
        } else if (e.name == "image") {
            ++out_.report.image;
        } else if (e.name == "foreignObject") {
            ++out_.report.foreign_object;
        } else if (is_shape(e.name)) {
            draw_shape(e, style, inner);
        } else if (e.name == "svg") {
            nested_viewport(e, e, style, inner, c.view);
        } else if (e.name == "use") {
            expand_use(e, style, c);
        } else if (e.name == "switch") {
            for (const auto& child : e.children) {
                if (child->foreign || is_never_drawn(child->name) || !conditions_pass(*child))
                    continue;
                visit(*child, style, inner);
                break;
            }
        } else {
            visit_children(e, style, inner);  // g, a and unknown containers
        }
    }

    void note_effects(const computed_style& style) {
        if (style.filter) ++out_.report.filter;
        if (style.clip_path) out_.report.clipped = true;
        if (style.mask) out_.report.masked = true;
    }

    // A new viewport (nested svg, or a symbol or svg shown by use): its
    // size comes from sizer (the use element when it gives one).
    void nested_viewport(const xml_element& e, const xml_element& sizer,
                         const computed_style& style, const context& c, const viewport& outer) {
        bool given_w = false, given_h = false;
        double w = length_of(sizer, "width", axis::x, outer, 0, &given_w);
        double h = length_of(sizer, "height", axis::y, outer, 0, &given_h);
        if (!given_w) w = length_of(e, "width", axis::x, outer, outer.width);
        if (!given_h) h = length_of(e, "height", axis::y, outer, outer.height);
        if (w <= 0 || h <= 0) return;
        const double x = e.name == "svg" ? length_of(e, "x", axis::x, outer, 0) : 0;
        const double y = e.name == "svg" ? length_of(e, "y", axis::y, outer, 0) : 0;
        context inner = c;
        const std::optional<view_box> box = read_view_box(e);
        if (box) {
            if (box->width <= 0 || box->height <= 0) return;
            inner.ctm = view_box_matrix(*box, aspect_of(e), x, y, w, h);
            inner.view = {box->width, box->height, style.font_size};
        } else {
            inner.ctm = agg::trans_affine_translation(x, y);
            inner.view = {w, h, style.font_size};
        }
        inner.ctm *= c.ctm;
        visit_children(e, style, inner);
    }

    void expand_use(const xml_element& use, const computed_style& style, const context& c) {
        const std::string_view* href = use.attribute("href");
        if (!href) href = use.attribute("xlink:href");
        const xml_element* target = href ? element_by_reference(*href) : nullptr;
        if (!target || target->foreign) return;
        // A use met again inside its own expansion would expand forever.
        if (std::find(use_chain_.begin(), use_chain_.end(), &use) != use_chain_.end() ||
            use_chain_.size() >= 64)
            return;
        for (const xml_element* a = &use; a; a = a->parent)
            if (a == target) return;  // a use inside what it shows
        context inner = c;
        inner.ctm = agg::trans_affine_translation(length_of(use, "x", axis::x, c.view, 0),
                                                  length_of(use, "y", axis::y, c.view, 0));
        inner.ctm *= style.transform;
        inner.ctm *= c.ctm;
        inner.opacity *= style.opacity;
        use_chain_.push_back(&use);
        if (target->name == "symbol" || target->name == "svg") {
            ++visits_;
            if (!over_limit() && conditions_pass(*target)) {
                const computed_style shown = cascade_.compute(*target, style);
                if (!shown.display_none) {
                    note_effects(shown);
                    context symbol = inner;
                    symbol.opacity *= shown.opacity;
                    nested_viewport(*target, use, shown, symbol, c.view);
                }
            }
        } else {
            visit(*target, style, inner);
        }
        use_chain_.pop_back();
    }

    // --- shapes ---

    bool build_shape(const xml_element& e, const context& c, agg::path_storage& path) {
        const arc_precision precision{largest_scale(c.ctm), 0.2 * options_.tolerance};
        const viewport& v = c.view;
        if (e.name == "path") {
            const std::string_view* d = e.attribute("d");
            if (d) append_path_data(path, *d, precision);
        } else if (e.name == "rect") {
            const double w = length_of(e, "width", axis::x, v, 0);
            const double h = length_of(e, "height", axis::y, v, 0);
            if (!(w > 0) || !(h > 0)) return false;
            bool has_rx = false, has_ry = false;
            double rx = length_of(e, "rx", axis::x, v, 0, &has_rx);
            double ry = length_of(e, "ry", axis::y, v, 0, &has_ry);
            if (rx < 0) has_rx = false;
            if (ry < 0) has_ry = false;
            if (!has_rx) rx = has_ry ? ry : 0;
            if (!has_ry) ry = has_rx ? rx : 0;
            append_rect(path, length_of(e, "x", axis::x, v, 0), length_of(e, "y", axis::y, v, 0), w,
                        h, std::min(rx, w / 2), std::min(ry, h / 2), precision);
        } else if (e.name == "circle") {
            const double r = length_of(e, "r", axis::other, v, 0);
            if (!(r > 0)) return false;
            append_ellipse(path, length_of(e, "cx", axis::x, v, 0),
                           length_of(e, "cy", axis::y, v, 0), r, r, precision);
        } else if (e.name == "ellipse") {
            bool has_rx = false, has_ry = false;
            double rx = length_of(e, "rx", axis::x, v, 0, &has_rx);
            double ry = length_of(e, "ry", axis::y, v, 0, &has_ry);
            if (!has_rx) rx = ry;  // auto: the other radius
            if (!has_ry) ry = rx;
            if (!(rx > 0) || !(ry > 0)) return false;
            append_ellipse(path, length_of(e, "cx", axis::x, v, 0),
                           length_of(e, "cy", axis::y, v, 0), rx, ry, precision);
        } else if (e.name == "line") {
            path.move_to(length_of(e, "x1", axis::x, v, 0), length_of(e, "y1", axis::y, v, 0));
            path.line_to(length_of(e, "x2", axis::x, v, 0), length_of(e, "y2", axis::y, v, 0));
        } else {
            const std::string_view* points = e.attribute("points");
            if (!points) return false;
            const std::vector<double> n = take_number_list(*points);
            if (n.size() < 2) return false;
            path.move_to(n[0], n[1]);
            for (std::size_t i = 2; i + 1 < n.size(); i += 2) path.line_to(n[i], n[i + 1]);
            if (e.name == "polygon") path.close_polygon();
        }
        return path.total_vertices() > 0;
    }

    void draw_shape(const xml_element& e, const computed_style& style, const context& c) {
        if (!style.visible) return;
        // One path for every shape: clearing it keeps its blocks for the next.
        agg::path_storage& path = shape_path_;
        path.remove_all();
        if (!build_shape(e, c, path)) return;
        if (style.markers && e.name != "rect" && e.name != "circle" && e.name != "ellipse")
            ++out_.report.marker;
        paint_path(path, e.name != "line", style, c);
    }

    // Fills (when fills) and strokes a path of user units as style says.
    void paint_path(agg::path_storage& path, bool fills, const computed_style& style,
                    const context& c) {
        std::optional<std::optional<box>> bounds;  // worked out when a gradient needs it
        const auto bbox = [&]() -> std::optional<box> {
            if (!bounds) bounds = bounding_box(path);
            return *bounds;
        };
        const paint_target target{c.ctm, c.view.width, c.view.height, bbox};
        drawn_paint fill;
        if (fills)
            fill = paints_.resolve(style.fill, style.color, style.fill_opacity * c.opacity, target);
        drawn_paint stroke_paint =
            paints_.resolve(style.stroke, style.color, style.stroke_opacity * c.opacity, target);
        const double width = user_units(style.stroke_width, c.view.diagonal(), style.font_size);
        if (!(width > 0)) stroke_paint = {};

        stroke_geometry stroke{width, style.line_cap, style.line_join, style.miter_limit, {}, 0};
        if (stroke_paint.kind != drawn_paint::none) dash_pattern(style, c.view, stroke);
        const double pixels = width * largest_scale(c.ctm);
        const bool joins_beyond_player =
            style.line_join == line_join::miter_clip || style.line_join == line_join::arcs;
        const bool as_outline = stroke_paint.kind != drawn_paint::none &&
                                (!stroke.dashes.empty() || !is_similarity(c.ctm) ||
                                 joins_beyond_player || pixels > 255 || pixels < 0.1);

        // Caps of subpaths of no length are drawn in the line's paint.
        const drawn_paint dot_paint = style.line_cap != line_cap::butt && stroke.dashes.empty() &&
                                              stroke_paint.kind != drawn_paint::none
                                          ? stroke_paint
                                          : drawn_paint{};
        drawn_path drawn;
        drawn.even_odd = style.even_odd;
        drawn.fill = std::move(fill);
        if (stroke_paint.kind != drawn_paint::none && !as_outline) {
            drawn.line = drawn_line{std::move(stroke_paint), pixels, style.line_cap,
                                    style.line_join, style.miter_limit};
        }
        if (drawn.fill.kind != drawn_paint::none || drawn.line.paint.kind != drawn_paint::none) {
            drawn.outline = mapped_outline(path, c.ctm, drawn.line.paint.kind != drawn_paint::none);
            add(std::move(drawn));
        }
        if (dot_paint.kind != drawn_paint::none) draw_cap_dots(path, stroke, dot_paint, c);
        if (as_outline) {
            drawn_path outline;
            outline.outline = stroke_outline(path, stroke, c.ctm, options_.tolerance);
            outline.fill = std::move(stroke_paint);
            add(std::move(outline));
        }
    }

    // A text element set as glyph outlines, each piece painted with the
    // style of the element whose characters (or decoration) it holds.
    void draw_text(const xml_element& e, const computed_style& style, const context& c) {
        if (!fonts_) fonts_ = std::make_unique<text::font_library>(options_.fonts);
        const text_tree tree = read_text_tree(
            e, style, cascade_, c.view.width, c.view.height,
            [this](std::string_view reference) { return element_by_reference(reference); });
        text::text_result laid = text::lay_out(tree.root, *fonts_);
        faithful_report& r = out_.report;
        r.colour_glyphs += laid.colour_glyphs;
        r.text_left_out += laid.left_out;
        for (const text::font_substitution& s : laid.substitutions)
            if (std::none_of(r.substitutions.begin(), r.substitutions.end(),
                             [&s](const auto& said) { return said.requested == s.requested; }))
                r.substitutions.push_back(s);
        for (text::text_piece& piece : laid.pieces) {
            const computed_style& own = tree.styles[piece.tag];
            if (own.visible) paint_path(piece.outline, true, own, c);
        }
    }

    // A subpath of no length still draws its caps, as SVG says: a dot for
    // round caps, a square along the user space's axes for square ones. The
    // player's line and AGG's stroker leave such a subpath out.
    void draw_cap_dots(const agg::path_storage& path, const stroke_geometry& stroke,
                       const drawn_paint& paint, const context& c) {
        const unsigned n = path.total_vertices();
        for (unsigned i = 0; i < n;) {
            double x, y;
            if (!agg::is_move_to(path.vertex(i++, &x, &y))) continue;
            bool has_segment = false, same = true;
            for (; i < n; ++i) {
                double vx, vy;
                const unsigned cmd = path.vertex(i, &vx, &vy);
                if (agg::is_move_to(cmd) || agg::is_stop(cmd)) break;
                has_segment = true;
                if (agg::is_vertex(cmd) && (vx != x || vy != y)) same = false;
            }
            if (has_segment && same) add(cap_dot(x, y, stroke, paint, c));
        }
    }

    drawn_path cap_dot(double x, double y, const stroke_geometry& stroke, const drawn_paint& paint,
                       const context& c) const {
        agg::path_storage dot;
        const double r = stroke.width / 2;
        if (stroke.cap == line_cap::round) {
            append_ellipse(dot, x, y, r, r,
                           arc_precision{largest_scale(c.ctm), 0.2 * options_.tolerance});
        } else {
            dot.move_to(x - r, y - r);
            dot.line_to(x + r, y - r);
            dot.line_to(x + r, y + r);
            dot.line_to(x - r, y + r);
            dot.close_polygon();
        }
        drawn_path drawn;
        drawn.outline = mapped_outline(dot, c.ctm, false);
        drawn.fill = paint;
        return drawn;
    }

    void dash_pattern(const computed_style& style, const viewport& v, stroke_geometry& stroke) {
        std::vector<double> dashes;
        double total = 0;
        for (const length& l : style.dash_array) {
            dashes.push_back(user_units(l, v.diagonal(), style.font_size));
            total += dashes.back();
        }
        if (!(total > 0)) return;
        if (dashes.size() % 2) dashes.insert(dashes.end(), dashes.begin(), dashes.end());
        dashes.resize(std::min<std::size_t>(dashes.size(), 32));
        total = 0;
        for (double d : dashes) total += d;
        // A pattern far finer than the drawing would ask for millions of
        // dashes; it is drawn as a solid line.
        if (total < 1e-3 * stroke.width) return;
        stroke.dashes = std::move(dashes);
        const double offset = user_units(style.dash_offset, v.diagonal(), style.font_size);
        stroke.dash_offset = std::fmod(std::fmod(offset, total) + total, total);
    }

    void add(drawn_path&& path) {
        if (path.outline.empty()) return;
        coordinates_ += path.outline.coordinates.size();
        if (over_limit()) return;
        if (sink_)
            (*sink_)(std::move(path));
        else
            out_.picture.paths.push_back(std::move(path));
    }

    // The path mapped into output pixels. A closed subpath ends with a line
    // back to its start; with retrace, its first segment is drawn once more,
    // so that the player's line, which never closes, joins there instead of
    // leaving two ends.
    static drawn_outline mapped_outline(const agg::path_storage& path, const agg::trans_affine& m,
                                        bool retrace) {
        drawn_outline out;
        // Each closing may add its edge and, with retrace, a cubic at most.
        std::size_t closings = 0;
        for (unsigned i = 0; i < path.total_vertices(); ++i)
            closings += agg::is_close(path.command(i)) ? 1 : 0;
        out.commands.reserve(path.total_vertices() + 2 * closings);
        out.coordinates.reserve(2 * path.total_vertices() + 8 * closings);
        double sx = 0, sy = 0;  // the subpath's start, mapped
        double px = 0, py = 0;  // the current point, mapped
        std::size_t first = 0;  // where the subpath's first segment starts
        bool has_first = false;
        const unsigned n = path.total_vertices();
        for (unsigned i = 0; i < n;) {
            double x, y;
            const unsigned cmd = path.vertex(i, &x, &y);
            if (agg::is_move_to(cmd)) {
                m.transform(&x, &y);
                out.move_to(x, y);
                sx = px = x;
                sy = py = y;
                first = out.commands.size();
                has_first = false;
                ++i;
            } else if (agg::is_line_to(cmd)) {
                m.transform(&x, &y);
                out.line_to(x, y);
                px = x;
                py = y;
                has_first = true;
                ++i;
            } else if (cmd == agg::path_cmd_curve3 && i + 1 < n) {
                double x2, y2;
                path.vertex(i + 1, &x2, &y2);
                m.transform(&x, &y);
                m.transform(&x2, &y2);
                out.quad_to(x, y, x2, y2);
                px = x2;
                py = y2;
                has_first = true;
                i += 2;
            } else if (cmd == agg::path_cmd_curve4 && i + 2 < n) {
                double x2, y2, x3, y3;
                path.vertex(i + 1, &x2, &y2);
                path.vertex(i + 2, &x3, &y3);
                m.transform(&x, &y);
                m.transform(&x2, &y2);
                m.transform(&x3, &y3);
                out.cubic_to(x, y, x2, y2, x3, y3);
                px = x3;
                py = y3;
                has_first = true;
                i += 3;
            } else {
                if (agg::is_close(cmd) && has_first) {
                    if (px != sx || py != sy) out.line_to(sx, sy);
                    if (retrace) repeat_command(out, first);
                    px = sx;
                    py = sy;
                }
                ++i;
            }
        }
        return out;
    }

    // Appends a copy of the segment that starts the subpath at index first
    // (the command after its move).
    static void repeat_command(drawn_outline& out, std::size_t first) {
        if (first >= out.commands.size()) return;
        std::size_t at = 0;
        for (std::size_t k = 0; k < first; ++k) at += outline_arity(out.commands[k]);
        const outline_command command = out.commands[first];
        const std::size_t n = outline_arity(command);
        out.commands.push_back(command);
        for (std::size_t k = 0; k < n; ++k) out.coordinates.push_back(out.coordinates[at + k]);
    }

    const xml_document& document_;
    faithful_options options_;
    const path_sink* sink_;
    style_cascade cascade_;
    std::unordered_map<std::string_view, const xml_element*> ids_;
    std::vector<const xml_element*> use_chain_;
    faithful_drawing out_;
    paint_resolver paints_;
    agg::path_storage shape_path_;
    std::unique_ptr<text::font_library> fonts_;  // made when the first text is met
    std::size_t coordinates_ = 0;
    std::size_t visits_ = 0;
};

}  // namespace

bool faithful_report::empty() const {
    return colour_glyphs + text_left_out + image + foreign_object + pattern + marker + filter +
                   too_deep + over_limit ==
               0 &&
           !clipped && !masked;
}

faithful_drawing read_faithfully(std::string_view document, const faithful_options& options) {
    const xml_document tree = read_xml(document);
    return converter(tree, options).run();
}

double written_tolerance(const faithful_options& options) {
    // Part of the tolerance goes to arcs becoming cubics, the rest to the
    // writer's cubics becoming quadratics.
    return 0.8 * options.tolerance;
}

faithful_drawing read_file_faithfully(const std::string& path, const faithful_options& options,
                                      const path_sink* sink) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                               &std::fclose);
    if (!file) throw unreadable_document("cannot open " + path);
    // A folder opens too, and fails at its first read.
    const xml_document tree = read_xml([&](char* buffer, std::size_t size) {
        const std::size_t n = std::fread(buffer, 1, size, file.get());
        if (std::ferror(file.get())) throw unreadable_document("cannot read " + path);
        return n;
    });
    return converter(tree, options, sink).run();
}

}  // namespace smith::faithful
