#include "bas/stage_placement.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace smith::bas {
namespace {

double pixels(const bas_length& length, double side) {
    return length.percent ? length.value / 100 * side : length.value;
}

double percent_of(const bas_length& length, double side) {
    return length.percent ? length.value : length.value / side * 100;
}

// What the text will say, so that the sizes worked out from it agree with it.
double thousandths(double v) {
    return std::round(v * 1000) / 1000;
}

bas_length share(double percent) {
    return {thousandths(percent), true};
}

std::string length_text(const bas_length& length) {
    return decimal(length.value) + (length.percent ? "%" : "");
}

std::string time_text(double seconds) {
    return decimal(seconds) + "s";
}

// The width that gives a view box of this aspect the height given.
bas_length width_for_height(const bas_length& height, double aspect) {
    if (!height.percent) return {thousandths(height.value * aspect), false};
    return share(height.value * stage_height / stage_width * aspect);
}

// The width the placement asks for, in pixels of the 640 by 360 stage.
double exact_width(const bas_placement& p, double view_width, double aspect) {
    const auto by_height = [&] { return pixels(*p.height, stage_height) * aspect; };
    if (p.width && p.height) return std::min(pixels(*p.width, stage_width), by_height());
    if (p.width) return pixels(*p.width, stage_width);
    if (p.height) return by_height();
    if (p.drawn_size) return view_width;
    return std::min(stage_width, stage_height * aspect);
}

// That width as the text says it: in the unit of the option that sets it,
// else as a share of the stage.
bas_length width_of(const bas_placement& p, double pixel_width, double aspect) {
    if (p.width && (!p.height || pixels(*p.width, stage_width) <= pixel_width)) return *p.width;
    if (p.height) return width_for_height(*p.height, aspect);
    return share(pixel_width / stage_width * 100);
}

// The parent's course in time: its alpha and how far along its move it is,
// at a time, as it comes to it (before) or as it leaves it (after), which
// differ where a value jumps.
class course {
public:
    explicit course(const bas_animation& a) : a_(a) {}

    double end() const { return a_.start + a_.fade_in + a_.hold + a_.fade_out; }

    double alpha(double t, bool after) const {
        const double shown = a_.start + a_.fade_in, gone = shown + a_.hold;
        if (t < a_.start || (t == a_.start && !after)) return hidden_at_first() ? 0 : 1;
        if (t < shown) return (t - a_.start) / a_.fade_in;
        if (t <= gone || a_.fade_out <= 0) return 1;
        return std::max(0.0, 1 - (t - gone) / a_.fade_out);
    }

    double moved(double t, bool after) const {
        if (!a_.from) return 1;
        if (t < a_.start || (t == a_.start && !after)) return 0;
        return a_.move_time > 0 ? std::min(1.0, (t - a_.start) / a_.move_time) : 1;
    }

    /// Every time at which a value starts or stops changing, after 0.
    std::vector<double> turns() const {
        const double shown = a_.start + a_.fade_in;
        std::vector<double> times = {a_.start, shown, shown + a_.hold, end()};
        if (a_.from) times.push_back(a_.start + a_.move_time);
        std::sort(times.begin(), times.end());
        times.erase(std::unique(times.begin(), times.end()), times.end());
        std::erase_if(times, [](double t) { return !(t > 0); });
        return times;
    }

private:
    bool hidden_at_first() const { return a_.start > 0 || a_.fade_in > 0; }

    const bas_animation& a_;
};

// A share of the way from one place to another: in their unit when they
// share one, else in percentages of the stage.
bas_length between(const bas_length& from, const bas_length& to, double share_of_way, double side) {
    if (share_of_way <= 0) return from;
    if (share_of_way >= 1) return to;
    if (from.percent == to.percent)
        return {thousandths(from.value + (to.value - from.value) * share_of_way), to.percent};
    const double a = percent_of(from, side), b = percent_of(to, side);
    return share(a + (b - a) * share_of_way);
}

struct parent_state {
    double alpha = 1;
    bas_length x, y;
};

parent_state state_at(const course& c, const stage_box& box, const bas_placement& p, double t,
                      bool after) {
    const double moved = c.moved(t, after);
    const bas_length from_x = p.animation->from ? p.animation->from->first : box.x;
    const bas_length from_y = p.animation->from ? p.animation->from->second : box.y;
    return {c.alpha(t, after), between(from_x, box.x, moved, stage_width),
            between(from_y, box.y, moved, stage_height)};
}

bool same(const bas_length& a, const bas_length& b) {
    return a.value == b.value && a.percent == b.percent;
}

// The properties of `next` that differ from `now`, as a set statement's body.
std::string changes(const parent_state& now, const parent_state& next) {
    std::string out;
    const auto add = [&out](const std::string& property) {
        out += (out.empty() ? "" : " ") + property;
    };
    if (decimal(now.alpha) != decimal(next.alpha)) add("alpha=" + decimal(next.alpha));
    if (!same(now.x, next.x)) add("x=" + length_text(next.x));
    if (!same(now.y, next.y)) add("y=" + length_text(next.y));
    return out;
}

}  // namespace

stage_box place_on_stage(const bas_placement& placement, double view_width, double view_height) {
    const double aspect = view_width / view_height;
    const double exact = exact_width(placement, view_width, aspect);
    stage_box box;
    box.width = width_of(placement, exact, aspect);
    box.pixel_width = pixels(box.width, stage_width);
    box.pixel_height = box.pixel_width / aspect;
    // Centred by the exact size, so that rounding never leaves the stage.
    box.x = placement.x ? *placement.x : share((stage_width - exact) / 2 / stage_width * 100);
    box.y = placement.y ? *placement.y
                        : share((stage_height - exact / aspect) / 2 / stage_height * 100);
    box.left = pixels(box.x, stage_width);
    box.top = pixels(box.y, stage_height);
    return box;
}

std::string parent_definition(const std::string& name, const stage_box& box,
                              const bas_placement& placement) {
    parent_state first{1, box.x, box.y};
    if (placement.animation)
        first = state_at(course(*placement.animation), box, placement, 0, true);
    std::string out = "def text " + name + " {content=\" \"";
    if (first.x.value != 0) out += " x=" + length_text(first.x);
    if (first.y.value != 0) out += " y=" + length_text(first.y);
    if (first.alpha != 1) out += " alpha=" + decimal(first.alpha);
    return out + lifetime(placement) + "}\n";
}

std::string child_width(const stage_box& box) {
    return " width=" + length_text(box.width);
}

std::string lifetime(const bas_placement& placement) {
    if (!placement.animation) return {};
    return " duration=" + time_text(course(*placement.animation).end());
}

std::string animation_chain(const std::string& name, const stage_box& box,
                            const bas_placement& placement) {
    if (!placement.animation) return {};
    const course c(*placement.animation);
    std::string out;
    const auto statement = [&](const std::string& body, double seconds) {
        out += (out.empty() ? "set " : "then set ") + name + " {" + body + "} " +
               time_text(seconds) + "\n";
    };
    parent_state now = state_at(c, box, placement, 0, true);
    double written = 0, previous = 0;  // where the chain has got to; the last turn
    for (const double t : c.turns()) {
        const parent_state coming = state_at(c, box, placement, t, false);
        if (const std::string body = changes(now, coming); !body.empty()) {
            if (previous > written) statement("", previous - written);
            statement(body, t - previous);
            written = t;
        }
        now = coming;
        const parent_state leaving = state_at(c, box, placement, t, true);
        if (const std::string body = changes(now, leaving); !body.empty()) {
            if (t > written) statement("", t - written);
            statement(body, 0);
            written = t;
        }
        now = leaving;
        previous = t;
    }
    return out;
}

std::string decimal(double v, int decimals) {
    char buffer[400];  // the longest double in fixed notation, with three decimals
    const auto r =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
    std::string text(buffer, r.ptr);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    return text == "-0" ? "0" : text;
}

}  // namespace smith::bas
