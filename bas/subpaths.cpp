#include "bas/subpaths.h"

#include <algorithm>
#include <cstddef>

namespace smith::bas {
namespace {

// Whether the last segment of s repeats its first, starting where the first
// starts: the retrace a lined outline adds to a closed subpath.
bool ends_with_retrace(const subpath& s) {
    const std::size_t n = s.commands.size();
    if (n < 3 || s.commands.back() != s.commands.front()) return false;
    const std::size_t arity = outline_arity(s.commands.front());
    const auto last = s.coordinates.end() - static_cast<std::ptrdiff_t>(arity);
    if (!std::equal(last, s.coordinates.end(), s.coordinates.begin())) return false;
    return *(last - 2) == s.start_x && *(last - 1) == s.start_y;
}

void drop_last_segment(subpath& s) {
    s.coordinates.resize(s.coordinates.size() - outline_arity(s.commands.back()));
    s.commands.pop_back();
}

void close_retraced(subpath& s) {
    if (!ends_with_retrace(s)) return;
    drop_last_segment(s);
    s.closed = true;
    // The line back to the start is what closing draws.
    if (s.commands.back() == outline_command::line_to) drop_last_segment(s);
}

}  // namespace

void subpath::end_point(double& x, double& y) const {
    if (coordinates.empty()) {
        x = start_x;
        y = start_y;
        return;
    }
    x = coordinates[coordinates.size() - 2];
    y = coordinates[coordinates.size() - 1];
}

std::vector<subpath> split_subpaths(const drawn_outline& outline, bool retraced) {
    std::vector<subpath> out;
    const std::vector<outline_command>& commands = outline.commands;
    const std::size_t size = outline.coordinates.size();
    std::size_t at = 0;
    for (std::size_t i = 0; i < commands.size();) {
        if (commands[i] == outline_command::move_to) {
            if (at + 2 > size) break;
            out.push_back({outline.coordinates[at], outline.coordinates[at + 1], {}, {}, false});
            at += 2;
            ++i;
            continue;
        }
        if (out.empty()) out.emplace_back();
        // The segments up to the next move, copied at once: a stroke's
        // outline has thousands.
        const std::size_t first = i, from = at;
        for (; i < commands.size() && commands[i] != outline_command::move_to; ++i) {
            const std::size_t arity = outline_arity(commands[i]);
            if (at + arity > size) break;
            at += arity;
        }
        subpath& s = out.back();
        s.commands.insert(s.commands.end(), commands.begin() + static_cast<std::ptrdiff_t>(first),
                          commands.begin() + static_cast<std::ptrdiff_t>(i));
        s.coordinates.insert(s.coordinates.end(),
                             outline.coordinates.begin() + static_cast<std::ptrdiff_t>(from),
                             outline.coordinates.begin() + static_cast<std::ptrdiff_t>(at));
        if (i < commands.size() && commands[i] != outline_command::move_to) break;
    }
    if (retraced)
        for (subpath& s : out) close_retraced(s);
    return out;
}

subpath reversed(const subpath& s) {
    subpath source = s;
    double ex, ey;
    source.end_point(ex, ey);
    if (ex != s.start_x || ey != s.start_y) {
        source.commands.push_back(outline_command::line_to);
        source.coordinates.insert(source.coordinates.end(), {s.start_x, s.start_y});
    }
    subpath out;
    out.closed = s.closed;
    out.start_x = s.start_x;
    out.start_y = s.start_y;
    // Each segment backwards, from its end to the point it started at.
    std::size_t end = source.coordinates.size();
    for (std::size_t i = source.commands.size(); i-- > 0;) {
        const outline_command c = source.commands[i];
        const std::size_t begin = end - outline_arity(c);
        const double* p = source.coordinates.data() + begin;
        const double fx = begin >= 2 ? p[-2] : source.start_x;
        const double fy = begin >= 2 ? p[-1] : source.start_y;
        out.commands.push_back(c);
        if (c == outline_command::quad_to)
            out.coordinates.insert(out.coordinates.end(), {p[0], p[1]});
        else if (c == outline_command::cubic_to)
            out.coordinates.insert(out.coordinates.end(), {p[2], p[3], p[0], p[1]});
        out.coordinates.insert(out.coordinates.end(), {fx, fy});
        end = begin;
    }
    return out;
}

void add_subpaths(const std::vector<subpath>& subpaths, agg::path_storage& path) {
    for (const subpath& s : subpaths) {
        path.move_to(s.start_x, s.start_y);
        const double* p = s.coordinates.data();
        for (const outline_command c : s.commands) {
            if (c == outline_command::line_to)
                path.line_to(p[0], p[1]);
            else if (c == outline_command::quad_to)
                path.curve3(p[0], p[1], p[2], p[3]);
            else if (c == outline_command::cubic_to)
                path.curve4(p[0], p[1], p[2], p[3], p[4], p[5]);
            p += outline_arity(c);
        }
        if (s.closed) path.close_polygon();
    }
}

void bounds::add(double x, double y) {
    if (empty) {
        min_x = max_x = x;
        min_y = max_y = y;
        empty = false;
        return;
    }
    min_x = std::min(min_x, x);
    max_x = std::max(max_x, x);
    min_y = std::min(min_y, y);
    max_y = std::max(max_y, y);
}

void bounds::add(const bounds& other) {
    if (other.empty) return;
    add(other.min_x, other.min_y);
    add(other.max_x, other.max_y);
}

bounds bounds_of(const std::vector<subpath>& subpaths) {
    bounds b;
    for (const subpath& s : subpaths) {
        b.add(s.start_x, s.start_y);
        for (std::size_t i = 0; i + 1 < s.coordinates.size(); i += 2)
            b.add(s.coordinates[i], s.coordinates[i + 1]);
    }
    return b;
}

}  // namespace smith::bas
