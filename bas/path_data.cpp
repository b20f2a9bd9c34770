#include "bas/path_data.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>

namespace smith::bas {
namespace {

struct point {
    long long x = 0;
    long long y = 0;
    bool operator==(const point&) const = default;
};

// One way to write a segment: its letter and its numbers.
struct spelling {
    char letter = 0;
    std::array<long long, 6> numbers{};
    int count = 0;
};

spelling spell(char letter, std::initializer_list<long long> numbers) {
    spelling s;
    s.letter = letter;
    for (const long long n : numbers) s.numbers[static_cast<std::size_t>(s.count++)] = n;
    return s;
}

// A segment on the grid: its kind and points (controls, then the end).
struct grid_segment {
    outline_command kind = outline_command::line_to;
    std::array<point, 3> p{};
    int points = 1;
    point end() const { return p[static_cast<std::size_t>(points - 1)]; }
};

struct grid_subpath {
    point start;
    std::vector<grid_segment> segments;
    bool closed = false;
};

class path_data_writer {
public:
    std::string text;

    void move(point to) {
        write_best({spell('M', {to.x, to.y}), spell('m', {to.x - at_.x, to.y - at_.y})});
        at_ = start_ = to;
        smooth_kind_ = outline_command::move_to;
    }

    void segment(const grid_segment& s) {
        std::vector<spelling> ways;
        const point e = s.end();
        const long long dx = e.x - at_.x, dy = e.y - at_.y;
        if (s.kind == outline_command::line_to) {
            ways = {spell('L', {e.x, e.y}), spell('l', {dx, dy})};
            if (dy == 0) ways.insert(ways.end(), {spell('H', {e.x}), spell('h', {dx})});
            if (dx == 0) ways.insert(ways.end(), {spell('V', {e.y}), spell('v', {dy})});
        } else if (s.kind == outline_command::quad_to) {
            const point c = s.p[0];
            ways = {spell('Q', {c.x, c.y, e.x, e.y}),
                    spell('q', {c.x - at_.x, c.y - at_.y, dx, dy})};
            if (c == reflection(outline_command::quad_to))
                ways.insert(ways.end(), {spell('T', {e.x, e.y}), spell('t', {dx, dy})});
        } else {
            const point c1 = s.p[0], c2 = s.p[1];
            ways = {spell('C', {c1.x, c1.y, c2.x, c2.y, e.x, e.y}),
                    spell('c', {c1.x - at_.x, c1.y - at_.y, c2.x - at_.x, c2.y - at_.y, dx, dy})};
            if (c1 == reflection(outline_command::cubic_to))
                ways.insert(ways.end(), {spell('S', {c2.x, c2.y, e.x, e.y}),
                                         spell('s', {c2.x - at_.x, c2.y - at_.y, dx, dy})});
        }
        write_best(ways);
        smooth_kind_ = s.kind;
        smooth_ =
            s.kind == outline_command::line_to ? e : s.p[static_cast<std::size_t>(s.points - 2)];
        at_ = e;
    }

    void close() {
        text += 'z';
        repeats_ = 0;
        at_ = start_;
        smooth_kind_ = outline_command::move_to;
    }

private:
    point at_, start_;
    // The last curve's kind and last control point, which S and T reflect.
    outline_command smooth_kind_ = outline_command::move_to;
    point smooth_;
    char repeats_ = 0;  // the letter numbers alone continue

    // S and T mirror the previous curve's last control point about the
    // current point when that curve was of their kind, else take the current
    // point itself.
    point reflection(outline_command kind) const {
        if (smooth_kind_ != kind) return at_;
        return {2 * at_.x - smooth_.x, 2 * at_.y - smooth_.y};
    }

    std::string spelled(const spelling& s) const {
        std::string out;
        char previous = text.empty() ? ' ' : text.back();
        if (s.letter != repeats_) {
            out += s.letter;
            previous = s.letter;
        }
        for (int i = 0; i < s.count; ++i) {
            const long long n = s.numbers[static_cast<std::size_t>(i)];
            if (n >= 0 && previous >= '0' && previous <= '9') out += ' ';
            char digits[24];
            const auto r = std::to_chars(digits, digits + sizeof digits, n);
            out.append(digits, r.ptr);
            previous = out.back();
        }
        return out;
    }

    void write_best(const std::vector<spelling>& ways) {
        std::string best;
        char letter = 0;
        for (const spelling& s : ways) {
            std::string candidate = spelled(s);
            if (letter == 0 || candidate.size() < best.size()) {
                best = std::move(candidate);
                letter = s.letter;
            }
        }
        text += best;
        repeats_ = letter == 'M' ? 'L' : letter == 'm' ? 'l' : letter;
    }
};

grid_subpath on_grid(const subpath& s, double step) {
    grid_subpath g;
    g.start = {grid_units(s.start_x, step), grid_units(s.start_y, step)};
    g.closed = s.closed;
    point at = g.start;
    const double* c = s.coordinates.data();
    for (const outline_command kind : s.commands) {
        grid_segment segment;
        segment.kind = kind;
        segment.points = static_cast<int>(outline_arity(kind) / 2);
        bool moves = false;
        for (int i = 0; i < segment.points; ++i) {
            point& p = segment.p[static_cast<std::size_t>(i)];
            p = {grid_units(c[2 * i], step), grid_units(c[2 * i + 1], step)};
            moves = moves || !(p == at);
        }
        c += outline_arity(kind);
        if (!moves) continue;
        g.segments.push_back(segment);
        at = segment.end();
    }
    return g;
}

// The fill closes a subpath by itself; its last line back to the start and a
// subpath with nothing to fill are not needed.
void trim_for_fill(grid_subpath& g) {
    if (!g.segments.empty() && g.segments.back().kind == outline_command::line_to &&
        g.segments.back().end() == g.start)
        g.segments.pop_back();
    if (g.segments.size() == 1 && g.segments[0].kind == outline_command::line_to)
        g.segments.clear();
}

}  // namespace

double grid_step(double tolerance) {
    if (!(tolerance > 0) || !std::isfinite(tolerance)) return 1;
    // A point rounded to a step q is at most q / sqrt(2) away. Steps beyond a
    // millionth or a million pixels say nothing a player could show.
    const double step = std::pow(10.0, std::floor(std::log10(tolerance * std::sqrt(2.0))));
    return std::clamp(step, 1e-6, 1e6);
}

long long grid_units(double v, double step) {
    constexpr double limit = 1e15;
    const double units = v / step;
    if (!std::isfinite(units)) return 0;
    return std::llround(std::clamp(units, -limit, limit));
}

std::string path_data(const std::vector<subpath>& subpaths, double step, bool fill_only) {
    path_data_writer writer;
    for (const subpath& s : subpaths) {
        grid_subpath g = on_grid(s, step);
        if (fill_only) trim_for_fill(g);
        if (g.segments.empty()) continue;
        writer.move(g.start);
        for (const grid_segment& segment : g.segments) writer.segment(segment);
        if (g.closed && !fill_only) writer.close();
    }
    return writer.text;
}

}  // namespace smith::bas
