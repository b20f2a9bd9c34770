#include "render/bas_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>
#include <queue>

namespace smith::render {
namespace {

// A border wider than this (in image pixels) covers any image anyway.
constexpr double max_border = 16777216.0;
// How long an object without `set` statements or `duration` lives.
constexpr double default_life = 4;

double resolved(const bas_length& length, double side) {
    return length.percent ? length.value / 100 * side : length.value;
}

agg::rgba8 colour_of(std::uint32_t rgb, double alpha) {
    const double a = std::clamp(alpha == alpha ? alpha : 0.0, 0.0, 1.0);
    return agg::rgba8((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF,
                      unsigned(std::lround(a * 255)));
}

// The two properties the player keeps apart when statements overlap.
int property_group(bas_animated which) {
    return which == bas_animated::alpha ? 1 : 0;
}

// How each statement plays: whether it starts at all (a `then` chain whose
// earlier step was dropped never goes on) and until when it runs.
struct played_statement {
    bool ran = true;
    double until = 0;
};

class statement_schedule {
public:
    explicit statement_schedule(const bas_document& document) : d_(document) {
        order_.resize(d_.animations.size());
        std::iota(order_.begin(), order_.end(), std::size_t(0));
        std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
            return d_.animations[a].start < d_.animations[b].start;
        });
        played_.resize(d_.animations.size());
        std::size_t chains = 0;
        for (const bas_chain_place& p : d_.places) chains = std::max(chains, p.chain + 1);
        stopped_from_.assign(chains, std::numeric_limits<std::size_t>::max());
        running_.resize(d_.objects.size());
        for (const std::size_t i : order_) play(i);
    }

    /// The statements in the order they start.
    const std::vector<std::size_t>& order() const { return order_; }
    const played_statement& played(std::size_t i) const { return played_[i]; }

private:
    using running_set =
        std::priority_queue<std::pair<double, std::size_t>,
                            std::vector<std::pair<double, std::size_t>>, std::greater<>>;

    void play(std::size_t i) {
        const bas_animation& a = d_.animations[i];
        played_[i].until = a.start + a.length;
        if (stopped(a.place)) {
            played_[i].ran = false;
            return;
        }
        bool touched[2] = {false, false};
        for (const auto& [which, value] : a.values) touched[property_group(which)] = true;
        for (int group = 0; group < 2; ++group) {
            if (!touched[group]) continue;
            running_set& running = running_[a.object][group];
            while (!running.empty() && running.top().first <= a.start) running.pop();
            for (; !running.empty(); running.pop()) drop(running.top().second, a.start);
            running.emplace(a.start + a.length, i);
        }
    }

    // Statement i stops where it stands at time, and the steps after it in
    // its chains never start.
    void drop(std::size_t i, double time) {
        if (!played_[i].ran || played_[i].until <= time) return;
        played_[i].until = time;
        for (std::optional<std::size_t> p = d_.animations[i].place; p; p = d_.places[*p].outer) {
            std::size_t& from = stopped_from_[d_.places[*p].chain];
            from = std::min(from, d_.places[*p].step + 1);
        }
    }

    bool stopped(std::size_t place) const {
        for (std::optional<std::size_t> p = place; p; p = d_.places[*p].outer)
            if (d_.places[*p].step >= stopped_from_[d_.places[*p].chain]) return true;
        return false;
    }

    const bas_document& d_;
    std::vector<std::size_t> order_;
    std::vector<played_statement> played_;
    std::vector<std::size_t> stopped_from_;  // per chain, the first step that never starts
    std::vector<std::array<running_set, 2>> running_;  // per object and property group
};

// from moved towards to by share, in to's unit.
bas_length towards(const bas_length& from, const bas_length& to, double share, double side) {
    double start = from.value;
    if (from.percent != to.percent)
        start = to.percent ? from.value / side * 100 : from.value / 100 * side;
    return {start + (to.value - start) * share, to.percent};
}

void apply(bas_state& state, bas_animated which, const bas_length& to, double share,
           double stage_width, double stage_height) {
    const auto number = [&](double& value) { value += (to.value - value) * share; };
    switch (which) {
        case bas_animated::x:
            state.x = towards(state.x, to, share, stage_width);
            break;
        case bas_animated::y:
            state.y = towards(state.y, to, share, stage_height);
            break;
        case bas_animated::alpha:
            number(state.alpha);
            break;
        case bas_animated::scale:
            number(state.scale);
            break;
        case bas_animated::rotate_z:
            number(state.rotate_z);
            break;
    }
}

// The element's size before scale, and how its viewBox maps into it.
struct element_box {
    double width = 0, height = 0;
    double unit = 1;                  ///< element pixels per viewBox unit
    double inset_x = 0, inset_y = 0;  ///< the viewBox centred in the element
};

element_box path_box(const bas_object& o, double stage_width, double stage_height) {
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

double font_pixels(const bas_object& o, double stage_width) {
    return resolved(o.font_size, stage_width);
}

bool finite(const agg::trans_affine& m) {
    return std::isfinite(m.sx) && std::isfinite(m.shy) && std::isfinite(m.shx) &&
           std::isfinite(m.sy) && std::isfinite(m.tx) && std::isfinite(m.ty);
}

// The objects in painting order: top-level ones in definition order, each
// followed by its children in zIndex order (ties in definition order).
std::vector<std::size_t> painting_order(const bas_document& document) {
    const std::size_t n = document.objects.size();
    std::vector<std::vector<std::size_t>> children(n);
    std::vector<std::size_t> roots;
    for (std::size_t i = 0; i < n; ++i) {
        const std::optional<std::size_t> parent = document.objects[i].parent;
        (parent ? children[*parent] : roots).push_back(i);
    }
    std::vector<std::size_t> order, stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        const std::size_t i = stack.back();
        stack.pop_back();
        order.push_back(i);
        std::vector<std::size_t>& below = children[i];
        std::stable_sort(below.begin(), below.end(), [&](std::size_t a, std::size_t b) {
            return document.objects[a].z_index < document.objects[b].z_index;
        });
        stack.insert(stack.end(), below.rbegin(), below.rend());
    }
    return order;
}

// The HTML escapes the player writes a text's content with before it
// measures it.
std::string escaped(std::string_view content) {
    std::string out;
    for (const char c : content) {
        switch (c) {
            case ' ':
                out += "&nbsp;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The advance widths of ASCII 32 to 126 in Noto Sans Bold (fonts-noto-core),
// in its units of a thousandth of an em: a bold sans of the widths browsers
// set danmaku in, so that "&nbsp;" at 25 px measures 86 px.
constexpr unsigned short ascii_advances[95] = {
    260, 286, 472, 646, 572, 901, 750, 266, 339, 339, 545, 572, 285, 322, 285, 413, 572, 572, 572,
    572, 572, 572, 572, 572, 572, 572, 285, 285, 572, 572, 572, 477, 897, 690, 672, 637, 740, 560,
    549, 724, 765, 389, 331, 664, 565, 943, 813, 796, 628, 796, 660, 551, 579, 756, 650, 967, 667,
    624, 579, 331, 413, 331, 572, 411, 362, 604, 633, 514, 633, 591, 387, 633, 657, 305, 305, 620,
    305, 982, 657, 619, 633, 633, 454, 497, 434, 657, 569, 856, 578, 569, 488, 394, 551, 394, 572,
};

// Whether a code point is set one em wide: CJK, kana, hangul and full-width
// forms.
bool wide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// The element's box in the picture, or the box around it when turned; the
// whole picture for a path without a viewBox.
agg::rect_d element_clip(const bas_object& o, const element_box& e,
                         const agg::trans_affine& to_picture, const image& picture) {
    if (!o.view_box) return {0, 0, double(picture.width()), double(picture.height())};
    double x[4] = {0, e.width, e.width, 0}, y[4] = {0, 0, e.height, e.height};
    for (int k = 0; k < 4; ++k) to_picture.transform(&x[k], &y[k]);
    return {std::max(*std::min_element(x, x + 4), 0.0), std::max(*std::min_element(y, y + 4), 0.0),
            std::min(*std::max_element(x, x + 4), double(picture.width())),
            std::min(*std::max_element(y, y + 4), double(picture.height()))};
}

// A path object's fill and border on picture, its element placed by
// to_picture (its own pixels into the picture's), faded by alpha.
void paint_path(canvas& painter, const image& picture, const bas_object& o, const element_box& e,
                const agg::trans_affine& to_picture, double alpha) {
    const agg::rect_d clip = element_clip(o, e, to_picture, picture);
    if (!(clip.x1 < clip.x2 && clip.y1 < clip.y2)) return;
    agg::trans_affine to_image;
    if (o.view_box) {
        to_image = agg::trans_affine_translation(-o.view_box->x, -o.view_box->y);
        to_image *= agg::trans_affine_scaling(e.unit);
        to_image *= agg::trans_affine_translation(e.inset_x, e.inset_y);
    }
    to_image *= to_picture;
    coverage fill(fill_rule::non_zero);
    fill.clip_to_area(clip);
    fill.add_fill(o.outline, to_image);
    painter.paint(fill, colour_of(o.fill_colour, o.fill_alpha * alpha));
    const double border = o.border_width * std::sqrt(std::abs(to_image.determinant()));
    if (!(border > 0)) return;
    coverage stroke(fill_rule::non_zero);
    stroke.clip_to_area(clip);
    stroke.add_stroke(o.outline, {std::min(border, max_border)}, to_image);
    painter.paint(stroke, colour_of(o.border_colour, o.border_alpha * alpha));
}

}  // namespace

double bas_text_width(std::string_view content, double font_size) {
    const std::string text = escaped(content);
    double ems = 0;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ems += lead >= 32 && lead <= 126 ? ascii_advances[lead - 32] / 1000.0 : 0;
            ++i;
            continue;
        }
        // UTF-8: the length from the lead byte; a stray byte counts as one.
        const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        ems += wide(c) ? 1 : 0.6;
        i += length;
    }
    return ems * font_size;
}

std::vector<bas_state> bas_states_at(const bas_document& document, double seconds,
                                     double stage_width, double stage_height) {
    std::vector<bas_state> states(document.objects.size());
    for (std::size_t i = 0; i < states.size(); ++i) {
        const bas_object& o = document.objects[i];
        states[i] = {o.x, o.y, o.alpha, o.scale, o.rotate_z, true};
    }
    const statement_schedule schedule(document);
    std::vector<std::optional<double>> last_end(states.size());
    for (const std::size_t i : schedule.order()) {
        const bas_animation& a = document.animations[i];
        const played_statement& p = schedule.played(i);
        if (!p.ran) continue;
        last_end[a.object] = std::max(last_end[a.object].value_or(0), p.until);
        if (a.start > seconds) continue;
        const double now = std::min(seconds, p.until);
        const double share = a.length > 0 ? std::clamp((now - a.start) / a.length, 0.0, 1.0) : 1;
        const bool path = document.objects[a.object].type == bas_object::kind::path;
        for (const auto& [which, to] : a.values)
            // A path animates its place and alpha only.
            if (!path || which == bas_animated::x || which == bas_animated::y ||
                which == bas_animated::alpha)
                apply(states[a.object], which, to, share, stage_width, stage_height);
    }
    for (std::size_t i = 0; i < states.size(); ++i) {
        const bas_object& o = document.objects[i];
        const double end = o.duration ? *o.duration : last_end[i].value_or(default_life);
        states[i].shown = seconds >= 0 && seconds < end && (!o.parent || states[*o.parent].shown);
    }
    return states;
}

std::vector<bas_frame> bas_frames(const bas_document& document,
                                  const std::vector<bas_state>& states, double stage_width,
                                  double stage_height) {
    std::vector<bas_frame> frames(document.objects.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const bas_object& o = document.objects[i];
        const bas_state& s = states[i];
        bas_frame& f = frames[i];
        if (o.type == bas_object::kind::path) {
            const element_box e = path_box(o, stage_width, stage_height);
            f.width = e.width;
            f.height = e.height;
        } else {
            f.height = font_pixels(o, stage_width);
            f.width = bas_text_width(o.content, f.height);
        }
        double left = resolved(s.x, stage_width), top = resolved(s.y, stage_height);
        agg::trans_affine within;  // the parent's frame, or the stage
        if (o.parent) {
            const bas_object& p = document.objects[*o.parent];
            const bas_frame& pf = frames[*o.parent];
            left = (s.x.percent ? s.x.value / 100 : s.x.value / stage_width) * pf.width;
            top = (s.y.percent ? s.y.value / 100 : s.y.value / stage_height) * pf.height;
            const double font = font_pixels(p, stage_width);
            if (p.type == bas_object::kind::text && font < 12)
                within = agg::trans_affine_scaling(font / 12);
            within *= pf.to_stage;
        }
        f.to_stage = agg::trans_affine_scaling(s.scale);
        f.to_stage *= agg::trans_affine_rotation(s.rotate_z * agg::pi / 180);
        f.to_stage *= agg::trans_affine_translation(left - o.anchor_x * f.width * s.scale,
                                                    top - o.anchor_y * f.height * s.scale);
        f.to_stage *= within;
    }
    return frames;
}

void paint_bas(const bas_document& document, image& picture, double scale, double seconds) {
    const double stage_width = picture.width() / scale, stage_height = picture.height() / scale;
    const std::vector<bas_state> states =
        bas_states_at(document, seconds, stage_width, stage_height);
    const std::vector<bas_frame> frames = bas_frames(document, states, stage_width, stage_height);
    std::vector<double> alphas(states.size());
    for (std::size_t i = 0; i < states.size(); ++i) {
        const std::optional<std::size_t> parent = document.objects[i].parent;
        alphas[i] = std::clamp(states[i].alpha, 0.0, 1.0) * (parent ? alphas[*parent] : 1);
    }
    canvas painter(picture);
    for (const std::size_t i : painting_order(document)) {
        const bas_object& o = document.objects[i];
        if (o.type != bas_object::kind::path || o.outline.empty() || !states[i].shown ||
            !(states[i].scale > 0))
            continue;
        const element_box e = path_box(o, stage_width, stage_height);
        agg::trans_affine to_picture = frames[i].to_stage;
        to_picture *= agg::trans_affine_scaling(scale);
        if (finite(to_picture)) paint_path(painter, picture, o, e, to_picture, alphas[i]);
    }
}

}  // namespace smith::render
