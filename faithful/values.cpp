/*
 * Parses the text of SVG and CSS values into numbers, lengths, colours, paints and matrices. The
 * parsers work on their own string_view, taking pieces from its front, and share no state. Most
 * return nothing for malformed text, but take_number_list keeps the numbers it has read so far and
 * parse_aspect_ratio falls back to the default. parse_paint hands what is no keyword or url to
 * parse_colour, and parse_transform_list reads each function's arguments before building its
 * matrix. user_units and view_box_matrix then turn parsed values into user space.
 */
#include "faithful/values.h"

#include <algorithm>
#include <cmath>

#include "core/ascii_text.h"
#include "core/svg_scanner.h"
#include "faithful/colour_names.h"

namespace smith::faithful {
namespace {

// Only s is folded to lower case, so prefix must be given in lower case.
bool starts_with_lower(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && to_lower(s.substr(0, prefix.size())) == prefix;
}

// s is the text after the '#'. The index test precedes the write, so a longer text is refused
// before it can run past the eight digits of d.
std::optional<agg::rgba8> parse_hex_colour(std::string_view s) {
    int d[8];
    for (std::size_t i = 0; i < s.size(); ++i)
        if (i >= 8 || (d[i] = hex_digit(s[i])) < 0) return std::nullopt;
    // In the short forms each digit stands for a doubled one, which is a factor of 17: "f80" gives
    // 255, 136, 0. The long forms read pairs. Alpha is 255 when absent, and any other number of
    // digits, none included, is invalid.
    switch (s.size()) {
        case 3:
        case 4:
            return agg::rgba8(d[0] * 17, d[1] * 17, d[2] * 17, s.size() == 4 ? d[3] * 17 : 255);
        case 6:
        case 8:
            return agg::rgba8(d[0] * 16 + d[1], d[2] * 16 + d[3], d[4] * 16 + d[5],
                              s.size() == 8 ? d[6] * 16 + d[7] : 255);
        default:
            return std::nullopt;
    }
}

// Clamping first makes values out of range saturate: rgb(300, 0, 0) has a red of 255. 0.5 rounds
// to 128.
unsigned byte_of(double v) {
    return static_cast<unsigned>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

// A function's arguments: numbers, each optionally with '%', separated by
// commas or by spaces, with an optional "/ alpha" in the space form.
struct colour_argument {
    double value;
    bool percent;
};

// Gives the arguments in order, with comma_form telling whether any comma separated them. "255 0 0
// / 50%" yields four arguments, the last a percentage, and leaves comma_form false.
std::optional<std::vector<colour_argument>> function_arguments(std::string_view s,
                                                               bool& comma_form) {
    std::vector<colour_argument> out;
    comma_form = false;
    skip_spaces(s);
    while (!s.empty()) {
        colour_argument a{0, false};
        if (!take_number(s, a.value)) {
            // hsl() hues may carry an angle unit.
            return std::nullopt;
        }
        if (!s.empty() && s.front() == '%') {
            a.percent = true;
            s.remove_prefix(1);
        } else if (starts_with_lower(s, "deg")) {
            // Plain numbers already mean degrees, so "deg" is simply dropped. Another angle unit
            // stays in s and makes the next number fail, which invalidates the colour.
            s.remove_prefix(3);
        }
        out.push_back(a);
        skip_spaces(s);
        if (!s.empty() && (s.front() == ',' || s.front() == '/')) {
            comma_form = comma_form || s.front() == ',';
            s.remove_prefix(1);
            skip_spaces(s);
            // A separator must be followed by another argument, so "1, 2, 3," is invalid.
            if (s.empty()) return std::nullopt;
        }
    }
    return out;
}

// The result may lie outside 0 to 1; byte_of clamps it.
double alpha_of(const std::vector<colour_argument>& a) {
    if (a.size() < 4) return 1;
    return a[3].percent ? a[3].value / 100 : a[3].value;
}

// One channel of an HSL colour. p and q are its lowest and highest level and t its hue in turns:
// it rises during the first sixth, stays at q up to a half, falls until two thirds and stays at p
// after that.
double hue_to_rgb(double p, double q, double t) {
    // Wraps t into one turn, so negative hues, hues over 360 and the caller's shifts by a third
    // need no care elsewhere.
    t -= std::floor(t);
    if (t < 1.0 / 6) return p + (q - p) * 6 * t;
    if (t < 0.5) return q;
    if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

std::optional<agg::rgba8> parse_colour_function(std::string_view name, std::string_view inside) {
    bool comma_form = false;
    const auto args = function_arguments(inside, comma_form);
    if (!args || (args->size() != 3 && args->size() != 4)) return std::nullopt;
    const std::vector<colour_argument>& a = *args;
    const unsigned alpha = byte_of(alpha_of(a));
    if (name == "rgb" || name == "rgba") {
        // The comma form takes three numbers or three percentages, never
        // both; the space form may mix them.
        if (comma_form && (a[0].percent != a[1].percent || a[1].percent != a[2].percent))
            return std::nullopt;
        // Both notations are brought to the range 0 to 1 before byte_of: 100% and 255 both give
        // 255.
        unsigned c[3];
        for (int i = 0; i < 3; ++i)
            c[i] = byte_of(a[i].percent ? a[i].value / 100 : a[i].value / 255);
        return agg::rgba8(c[0], c[1], c[2], alpha);
    }
    if (name == "hsl" || name == "hsla") {
        // Not clamped, since hue_to_rgb wraps it. Saturation and lightness are read as percentages
        // whether or not they carry the sign.
        const double h = a[0].value / 360;
        const double sat = std::clamp(a[1].value / 100, 0.0, 1.0);
        const double light = std::clamp(a[2].value / 100, 0.0, 1.0);
        // p and q lie evenly around the lightness. For lightness 0.25 and saturation 0.5, q is
        // 0.375 and p is 0.125. For hsl(120, 100%, 50%) they are 0 and 1, and only green reaches
        // q.
        const double q = light < 0.5 ? light * (1 + sat) : light + sat - light * sat;
        const double p = 2 * light - q;
        return agg::rgba8(byte_of(hue_to_rgb(p, q, h + 1.0 / 3)), byte_of(hue_to_rgb(p, q, h)),
                          byte_of(hue_to_rgb(p, q, h - 1.0 / 3)), alpha);
    }
    return std::nullopt;
}

// The unit after a CSS transform argument, as a factor to pixels or
// degrees; the attribute's syntax has no units.
bool take_css_unit(std::string_view& s, double& value) {
    std::size_t n = 0;
    while (n < s.size() && ((s[n] >= 'a' && s[n] <= 'z') || (s[n] >= 'A' && s[n] <= 'Z'))) ++n;
    const std::string unit = to_lower(s.substr(0, n));
    static constexpr struct {
        std::string_view name;
        double factor;
    } kUnits[] = {{"", 1},       {"px", 1},    {"deg", 1}, {"rad", 180 / 3.14159265358979323846},
                  {"grad", 0.9}, {"turn", 360}};
    // No letters at all match the first entry, so a bare number keeps its value. 0.25turn becomes
    // 90. value and s change only on a match.
    for (const auto& u : kUnits) {
        if (unit == u.name) {
            value *= u.factor;
            s.remove_prefix(n);
            return true;
        }
    }
    return false;
}

// One transform's arguments inside its parentheses.
bool take_arguments(std::string_view& s, std::vector<double>& args, bool css) {
    // The caller passes the same vector for every function of a list.
    args.clear();
    skip_spaces(s);
    if (s.empty() || s.front() != '(') return false;
    s.remove_prefix(1);
    skip_spaces(s);
    while (!s.empty() && s.front() != ')') {
        double v;
        // On failure s is left partly consumed, which is harmless as the caller then gives up the
        // whole list.
        if (!take_number(s, v) || (css && !take_css_unit(s, v))) return false;
        args.push_back(v);
        skip_comma_spaces(s);
    }
    // The loop ended without a closing parenthesis. Empty parentheses do succeed, with no
    // arguments, and are refused later because no function takes zero.
    if (s.empty()) return false;
    s.remove_prefix(1);
    return true;
}

double radians(double degrees) {
    return degrees * 3.14159265358979323846 / 180;
}

// Names match by exact case and together with their argument count; any other combination
// invalidates the list.
std::optional<agg::trans_affine> one_transform(std::string_view name,
                                               const std::vector<double>& a) {
    const std::size_t n = a.size();
    if (name == "matrix" && n == 6) return agg::trans_affine(a[0], a[1], a[2], a[3], a[4], a[5]);
    // A missing second argument means 0 for translate but the first factor for scale, so scale(2)
    // is uniform.
    if (name == "translate" && (n == 1 || n == 2))
        return agg::trans_affine_translation(a[0], n == 2 ? a[1] : 0);
    if (name == "scale" && (n == 1 || n == 2))
        return agg::trans_affine_scaling(a[0], n == 2 ? a[1] : a[0]);
    if (name == "rotate" && (n == 1 || n == 3)) {
        agg::trans_affine m;
        // Each *= applies its matrix after those already in m: the centre moves to the origin, the
        // turn happens, the centre moves back. rotate(90, 10, 0) takes (20, 0) to (10, 0), then
        // (0, 10), then (10, 10).
        if (n == 3) m *= agg::trans_affine_translation(-a[1], -a[2]);
        m *= agg::trans_affine_rotation(radians(a[0]));
        if (n == 3) m *= agg::trans_affine_translation(a[1], a[2]);
        return m;
    }
    // The constructor takes its six values in the order of matrix(), so the third adds a share of
    // y to x and the second a share of x to y.
    if (name == "skewX" && n == 1) return agg::trans_affine(1, 0, std::tan(radians(a[0])), 1, 0, 0);
    if (name == "skewY" && n == 1) return agg::trans_affine(1, std::tan(radians(a[0])), 0, 1, 0, 0);
    return std::nullopt;
}

// The functions CSS adds to the attribute's, written as those.
std::optional<agg::trans_affine> one_css_transform(std::string_view name,
                                                   const std::vector<double>& a) {
    const std::size_t n = a.size();
    if (name == "translateX" && n == 1) return agg::trans_affine_translation(a[0], 0);
    if (name == "translateY" && n == 1) return agg::trans_affine_translation(0, a[0]);
    if (name == "scaleX" && n == 1) return agg::trans_affine_scaling(a[0], 1);
    if (name == "scaleY" && n == 1) return agg::trans_affine_scaling(1, a[0]);
    // The first angle slants x and the second y; with one angle y is left alone.
    if (name == "skew" && (n == 1 || n == 2))
        return agg::trans_affine(1, n == 2 ? std::tan(radians(a[1])) : 0, std::tan(radians(a[0])),
                                 1, 0, 0);
    if (name == "rotate" && n != 1) return std::nullopt;  // CSS turns about the origin only
    return one_transform(name, a);
}

}  // namespace

std::vector<double> take_number_list(std::string_view s) {
    std::vector<double> out;
    skip_spaces(s);
    double v;
    // Ends at the first text that is not a number and ignores the rest, so "1 2 x 3" gives 1 and
    // 2.
    while (take_number(s, v)) {
        out.push_back(v);
        skip_comma_spaces(s);
    }
    return out;
}

std::optional<length> parse_length(std::string_view s) {
    s = trim(s);
    length l;
    // Takes the number off the front of s; what remains must be exactly one of the units below.
    if (!take_number(s, l.value)) return std::nullopt;
    static constexpr struct {
        std::string_view name;
        length_unit unit;
    } kUnits[] = {{"", length_unit::px},   {"px", length_unit::px}, {"%", length_unit::percent},
                  {"em", length_unit::em}, {"ex", length_unit::ex}, {"pt", length_unit::pt},
                  {"pc", length_unit::pc}, {"mm", length_unit::mm}, {"cm", length_unit::cm},
                  {"in", length_unit::in}};
    // The whole remainder is compared, so "5pxx" is invalid while "5PX" is accepted.
    const std::string unit = to_lower(s);
    for (const auto& u : kUnits) {
        if (unit == u.name) {
            l.unit = u.unit;
            return l;
        }
    }
    return std::nullopt;
}

// reference matters only for percentages and font_size only for em and ex. The absolute units
// follow from 96 per inch: 12pt gives 16, and 25.4mm gives 96.
double user_units(const length& l, double reference, double font_size) {
    switch (l.unit) {
        case length_unit::px:
            return l.value;
        case length_unit::percent:
            return l.value / 100 * reference;
        case length_unit::em:
            return l.value * font_size;
        case length_unit::ex:
            return l.value * font_size / 2;
        case length_unit::pt:
            return l.value * 96 / 72;
        case length_unit::pc:
            return l.value * 16;
        case length_unit::mm:
            return l.value * 96 / 25.4;
        case length_unit::cm:
            return l.value * 96 / 2.54;
        case length_unit::in:
            return l.value * 96;
    }
    return l.value;
}

std::optional<agg::rgba8> parse_colour(std::string_view s) {
    s = trim(s);
    if (s.empty()) return std::nullopt;
    if (s.front() == '#') return parse_hex_colour(s.substr(1));
    const std::size_t open = s.find('(');
    if (open != std::string_view::npos) {
        // With '(' found and ')' last, the text is at least open + 2 long, so the subtraction
        // below cannot wrap around.
        if (s.back() != ')') return std::nullopt;
        return parse_colour_function(to_lower(trim(s.substr(0, open))),
                                     s.substr(open + 1, s.size() - open - 2));
    }
    return find_colour_name(to_lower(s));
}

std::optional<paint_value> parse_paint(std::string_view s) {
    s = trim(s);
    paint_value p;
    const std::string lower = to_lower(s);
    // A fresh paint_value is already of kind none.
    if (lower == "none") return p;
    if (lower == "currentcolor") {
        p.kind = paint_value::current_colour;
        return p;
    }
    if (lower == "context-fill" || lower == "context-stroke") {
        p.kind = lower == "context-fill" ? paint_value::context_fill : paint_value::context_stroke;
        return p;
    }
    if (starts_with_lower(s, "url(")) {
        const std::size_t close = s.find(')');
        if (close == std::string_view::npos) return std::nullopt;
        std::string_view target = trim(s.substr(4, close - 4));
        // Quotes come off only as a matching pair.
        if (target.size() >= 2 && (target.front() == '"' || target.front() == '\'') &&
            target.back() == target.front())
            target = target.substr(1, target.size() - 2);
        // Only a reference within the same document is accepted: "#g" is, "other.svg#g" is not.
        if (target.empty() || target.front() != '#') return std::nullopt;
        p.kind = paint_value::reference;
        p.id = target.substr(1);
        const std::string_view rest = trim(s.substr(close + 1));
        if (!rest.empty()) {
            // What follows the url is parsed as a paint of its own, but another url is refused as
            // fallback. "url(#g) none" sets has_fallback with kind none, which is why the flag
            // exists beside the kind.
            const std::optional<paint_value> fallback = parse_paint(rest);
            if (!fallback || fallback->kind == paint_value::reference) return std::nullopt;
            p.has_fallback = true;
            p.fallback = fallback->kind;
            p.fallback_rgba = fallback->rgba;
        }
        return p;
    }
    const std::optional<agg::rgba8> colour = parse_colour(s);
    if (!colour) return std::nullopt;
    p.kind = paint_value::colour;
    p.rgba = *colour;
    return p;
}

// Builds the product of the functions, starting from the identity, which is also the result for
// empty text. "translate(10) scale(2)" takes x = 3 to 6 and then to 16. One bad function makes the
// whole list invalid.
std::optional<agg::trans_affine> parse_transform_list(std::string_view s, bool css) {
    agg::trans_affine m;
    std::vector<double> args;
    skip_spaces(s);
    if (css && to_lower(trim(s)) == "none") return m;
    while (!s.empty()) {
        std::size_t n = 0;
        while (n < s.size() && ((s[n] >= 'a' && s[n] <= 'z') || (s[n] >= 'A' && s[n] <= 'Z'))) ++n;
        const std::string_view name = s.substr(0, n);
        s.remove_prefix(n);
        if (name.empty() || !take_arguments(s, args, css)) return std::nullopt;
        const std::optional<agg::trans_affine> t =
            css ? one_css_transform(name, args) : one_transform(name, args);
        if (!t) return std::nullopt;
        // The list's last transform applies to the points first.
        m.premultiply(*t);
        // CSS separates its functions by white space only.
        if (css)
            skip_spaces(s);
        else
            skip_comma_spaces(s);
    }
    return m;
}

// The size is not checked: zero or negative widths and heights are returned as they stand, so
// callers must test them before view_box_matrix divides by them.
std::optional<view_box> parse_view_box(std::string_view s) {
    skip_spaces(s);
    double v[4];
    for (double& x : v) {
        if (!take_number(s, x)) return std::nullopt;
        skip_comma_spaces(s);
    }
    if (!s.empty()) return std::nullopt;
    return view_box{v[0], v[1], v[2], v[3]};
}

aspect_ratio parse_aspect_ratio(std::string_view s) {
    aspect_ratio r;
    std::string_view rest = trim(s);
    if (rest.substr(0, 5) == "defer") {
        rest.remove_prefix(5);
        skip_spaces(rest);
    }
    // With no space found, the substr below takes all the text as the alignment and meet stays
    // empty.
    const std::size_t space = rest.find_first_of(" \t\r\n");
    const std::string_view align = rest.substr(0, space);
    const std::string_view meet =
        space == std::string_view::npos ? std::string_view() : trim(rest.substr(space));
    if (align == "none") {
        r.none = true;
    } else if (align.size() == 8 && align[0] == 'x' && align[4] == 'Y') {
        const auto axis = [](std::string_view a) {
            return a == "Min" ? 0 : a == "Mid" ? 1 : a == "Max" ? 2 : -1;
        };
        const int x = axis(align.substr(1, 3)), y = axis(align.substr(5, 3));
        // A new default rather than r, so that nothing half read is returned.
        if (x < 0 || y < 0) return aspect_ratio{};
        r.align_x = x;
        r.align_y = y;
    } else {
        return aspect_ratio{};
    }
    if (meet == "slice")
        r.slice = true;
    else if (!meet.empty() && meet != "meet")
        return aspect_ratio{};
    return r;
}

// box.width and box.height must not be zero. With ratio.none each axis keeps its own scale;
// otherwise both share the smaller one, or the larger one for slice.
agg::trans_affine view_box_matrix(const view_box& box, const aspect_ratio& ratio, double x,
                                  double y, double width, double height) {
    double sx = width / box.width, sy = height / box.height;
    double tx = x - box.x * sx, ty = y - box.y * sy;
    if (!ratio.none) {
        const double s = ratio.slice ? std::max(sx, sy) : std::min(sx, sy);
        sx = sy = s;
        // The alignment 0, 1 or 2, halved, is the share of the spare room put before the box. A
        // 100 by 50 box in a 200 by 200 viewport scales by 2 and moves down by 50; with slice it
        // scales by 4 and moves left by 100.
        tx = x - box.x * s + (width - box.width * s) * ratio.align_x / 2;
        ty = y - box.y * s + (height - box.height * s) * ratio.align_y / 2;
    }
    return agg::trans_affine(sx, 0, 0, sy, tx, ty);
}

agg::trans_affine about_point(const agg::trans_affine& t, double x, double y) {
    if (x == 0 && y == 0) return t;
    // Moves the point to the origin, applies t there and moves it back; the order of the three
    // products matters.
    agg::trans_affine m = agg::trans_affine_translation(-x, -y);
    m *= t;
    m *= agg::trans_affine_translation(x, y);
    return m;
}

}  // namespace smith::faithful
