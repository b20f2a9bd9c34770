#include "faithful/faithful_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <memory>
#include <numbers>
#include <unordered_map>

#include "core/ascii_text.h"
#include "core/svg_scanner.h"
#include "faithful/clipping.h"
#include "faithful/geometry.h"
#include "faithful/gradients.h"
#include "faithful/markers.h"
#include "faithful/patterns.h"
#include "faithful/style.h"
#include "faithful/text_elements.h"
#include "faithful/values.h"
#include "geometry/affine.h"
#include "geometry/polygon_clipping.h"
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
// and a language applies when it is the reader's, or one names the other
// with a region ("en" and "en-GB").
bool conditions_pass(const xml_element& e, std::string_view language) {
    const std::string reader = to_lower(language);
    if (const std::string_view* ext = e.attribute("requiredExtensions"); ext && !trim(*ext).empty())
        return false;
    if (const std::string_view* languages = e.attribute("systemLanguage")) {
        std::string_view list = *languages;
        while (!list.empty()) {
            const std::size_t comma = list.find(',');
            const std::string lang = to_lower(trim(list.substr(0, comma)));
            if (!lang.empty() && (lang == reader || lang.rfind(reader + "-", 0) == 0 ||
                                  reader.rfind(lang + "-", 0) == 0))
                return true;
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
    bool clipped = false;        // drawn under a clip: strokes become outlines to cut
    bool clip_geometry = false;  // inside a clipPath: shapes give only their area
    // The region what is drawn will be cut to, when known before it is drawn.
    const geometry::region* clip_hint = nullptr;
    // The style of the shape that shows a marker, or of the use that shows
    // an element: where context-fill and context-stroke come from.
    const computed_style* context_style = nullptr;
};

// Whether a clipPath's child may add to its area.
bool may_clip(std::string_view name) {
    return is_shape(name) || name == "use" || name == "text";
}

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
          paints_(cascade_, ids_),
          grid_(written_tolerance(options)) {
        index_ids(*document.root);
        if (!sink_) out_.picture.paths.reserve(document.element_count);
        out_.report.too_deep = document.too_deep;
        out_.picture.tolerance = written_tolerance(options);
    }

    faithful_drawing run() {
        const xml_element& root = *document_.root;
        const computed_style initial;
        const computed_style root_style = cascade_.compute(root, initial);
        context c;
        const std::optional<view_box> box = read_view_box(root);
        viewport size = outer_size(root, box, root_style.font_size);
        c.view = box ? viewport{box->width, box->height} : size;
        c.view.font_size = root_style.font_size;
        c.opacity = root_style.opacity;
        if (box && size.width > 0 && size.height > 0)
            c.ctm = view_box_matrix(*box, aspect_of(root), 0, 0, size.width, size.height);
        if (box && (box->width <= 0 || box->height <= 0)) return std::move(out_);
        double scale = options_.scale;
        if (options_.fit_width > 0 && options_.fit_height > 0 && size.width > 0 && size.height > 0)
            scale *= std::min(options_.fit_width / size.width, options_.fit_height / size.height);
        c.ctm *= agg::trans_affine_scaling(scale);
        out_.width = size.width * scale;
        out_.height = size.height * scale;
        if (root_style.display_none) return std::move(out_);
        // With neither a size nor a view box, fitting takes the ink's box.
        const bool fit_ink = options_.fit_width > 0 && options_.fit_height > 0 && !box &&
                             !(size.width > 0) && !(size.height > 0);
        if (fit_ink) captures_.emplace_back();
        const xml_element* clip = element_of_kind(root_style.clip_path, "clipPath");
        const xml_element* mask = element_of_kind(root_style.mask, "mask");
        context clipped = c;
        clipped.clipped = clip || mask;
        const auto draw = [&] {
            if (!clip) return visit_children(root, root_style, clipped);
            draw_clipped([&] { visit_children(root, root_style, clipped); },
                         [&](const capture& content) { return clip_region(*clip, c, content); });
        };
        if (mask)
            draw_masked(*mask, c, draw);
        else
            draw();
        if (fit_ink) {
            capture drawn = std::move(captures_.back());
            captures_.pop_back();
            fit_to_ink(drawn.paths);
        }
        return std::move(out_);
    }

    // Moves the ink's box (lines included) to the origin and scales it to
    // fit the fitting box, as renderers size a drawing that gives no size.
    void fit_to_ink(std::vector<drawn_path>& paths) {
        double x1 = INFINITY, y1 = INFINITY, x2 = -INFINITY, y2 = -INFINITY;
        for (const drawn_path& p : paths) {
            const double half =
                p.line.paint.kind == drawn_paint::none ? 0 : std::max(p.line.width, 1.0) / 2;
            const auto& xy = p.outline.coordinates;
            for (std::size_t i = 0; i + 1 < xy.size(); i += 2) {
                x1 = std::min(x1, xy[i] - half), x2 = std::max(x2, xy[i] + half);
                y1 = std::min(y1, xy[i + 1] - half), y2 = std::max(y2, xy[i + 1] + half);
            }
        }
        if (!(x2 > x1) || !(y2 > y1)) return;
        const double s = std::min(options_.fit_width / (x2 - x1), options_.fit_height / (y2 - y1));
        agg::trans_affine m = agg::trans_affine_translation(-x1, -y1);
        m *= agg::trans_affine_scaling(s);
        out_.width = (x2 - x1) * s;
        out_.height = (y2 - y1) * s;
        for (drawn_path& p : paths) {
            auto& xy = p.outline.coordinates;
            for (std::size_t i = 0; i + 1 < xy.size(); i += 2) m.transform(&xy[i], &xy[i + 1]);
            p.line.width *= s;
            p.fill.ramp.matrix *= m;
            p.line.paint.ramp.matrix *= m;
            add(std::move(p));
        }
    }

private:
    void index_ids(const xml_element& e) {
        if (const std::string_view* id = e.attribute("id")) ids_.emplace(*id, &e);
        for (const auto& child : e.children) index_ids(*child);
    }

    // The element of that id, when it is one of that kind.
    const xml_element* element_of_kind(const std::string& id, std::string_view kind) const {
        if (id.empty()) return nullptr;
        const auto it = ids_.find(id);
        return it == ids_.end() || it->second->foreign || it->second->name != kind ? nullptr
                                                                                   : it->second;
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
        if (!conditions_pass(e, options_.language)) return;
        if (c.clip_geometry && !may_clip(e.name)) return;
        const computed_style style = cascade_.compute(e, parent);
        if (style.display_none) return;
        note_effects(style);
        context inner = c;
        inner.ctm = style.transform_about_origin(c.view.width, c.view.height);
        inner.ctm *= c.ctm;
        inner.opacity *= style.opacity;
        inner.view.font_size = style.font_size;
        const xml_element* clip = element_of_kind(style.clip_path, "clipPath");
        const xml_element* mask = c.clip_geometry ? nullptr : element_of_kind(style.mask, "mask");
        if (mask && std::find(mask_chain_.begin(), mask_chain_.end(), mask) != mask_chain_.end())
            mask = nullptr;  // a mask met inside its own content
        if (!clip && !mask) return draw_element(e, style, c, inner);
        context outer_clipped = c, inner_clipped = inner;
        outer_clipped.clipped = inner_clipped.clipped = true;
        std::optional<geometry::region> hint;
        if (clip && user_space_clip(*clip)) hint = clip_region(*clip, inner, capture{});
        if (hint) outer_clipped.clip_hint = inner_clipped.clip_hint = &*hint;
        // Clips and masks lie in the element's user space: a use's x and y
        // move only what it shows.
        const auto clipped = [&] {
            if (!clip) return draw_element(e, style, outer_clipped, inner_clipped);
            draw_clipped(
                [&] { draw_element(e, style, outer_clipped, inner_clipped); },
                [&](const capture& content) { return clip_region(*clip, inner, content); });
        };
        if (mask)
            draw_masked(*mask, inner, clipped);
        else
            clipped();
    }

    // Draws the element itself; c is its parent's context, inner its own.
    void draw_element(const xml_element& e, const computed_style& style, const context& c,
                      const context& inner) {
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
                if (child->foreign || is_never_drawn(child->name) ||
                    !conditions_pass(*child, options_.language))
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
    }

    // Draws what draw draws through a mask. A mask that lets everything
    // through where it paints (opaque white, or opaque under mask-type
    // alpha) is a clip to what it paints within its box; any other scales
    // each masked path's alpha by the mask's mean over that path.
    template <class Draw>
    void draw_masked(const xml_element& mask, const context& c, const Draw& draw) {
        captures_.emplace_back();
        draw();
        capture content = std::move(captures_.back());
        captures_.pop_back();
        std::optional<box> bounds;
        const auto user = [&](const char* units_name, bool bounding_by_default,
                              agg::trans_affine& m) {
            const std::string_view* units = mask.attribute(units_name);
            // An invalid value counts as the default.
            const bool bounding = !units                ? bounding_by_default
                                  : bounding_by_default ? trim(*units) != "userSpaceOnUse"
                                                        : trim(*units) == "objectBoundingBox";
            if (!bounding) return true;
            if (!bounds) bounds = captured_box(content, c.ctm);
            if (!bounds || !(bounds->x2 > bounds->x1) || !(bounds->y2 > bounds->y1)) return false;
            m = box_units(*bounds);
            return true;
        };
        agg::trans_affine area_units, content_units;
        if (!user("maskUnits", true, area_units) || !user("maskContentUnits", false, content_units))
            return;  // a box of no size shows nothing
        const std::string_view* area_units_name = mask.attribute("maskUnits");
        const bool unit_box = !area_units_name || trim(*area_units_name) != "userSpaceOnUse";
        const viewport frame = unit_box ? viewport{1, 1} : c.view;
        const double x = length_of(mask, "x", axis::x, frame, -0.1 * frame.width);
        const double y = length_of(mask, "y", axis::y, frame, -0.1 * frame.height);
        const double w = length_of(mask, "width", axis::x, frame, 1.2 * frame.width);
        const double h = length_of(mask, "height", axis::y, frame, 1.2 * frame.height);
        if (!(w > 0) || !(h > 0)) return;
        area_units *= c.ctm;
        const geometry::region frame_region = rectangle_region(grid_, x, y, w, h, area_units);

        context inside;
        inside.ctm = content_units;
        inside.ctm *= c.ctm;
        inside.view = c.view;
        inside.clipped = true;
        const computed_style& style = paints_.style_in_tree(mask);
        mask_chain_.push_back(&mask);
        captures_.emplace_back();
        visit_children(mask, style, inside);
        const capture painted = std::move(captures_.back());
        captures_.pop_back();
        mask_chain_.pop_back();

        const std::string_view* type = mask.attribute("mask-type");
        const bool alpha_mask = type && trim(*type) == "alpha";
        bool a_clip = true;
        std::vector<std::pair<geometry::region, double>> pieces;  // where it paints, how much
        for (const drawn_path& p : painted.paths) {
            a_clip = a_clip && lets_all_through(p.fill, alpha_mask);
            pieces.emplace_back(
                geometry::intersection(grid_.area_of(p.outline, p.even_odd), frame_region),
                mask_value(p.fill, alpha_mask));
        }
        if (a_clip) {
            geometry::region shown;
            for (const auto& piece : pieces) shown = geometry::united(shown, piece.first);
            for (drawn_path& p : content.paths) add(clipped_path(std::move(p), shown, grid_));
            return;
        }
        // Mask paths that do not overlap each let through their own value,
        // or fade along their own gradient (a fade is how reflections are
        // drawn): each solid fill is cut into a piece per mask path.
        const bool apart = pieces_apart(pieces);
        bool approximated = false;
        for (drawn_path& p : content.paths) {
            if (apart && p.fill.kind == drawn_paint::solid) {
                for (std::size_t i = 0; i < pieces.size(); ++i) {
                    const drawn_paint& through = painted.paths[i].fill;
                    drawn_path piece = p;
                    if (std::optional<drawn_paint> faded = faded_by(p.fill, through, alpha_mask)) {
                        approximated = approximated || !opaque_stops(through);
                        piece.fill = std::move(*faded);
                    } else {
                        scale_alpha(piece.fill, pieces[i].second);
                    }
                    piece = clipped_path(std::move(piece), pieces[i].first, grid_);
                    if (!piece.outline.commands.empty()) add(std::move(piece));
                }
                continue;
            }
            approximated = true;
            const geometry::region masked = grid_.area_of(p.outline, p.even_odd);
            const double whole = grid_.area(masked);
            double through = 0;
            for (const auto& [region, value] : pieces)
                through += value * grid_.area(geometry::intersection(masked, region));
            scale_alpha(p.fill, whole > 0 ? through / whole : 0);
            add(std::move(p));
        }
        if (approximated) ++out_.report.masks_approximated;
    }

    // Whether a mask's painted pieces (a few) lie apart: then each point of
    // the mask takes one piece's value.
    bool pieces_apart(const std::vector<std::pair<geometry::region, double>>& pieces) const {
        constexpr std::size_t most = 16;
        if (pieces.size() > most) return false;
        for (std::size_t i = 0; i < pieces.size(); ++i)
            for (std::size_t j = i + 1; j < pieces.size(); ++j)
                if (grid_.area(geometry::intersection(pieces[i].first, pieces[j].first)) > 0)
                    return false;
        return true;
    }

    static bool opaque_stops(const drawn_paint& paint) {
        return std::all_of(paint.ramp.stops.begin(), paint.ramp.stops.end(),
                           [](const drawn_stop& s) { return s.colour.a == 255; });
    }

    // Draws what draw draws, caught whole and then cut to the region that
    // region_of gives for it (nothing when the clip cannot be applied).
    template <class Draw, class RegionOf>
    void draw_clipped(const Draw& draw, const RegionOf& region_of) {
        captures_.emplace_back();
        draw();
        capture content = std::move(captures_.back());
        captures_.pop_back();
        const std::optional<geometry::region> clip = region_of(content);
        for (drawn_path& path : content.paths)
            add(clip ? clipped_path(std::move(path), *clip, grid_) : std::move(path));
    }

    // Whether a clip path's region depends on the user space it is used in
    // alone, not on the box of what it clips.
    bool user_space_clip(const xml_element& clip) {
        const std::string_view* units = clip.attribute("clipPathUnits");
        return !(units && trim(*units) == "objectBoundingBox") &&
               paints_.style_in_tree(clip).clip_path.empty();
    }

    // The region a clipPath leaves visible of content drawn in the user
    // space c sets up; nothing when the clip path refers to itself.
    std::optional<geometry::region> clip_region(const xml_element& clip, const context& c,
                                                const capture& content) {
        if (std::find(clip_chain_.begin(), clip_chain_.end(), &clip) != clip_chain_.end())
            return std::nullopt;
        const computed_style& style = paints_.style_in_tree(clip);
        context inside;
        inside.view = c.view;
        inside.clipped = inside.clip_geometry = true;
        const std::string_view* units = clip.attribute("clipPathUnits");
        if (units && trim(*units) == "objectBoundingBox") {
            const std::optional<box> b = captured_box(content, c.ctm);
            if (!b || !(b->x2 > b->x1) || !(b->y2 > b->y1)) return geometry::region{};
            inside.ctm = box_units(*b);
        }
        inside.ctm *= style.transform_about_origin(c.view.width, c.view.height);
        inside.ctm *= c.ctm;
        const auto cached = clip_cache_.find(&clip);
        const bool reusable = user_space_clip(clip);
        if (reusable && cached != clip_cache_.end() && cached->second.first.is_equal(inside.ctm))
            return cached->second.second;

        clip_chain_.push_back(&clip);
        captures_.emplace_back();
        for (const auto& child : clip.children) visit(*child, style, inside);
        const capture shapes = std::move(captures_.back());
        captures_.pop_back();
        geometry::region area;
        for (const drawn_path& path : shapes.paths)
            area = geometry::united(area, grid_.area_of(path.outline, path.even_odd));
        // A clip path may be clipped itself, in the same user space.
        if (const xml_element* outer = element_of_kind(style.clip_path, "clipPath"))
            if (std::optional<geometry::region> r = clip_region(*outer, c, content))
                area = geometry::intersection(area, *r);
        clip_chain_.pop_back();
        if (reusable) clip_cache_[&clip] = {inside.ctm, area};
        return area;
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
        if (style.overflow_visible) return visit_children(e, style, inner);
        // Content beyond the viewport is cut off, unless overflow shows it.
        inner.clipped = true;
        const std::array<double, 4> cut = style.viewport_clip(x, y, w, h);
        draw_clipped([&] { visit_children(e, style, inner); },
                     [&](const capture&) {
                         return rectangle_region(grid_, cut[0], cut[1], cut[2], cut[3], c.ctm);
                     });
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
        inner.ctm *= style.transform_about_origin(c.view.width, c.view.height);
        inner.ctm *= c.ctm;
        inner.opacity *= style.opacity;
        inner.context_style = &style;
        use_chain_.push_back(&use);
        if (target->name == "symbol" || target->name == "svg") {
            ++visits_;
            if (!c.clip_geometry && !over_limit() && conditions_pass(*target, options_.language)) {
                const computed_style shown = cascade_.compute(*target, style);
                if (!shown.display_none) {
                    note_effects(shown);
                    context symbol = inner;
                    symbol.opacity *= shown.opacity;
                    nested_viewport(*target, use, shown, symbol, c.view);
                }
            }
        } else if (!c.clip_geometry || is_shape(target->name) || target->name == "text") {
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
            has_rx = has_rx && rx >= 0;  // a negative radius counts as auto
            has_ry = has_ry && ry >= 0;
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
        paint_path(
            path, e.name != "line",
            has_markers(style) && e.name != "rect" && e.name != "circle" && e.name != "ellipse",
            style, c);
    }

    // Fills (when fills) and strokes a path of user units as style says, with
    // markers on its vertices when marked.
    void paint_path(agg::path_storage& path, bool fills, bool marked, const computed_style& style,
                    const context& c) {
        std::optional<std::optional<box>> bounds;  // worked out when a gradient needs it
        const auto bbox = [&]() -> std::optional<box> {
            if (!bounds) bounds = bounding_box(path);
            return *bounds;
        };
        if (!captures_.empty())
            if (const std::optional<box> b = bbox()) note_box(captures_, *b, c.ctm);
        if (c.clip_geometry) return draw_clip_area(path, style, c);
        // Worked out before anything is drawn: a marker's shapes reuse the path.
        std::vector<marker_vertex> vertices;
        if (marked) vertices = marker_vertices(path);
        const auto [fill_value, fill_colour] = in_context(style.fill, style.color, c);
        const auto [stroke_value, stroke_colour] = in_context(style.stroke, style.color, c);
        const xml_element* fill_pattern = fills ? pattern_of(fill_value) : nullptr;
        const xml_element* stroke_pattern = pattern_of(stroke_value);
        const std::array<paint_layer, 3>& order = style.paint_order;
        // A pattern's shapes and markers drawn before the end reuse the path
        // too: this shape keeps a copy then.
        const bool copied = fill_pattern || stroke_pattern ||
                            (!vertices.empty() && order[2] != paint_layer::markers);
        agg::path_storage kept;
        if (copied) {
            bbox();
            kept = path;
        }
        agg::path_storage& shape = copied ? kept : path;

        const paint_target target{c.ctm, c.view.width, c.view.height, bbox};
        drawn_paint fill;
        if (fills && !fill_pattern)
            fill = paints_.resolve(fill_value, fill_colour, style.fill_opacity * c.opacity, target);
        drawn_paint stroke_paint = stroke_pattern
                                       ? solid_placeholder()
                                       : paints_.resolve(stroke_value, stroke_colour,
                                                         style.stroke_opacity * c.opacity, target);
        const double width = user_units(style.stroke_width, c.view.diagonal(), style.font_size);
        if (!(width > 0)) stroke_paint = {};

        stroke_geometry stroke{width, style.line_cap, style.line_join, style.miter_limit, {}, 0};
        if (stroke_paint.kind != drawn_paint::none) dash_pattern(style, c.view, stroke);
        const double pixels = width * largest_scale(c.ctm);
        const bool joins_beyond_player =
            style.line_join == line_join::miter_clip || style.line_join == line_join::arcs;
        const bool as_outline =
            stroke_paint.kind != drawn_paint::none &&
            (c.clipped || stroke_pattern || !stroke.dashes.empty() || !is_similarity(c.ctm) ||
             joins_beyond_player || pixels > 255 || pixels < 0.1);

        // Caps of subpaths of no length are drawn in the line's paint.
        const drawn_paint dot_paint = style.line_cap != line_cap::butt && stroke.dashes.empty() &&
                                              stroke_paint.kind != drawn_paint::none &&
                                              !stroke_pattern
                                          ? stroke_paint
                                          : drawn_paint{};
        drawn_line line;  // the player's line, when it draws this one
        if (stroke_paint.kind != drawn_paint::none && !as_outline)
            line = drawn_line{stroke_paint, pixels, style.line_cap, style.line_join,
                              style.miter_limit};
        // The player draws a path's line over its fill: one path for both
        // when the line comes right after the fill.
        const auto at = [&](paint_layer l) { return std::find(order.begin(), order.end(), l); };
        const bool line_with_fill = at(paint_layer::stroke) == at(paint_layer::fill) + 1;
        const auto paint_fill = [&] {
            if (fill_pattern && bbox()) {
                const geometry::region area =
                    grid_.area_of(mapped_outline(shape, c.ctm, false), style.even_odd);
                draw_pattern(*fill_pattern, area, *bbox(), style.fill_opacity * c.opacity, c);
            }
            drawn_path drawn;
            drawn.even_odd = style.even_odd;
            drawn.fill = fill;
            if (line_with_fill) drawn.line = line;
            add_shape_path(std::move(drawn), shape, c);
        };
        const auto paint_stroke = [&] {
            if (!line_with_fill) {
                drawn_path drawn;
                drawn.line = line;
                add_shape_path(std::move(drawn), shape, c);
            }
            if (dot_paint.kind != drawn_paint::none) draw_cap_dots(shape, stroke, dot_paint, c);
            if (!as_outline) return;
            // A stroke wholly outside a clip known beforehand needs no outline:
            // nothing of it lies farther out than its joins' miters reach.
            const double reach = pixels / 2 * std::max(style.miter_limit, std::sqrt(2.0));
            if (c.clip_hint &&
                grid_.misses(mapped_outline(shape, c.ctm, false), reach, *c.clip_hint))
                return;
            drawn_path outline;
            outline.outline = stroke_near_clip(shape, stroke, reach, c);
            outline.fill = stroke_paint;
            if (!stroke_pattern) {
                add(std::move(outline));
            } else if (bbox()) {
                const geometry::region area = grid_.area_of(outline.outline, false);
                draw_pattern(*stroke_pattern, area, *bbox(), style.stroke_opacity * c.opacity, c);
            }
        };
        for (const paint_layer layer : order) {
            if (layer == paint_layer::fill) paint_fill();
            if (layer == paint_layer::stroke) paint_stroke();
            if (layer == paint_layer::markers && !vertices.empty())
                draw_markers(vertices, style, width, c);
        }
    }

    // A stroke's outline; under a clip known beforehand, only where the
    // stroke comes within its reach of the clip's box, since the rest is cut
    // away (a long line crossing a small clip is outlined near it alone).
    drawn_outline stroke_near_clip(agg::path_storage& shape,
                                   const geometry::stroke_geometry& stroke, double reach,
                                   const context& c) const {
        const std::optional<std::array<double, 4>> box =
            c.clip_hint ? grid_.pixel_box(*c.clip_hint) : std::nullopt;
        if (!box || !std::isfinite(reach))
            return stroke_outline(shape, stroke, c.ctm, options_.tolerance);
        const double margin = reach + 2 * grid_.step() + options_.tolerance;
        const geometry::pixel_box near{(*box)[0] - margin, (*box)[1] - margin, (*box)[2] + margin,
                                       (*box)[3] + margin};
        return geometry::stroke_outline_near(shape, stroke, c.ctm, options_.tolerance, near);
    }

    // The shape's own path, when it paints a fill or a line.
    void add_shape_path(drawn_path&& drawn, const agg::path_storage& shape, const context& c) {
        if (drawn.fill.kind == drawn_paint::none && drawn.line.paint.kind == drawn_paint::none)
            return;
        drawn.outline = mapped_outline(shape, c.ctm, drawn.line.paint.kind != drawn_paint::none);
        add(std::move(drawn));
    }

    // context-fill and context-stroke as the paint (and color) of the
    // element that shows this one; any other paint as it is.
    static std::pair<const paint_value&, agg::rgba8> in_context(const paint_value& paint,
                                                                agg::rgba8 colour,
                                                                const context& c) {
        static const paint_value nothing;
        const computed_style* from = c.context_style;
        if (paint.kind == paint_value::context_fill)
            return {from ? from->fill : nothing, from ? from->color : colour};
        if (paint.kind == paint_value::context_stroke)
            return {from ? from->stroke : nothing, from ? from->color : colour};
        return {paint, colour};
    }

    static drawn_paint solid_placeholder() {
        drawn_paint p;
        p.kind = drawn_paint::solid;
        return p;
    }

    // The pattern a paint names, if it names one.
    const xml_element* pattern_of(const paint_value& paint) const {
        return paint.kind == paint_value::reference ? element_of_kind(paint.id, "pattern")
                                                    : nullptr;
    }

    // A pattern painted over area (in output pixels) of a shape whose box in
    // user space is shape_box: each tile's content cut to the tile and to
    // the area. Past max_pattern_tiles tiles, the area is painted with the
    // tile's mean colour instead, and counted.
    void draw_pattern(const xml_element& pattern, const geometry::region& area,
                      const box& shape_box, double opacity, const context& c) {
        if (area.empty() || std::find(pattern_chain_.begin(), pattern_chain_.end(), &pattern) !=
                                pattern_chain_.end())
            return;  // a pattern met inside its own tile paints nothing
        pattern_source source = pattern_source_of(pattern, ids_);
        if (source.transformed) {
            const computed_style& transformed = paints_.style_in_tree(*source.transformed);
            source.origin_x = transformed.origin_x;
            source.origin_y = transformed.origin_y;
        }
        const std::optional<pattern_tiling> tiling =
            tiling_of(source, shape_box, c.view.width, c.view.height);
        if (!tiling) return;
        const computed_style& style = paints_.style_in_tree(*source.content);
        agg::trans_affine to_pixels = tiling->to_user;
        to_pixels *= c.ctm;
        const box& t = tiling->tile;
        const double w = t.x2 - t.x1, h = t.y2 - t.y1;
        context inside;
        inside.view = c.view;
        inside.opacity = opacity;
        inside.clipped = true;
        pattern_chain_.push_back(&pattern);
        const auto tile_region = [&](long column, long row) {
            return rectangle_region(grid_, t.x1 + column * w, t.y1 + row * h, w, h, to_pixels);
        };
        if (tiling->count() > max_pattern_tiles) {
            // One tile's content, for its mean colour over the tile.
            captures_.emplace_back();
            inside.ctm = tiling->content_of(0, 0);
            inside.ctm *= c.ctm;
            const geometry::region tile = tile_region(0, 0);
            draw_clipped([&] { visit_children(*source.content, style, inside); },
                         [&](const capture&) { return tile; });
            const capture one = std::move(captures_.back());
            captures_.pop_back();
            drawn_path mean;
            mean.outline = grid_.outline_of(area);
            mean.fill = mean_paint(one.paths, grid_.area(tile), grid_);
            ++out_.report.patterns_approximated;
            add(std::move(mean));
        } else {
            const auto draw_tiles = [&] {
                for (long row = tiling->first_row; row < tiling->first_row + tiling->rows; ++row)
                    for (long column = tiling->first_column;
                         column < tiling->first_column + tiling->columns; ++column) {
                        // Each tile counts as an element shown, drawn or not.
                        ++visits_;
                        if (over_limit()) return;
                        const geometry::region shown =
                            geometry::intersection(tile_region(column, row), area);
                        if (shown.empty()) continue;
                        inside.ctm = tiling->content_of(column, row);
                        inside.ctm *= c.ctm;
                        draw_clipped([&] { visit_children(*source.content, style, inside); },
                                     [&](const capture&) { return shown; });
                    }
            };
            draw_tiles();
        }
        pattern_chain_.pop_back();
    }

    // Markers over the fill and the line, in the order of their vertices.
    void draw_markers(const std::vector<marker_vertex>& vertices, const computed_style& style,
                      double stroke_width, const context& c) {
        const xml_element* start = element_of_kind(style.marker_start, "marker");
        const xml_element* mid = element_of_kind(style.marker_mid, "marker");
        const xml_element* end = element_of_kind(style.marker_end, "marker");
        for (const marker_vertex& v : vertices) {
            const xml_element* m = v.slot == marker_slot::start ? start
                                   : v.slot == marker_slot::end ? end
                                                                : mid;
            if (!m) continue;
            // Each marker shown counts as an element shown, content or not.
            ++visits_;
            if (over_limit()) return;
            draw_marker(*m, v, style, stroke_width, c);
        }
    }

    // One marker's content, its viewport placed on the vertex: refX/refY
    // there, turned as orient says, scaled by the line's width in
    // strokeWidth units, and cut at the viewport unless overflow shows it.
    void draw_marker(const xml_element& marker, const marker_vertex& v,
                     const computed_style& shape_style, double stroke_width, const context& c) {
        if (std::find(marker_chain_.begin(), marker_chain_.end(), &marker) != marker_chain_.end())
            return;
        const double w = length_of(marker, "markerWidth", axis::x, c.view, 3);
        const double h = length_of(marker, "markerHeight", axis::y, c.view, 3);
        if (!(w > 0) || !(h > 0)) return;
        const std::optional<view_box> box = read_view_box(marker);
        if (box && (box->width <= 0 || box->height <= 0)) return;
        const agg::trans_affine fit =
            box ? view_box_matrix(*box, aspect_of(marker), 0, 0, w, h) : agg::trans_affine();
        double ref_x = length_of(marker, "refX", axis::x, c.view, 0);
        double ref_y = length_of(marker, "refY", axis::y, c.view, 0);
        fit.transform(&ref_x, &ref_y);

        const std::string_view* units = marker.attribute("markerUnits");
        const bool user_units = units && trim(*units) == "userSpaceOnUse";
        agg::trans_affine place = agg::trans_affine_translation(-ref_x, -ref_y);
        place *= agg::trans_affine_scaling(user_units ? 1 : stroke_width);
        place *= agg::trans_affine_rotation(orient_angle(marker, v));
        place *= agg::trans_affine_translation(v.x, v.y);
        place *= c.ctm;

        const computed_style& style = paints_.style_in_tree(marker);
        context inside = c;
        inside.context_style = &shape_style;
        inside.ctm = fit;
        inside.ctm *= place;
        inside.view = box ? viewport{box->width, box->height} : viewport{w, h};
        marker_chain_.push_back(&marker);
        if (style.overflow_visible) {
            visit_children(marker, style, inside);
        } else {
            inside.clipped = true;
            const std::array<double, 4> cut = style.viewport_clip(0, 0, w, h);
            draw_clipped([&] { visit_children(marker, style, inside); },
                         [&](const capture&) {
                             return rectangle_region(grid_, cut[0], cut[1], cut[2], cut[3], place);
                         });
        }
        marker_chain_.pop_back();
    }

    static double orient_angle(const xml_element& marker, const marker_vertex& v) {
        const std::string_view* orient = marker.attribute("orient");
        if (!orient) return 0;
        const std::string_view o = trim(*orient);
        if (o == "auto") return v.bisector();
        if (o == "auto-start-reverse")
            return v.bisector() + (v.slot == marker_slot::start ? std::numbers::pi : 0);
        return parse_orient_angle(o).value_or(0);
    }

    static bool has_markers(const computed_style& style) {
        return !style.marker_start.empty() || !style.marker_mid.empty() ||
               !style.marker_end.empty();
    }

    // A shape inside a clipPath: its area under clip-rule, whatever its paint.
    void draw_clip_area(const agg::path_storage& path, const computed_style& style,
                        const context& c) {
        drawn_path area;
        area.outline = mapped_outline(path, c.ctm, false);
        area.even_odd = style.clip_even_odd;
        area.fill.kind = drawn_paint::solid;
        add(std::move(area));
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
            if (own.visible) paint_path(piece.outline, true, false, own, c);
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
        if (!captures_.empty())
            captures_.back().paths.push_back(std::move(path));
        else if (sink_)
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
    geometry::polygon_grid grid_;
    std::vector<capture> captures_;                  // innermost last
    std::vector<const xml_element*> clip_chain_;     // the clip paths being worked out
    std::vector<const xml_element*> marker_chain_;   // the markers being drawn
    std::vector<const xml_element*> mask_chain_;     // the masks being worked out
    std::vector<const xml_element*> pattern_chain_;  // the patterns being drawn
    // Each clip path's region at the transform it was last worked out for:
    // many shapes often share one clip.
    std::unordered_map<const xml_element*, std::pair<agg::trans_affine, geometry::region>>
        clip_cache_;
    std::unique_ptr<text::font_library> fonts_;  // made when the first text is met
    std::size_t coordinates_ = 0;
    std::size_t visits_ = 0;
};

}  // namespace

bool faithful_report::empty() const {
    return colour_glyphs + text_left_out + image + foreign_object + filter + too_deep + over_limit +
               masks_approximated + patterns_approximated ==
           0;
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
