#include "bas/bas_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <vector>

#include "bas/borders.h"
#include "bas/path_data.h"
#include "bas/solid_paint.h"
#include "bas/stage_placement.h"
#include "bas/winding.h"

namespace smith::bas {
namespace {

// One def path: its outline, its fill and its border.
struct bas_shape {
    std::vector<subpath> geometry;
    solid_colour fill{0, 0};
    solid_colour border{0, 0};
    double border_width = 0;  ///< pixels; 0: none
};

bool painted(const drawn_paint& p) {
    return p.kind != drawn_paint::none;
}

// The shapes one path of the drawing becomes: itself, with its line as the
// border where the border draws the same, and the line's outline filled
// after it where it does not.
void add_shapes(const drawn_path& path, double tolerance, bas_report& report,
                std::vector<bas_shape>& shapes) {
    const bool lined = painted(path.line.paint);
    bas_shape shape;
    shape.geometry = split_subpaths(path.outline, lined);
    if (painted(path.fill)) {
        if (path.fill.kind == drawn_paint::gradient) ++report.gradients;
        shape.fill = solid_of(path.fill, shape.geometry, path.even_odd);
        if (path.even_odd && !even_odd_as_non_zero(shape.geometry)) ++report.even_odd;
    }
    std::vector<subpath> outline;
    if (lined) {
        if (drawable_as_border(path.line, shape.geometry)) {
            shape.border_width = path.line.width;
        } else {
            outline = border_outline(path.line, shape.geometry, tolerance);
        }
        if (path.line.paint.kind == drawn_paint::gradient) ++report.gradients;
        // A gradient line's mean is taken over the area the line covers.
        const std::vector<subpath>& area =
            outline.empty() && path.line.paint.kind == drawn_paint::gradient
                ? border_outline(path.line, shape.geometry, tolerance)
                : outline;
        shape.border = solid_of(path.line.paint, area, false);
    }
    const solid_colour line_colour = shape.border;
    if (painted(path.fill) || shape.border_width > 0) shapes.push_back(shape);
    if (!outline.empty()) shapes.push_back({std::move(outline), line_colour, {0, 0}, 0});
}

// The fewest decimals that give back the same 8-bit alpha.
std::string alpha_text(double alpha) {
    const long level = std::lround(std::clamp(alpha, 0.0, 1.0) * 255);
    for (int decimals = 0; decimals < 3; ++decimals) {
        const std::string text = decimal(level / 255.0, decimals);
        double back = 0;
        std::from_chars(text.data(), text.data() + text.size(), back);
        if (std::lround(back * 255) == level) return text;
    }
    return decimal(level / 255.0, 3);
}

std::string colour_text(unsigned rgb) {
    char buffer[16];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, rgb, 16);
    return "0x" + std::string(buffer, r.ptr);
}

// The view box in grid steps: every shape with all its border covers (the
// player clips at the view box, half of a border on its edge and the tips of
// its miters included), within the page when there is one.
std::array<long long, 4> view_box(const std::vector<bas_shape>& shapes, const bas_placement& p,
                                  double step) {
    bounds all;
    for (const bas_shape& s : shapes) all.add(border_bounds(s.geometry, s.border_width));
    if (all.empty) return {0, 0, 1, 1};
    if (p.page_width > 0 && p.page_height > 0) {
        all.min_x = std::clamp(all.min_x, 0.0, p.page_width);
        all.min_y = std::clamp(all.min_y, 0.0, p.page_height);
        all.max_x = std::clamp(all.max_x, all.min_x, p.page_width);
        all.max_y = std::clamp(all.max_y, all.min_y, p.page_height);
    }
    const long long x0 = grid_units(std::floor(all.min_x / step) * step, step);
    const long long y0 = grid_units(std::floor(all.min_y / step) * step, step);
    const long long x1 = grid_units(std::ceil(all.max_x / step) * step, step);
    const long long y1 = grid_units(std::ceil(all.max_y / step) * step, step);
    return {x0, y0, std::max(x1 - x0, 1LL), std::max(y1 - y0, 1LL)};
}

void translate(std::vector<subpath>& subpaths, double dx, double dy) {
    for (subpath& s : subpaths) {
        s.start_x += dx;
        s.start_y += dy;
        for (std::size_t i = 0; i + 1 < s.coordinates.size(); i += 2) {
            s.coordinates[i] += dx;
            s.coordinates[i + 1] += dy;
        }
    }
}

// The view box every path of the drawing shares, from (0, 0).
std::string view_box_property(const std::array<long long, 4>& box) {
    return " viewBox=\"0 0 " + std::to_string(box[2]) + ' ' + std::to_string(box[3]) + '"';
}

std::string paint_properties(const bas_shape& s, double step) {
    std::string out;
    if (s.fill.alpha > 0 && s.fill.rgb != 0xffffff) out += " fillColor=" + colour_text(s.fill.rgb);
    if (const std::string a = alpha_text(s.fill.alpha); a != "1") out += " fillAlpha=" + a;
    if (s.border_width > 0) {
        out += " borderWidth=" + decimal(s.border_width / step);
        if (s.border.rgb != 0) out += " borderColor=" + colour_text(s.border.rgb);
        if (const std::string a = alpha_text(s.border.alpha); a != "1") out += " borderAlpha=" + a;
    }
    return out;
}

}  // namespace

std::string write_bas(const drawing& picture, const bas_placement& placement, bas_report& report) {
    std::vector<bas_shape> shapes;
    for (const drawn_path& path : picture.paths)
        add_shapes(path, picture.tolerance, report, shapes);

    const double step = grid_step(picture.tolerance);
    const std::array<long long, 4> box = view_box(shapes, placement, step);
    report.view_box[0] = static_cast<double>(box[0]) * step;
    report.view_box[1] = static_cast<double>(box[1]) * step;
    report.view_box[2] = static_cast<double>(box[0] + box[2]) * step;
    report.view_box[3] = static_cast<double>(box[1] + box[3]) * step;
    const stage_box placed = place_on_stage(placement, static_cast<double>(box[2]) * step,
                                            static_cast<double>(box[3]) * step);
    report.on_stage[0] = placed.left / stage_width * 100;
    report.on_stage[1] = placed.top / stage_height * 100;
    report.on_stage[2] = (placed.left + placed.pixel_width) / stage_width * 100;
    report.on_stage[3] = (placed.top + placed.pixel_height) / stage_height * 100;
    const std::string shared = view_box_property(box) + child_width(placed);
    const std::string name = placement.name.empty() ? "drawing" : placement.name;
    const std::string duration = lifetime(placement);

    std::string out = parent_definition(name, placed, placement);
    std::size_t index = 0;
    for (bas_shape& s : shapes) {
        translate(s.geometry, -static_cast<double>(box[0]) * step,
                  -static_cast<double>(box[1]) * step);
        const std::string d = path_data(s.geometry, step, s.border_width == 0);
        if (d.empty()) continue;
        ++index;
        out += "def path " + name + std::to_string(index) + " {d=\"" + d + '"' + shared +
               paint_properties(s, step) + duration + " parent=\"" + name + "\"}\n";
    }
    return out + animation_chain(name, placed, placement);
}

std::string bas_name(std::string_view text) {
    std::string name;
    for (const char c : text) {
        const bool word =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        name += word ? c : '_';
    }
    if (name.empty() || (name[0] >= '0' && name[0] <= '9')) name.insert(name.begin(), '_');
    // The words of BAS itself would read as statements.
    for (const char* word : {"def", "set", "then", "text", "path", "button"})
        if (name == word) name += '_';
    return name;
}

}  // namespace smith::bas
