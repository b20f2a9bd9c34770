#include "bas/path_data.h"

#include <algorithm>
#include <array>
#include <bit>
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
    std::array<long long, 6> numbers;  // the first count; left unset, as every segment makes four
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

// The ways a segment can be written, at most four.
struct spellings {
    std::array<spelling, 4> ways;
    std::size_t count = 0;

    void add(const spelling& s) { ways[count++] = s; }
};

// How many characters n takes, its sign included, without a division per
// digit: the number of bits tells the digits to within one.
std::size_t digits_of(long long n) {
    static constexpr std::array<unsigned long long, 20> powers = [] {
        std::array<unsigned long long, 20> p{};
        p[0] = 1;
        for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
        return p;
    }();
    unsigned long long u = static_cast<unsigned long long>(n);
    if (n < 0) u = 0ULL - u;
    // bit_width * log10(2), from below: the digits, or one too few.
    const auto guess = static_cast<std::size_t>(std::bit_width(u) * 1233) >> 12;
    const std::size_t digits = guess + (u >= powers[guess] ? 1 : 0);
    return std::max<std::size_t>(digits, 1) + (n < 0 ? 1 : 0);
}

class path_data_writer {
public:
    /// out: where the path data goes, after anything but a digit.
    explicit path_data_writer(std::string& out) : text(out) {}
    ~path_data_writer() { flush(); }
    path_data_writer(const path_data_writer&) = delete;
    path_data_writer& operator=(const path_data_writer&) = delete;

    std::string& text;

    void move(point to) {
        spellings ways;
        ways.add(spell('M', {to.x, to.y}));
        ways.add(spell('m', {to.x - at_.x, to.y - at_.y}));
        write_best(ways);
        at_ = start_ = to;
        smooth_kind_ = outline_command::move_to;
    }

    void segment(const grid_segment& s) {
        const point e = s.end();
        const long long dx = e.x - at_.x, dy = e.y - at_.y;
        if (s.kind == outline_command::line_to) {
            line(e, dx, dy);
            return;
        }
        spellings ways;
        if (s.kind == outline_command::quad_to) {
            const point c = s.p[0];
            ways.add(spell('Q', {c.x, c.y, e.x, e.y}));
            ways.add(spell('q', {c.x - at_.x, c.y - at_.y, dx, dy}));
            if (c == reflection(outline_command::quad_to)) {
                ways.add(spell('T', {e.x, e.y}));
                ways.add(spell('t', {dx, dy}));
            }
        } else {
            const point c1 = s.p[0], c2 = s.p[1];
            ways.add(spell('C', {c1.x, c1.y, c2.x, c2.y, e.x, e.y}));
            ways.add(spell('c', {c1.x - at_.x, c1.y - at_.y, c2.x - at_.x, c2.y - at_.y, dx, dy}));
            if (c1 == reflection(outline_command::cubic_to)) {
                ways.add(spell('S', {c2.x, c2.y, e.x, e.y}));
                ways.add(spell('s', {c2.x - at_.x, c2.y - at_.y, dx, dy}));
            }
        }
        write_best(ways);
        smooth_kind_ = s.kind;
        smooth_ =
            s.kind == outline_command::line_to ? e : s.p[static_cast<std::size_t>(s.points - 2)];
        at_ = e;
    }

    void line_to(point e) { line(e, e.x - at_.x, e.y - at_.y); }

    // Lines are most of a flattened outline: their spellings are weighed
    // from the digits of four numbers, in the order write_best tries them.
    void line(point e, long long dx, long long dy) {
        const std::size_t ex = digits_of(e.x), ey = digits_of(e.y);
        const std::size_t rx = digits_of(dx), ry = digits_of(dy);
        char best = 'L';
        std::size_t best_length = pair_length('L', e.x, ex, e.y, ey);
        const auto weigh = [&](char letter, std::size_t l) {
            if (l < best_length) {
                best = letter;
                best_length = l;
            }
        };
        weigh('l', pair_length('l', dx, rx, dy, ry));
        if (dy == 0) {
            weigh('H', single_length('H', e.x, ex));
            weigh('h', single_length('h', dx, rx));
        }
        if (dx == 0) {
            weigh('V', single_length('V', e.y, ey));
            weigh('v', single_length('v', dy, ry));
        }
        const bool single = best != 'L' && best != 'l';
        const long long first = best == 'L' || best == 'H' ? e.x
                                : best == 'V'              ? e.y
                                : best == 'v'              ? dy
                                                           : dx;
        write_numbers(best, first, best == 'L' ? e.y : dy, single ? 1 : 2);
        repeats_ = best;
        smooth_kind_ = outline_command::line_to;
        smooth_ = e;
        at_ = e;
    }

    void close() {
        if (used_ == sizeof chunk_) flush();
        chunk_[used_++] = 'z';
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
    char chunk_[4096];
    std::size_t used_ = 0;

    // S and T mirror the previous curve's last control point about the
    // current point when that curve was of their kind, else take the current
    // point itself.
    point reflection(outline_command kind) const {
        if (smooth_kind_ != kind) return at_;
        return {2 * at_.x - smooth_.x, 2 * at_.y - smooth_.y};
    }

    // Whether a number that does not start with a minus needs a space before
    // it, after the letter (when one is written) or the text so far.
    bool digit_before(const spelling& s) const {
        const char previous = s.letter != repeats_ ? s.letter : last();
        return previous >= '0' && previous <= '9';
    }

    // Whether the letter is written before a number of spelling letter.
    bool writes_letter(char letter) const { return letter != repeats_; }

    // The length of letter and one number n of digits characters (its sign
    // included), as length() counts it.
    std::size_t single_length(char letter, long long n, std::size_t digits) const {
        const bool lettered = writes_letter(letter);
        const char previous = lettered ? letter : last();
        const bool digit = previous >= '0' && previous <= '9';
        return (lettered ? 1 : 0) + (n >= 0 && digit ? 1 : 0) + digits;
    }

    // The same for two numbers: the second always follows a digit.
    std::size_t pair_length(char letter, long long a, std::size_t a_digits, long long b,
                            std::size_t b_digits) const {
        return single_length(letter, a, a_digits) + (b >= 0 ? 1 : 0) + b_digits;
    }

    // The length of s written after the text so far, counted without writing
    // it: every segment weighs up to four spellings.
    std::size_t length(const spelling& s) const {
        std::size_t size = s.letter != repeats_ ? 1 : 0;
        bool digit = digit_before(s);
        for (int i = 0; i < s.count; ++i) {
            const long long n = s.numbers[static_cast<std::size_t>(i)];
            if (n >= 0 && digit) ++size;
            size += digits_of(n);
            digit = true;
        }
        return size;
    }

    // One or two numbers after letter, as write() would put them, without
    // building a spelling first.
    void write_numbers(char letter, long long a, long long b, int count) {
        if (sizeof chunk_ - used_ < 1 + 2 * 21) flush();
        const bool lettered = letter != repeats_;
        const char previous = lettered ? letter : last();
        char* out = chunk_ + used_;
        if (lettered) *out++ = letter;
        if (a >= 0 && previous >= '0' && previous <= '9') *out++ = ' ';
        out = std::to_chars(out, chunk_ + sizeof chunk_, a).ptr;
        if (count == 2) {
            if (b >= 0) *out++ = ' ';
            out = std::to_chars(out, chunk_ + sizeof chunk_, b).ptr;
        }
        used_ = static_cast<std::size_t>(out - chunk_);
    }

    void write(const spelling& s) {
        bool digit = digit_before(s);
        if (sizeof chunk_ - used_ < 1 + 6 * 21) flush();
        char* out = chunk_ + used_;
        if (s.letter != repeats_) *out++ = s.letter;
        for (int i = 0; i < s.count; ++i) {
            const long long n = s.numbers[static_cast<std::size_t>(i)];
            if (n >= 0 && digit) *out++ = ' ';
            out = std::to_chars(out, chunk_ + sizeof chunk_, n).ptr;
            digit = true;
        }
        used_ = static_cast<std::size_t>(out - chunk_);
    }

    // The text is gathered in chunk_ and appended a chunk at a time: an
    // append per segment costs more than writing the segment.
    void flush() {
        text.append(chunk_, used_);
        used_ = 0;
    }

    // The last character written, or a space before the first.
    char last() const {
        if (used_ > 0) return chunk_[used_ - 1];
        return text.empty() ? ' ' : text.back();
    }

    // The shortest way, the first of those as short.
    void write_best(const spellings& ways) {
        std::size_t best = 0;
        std::size_t best_length = length(ways.ways[0]);
        for (std::size_t i = 1; i < ways.count; ++i) {
            const std::size_t l = length(ways.ways[i]);
            if (l < best_length) {
                best = i;
                best_length = l;
            }
        }
        const char letter = ways.ways[best].letter;
        write(ways.ways[best]);
        repeats_ = letter == 'M' ? 'L' : letter == 'm' ? 'l' : letter;
    }
};

// s on the grid into g, whose room is used again.
void on_grid(const subpath& s, double step, grid_subpath& g) {
    g.segments.clear();
    g.segments.reserve(s.commands.size());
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

// Subpaths on the grid packed into bytes, to be written once the view box is
// known: each number a difference from the one before it of its axis, zigzag
// encoded in 7-bit groups, so that the small steps of a flattened outline
// take a byte each. A subpath is its closed flag, its start and its runs of
// segments of one kind (kind, count, points); a run of count 0 ends it, a
// subpath flag of 2 ends the path.
class packer {
public:
    explicit packer(std::string& bytes) : bytes_(bytes) {}
    ~packer() { flush(); }
    packer(const packer&) = delete;
    packer& operator=(const packer&) = delete;

    void subpath(const grid_subpath& g) {
        byte(g.closed ? 1 : 0);
        at(g.start);
        for (std::size_t i = 0; i < g.segments.size();) {
            std::size_t run = i + 1;
            while (run < g.segments.size() && g.segments[run].kind == g.segments[i].kind) ++run;
            byte(static_cast<char>(g.segments[i].kind));
            number(static_cast<long long>(run - i));
            for (; i < run; ++i)
                for (int k = 0; k < g.segments[i].points; ++k)
                    at(g.segments[i].p[static_cast<std::size_t>(k)]);
        }
        byte(0);
    }

    void end() { byte(2); }

private:
    // The longest a call writes: two numbers of ten bytes.
    static constexpr std::size_t most = 20;

    // n's bytes at out; the end of them.
    static char* put(long long n, char* out) {
        auto u =
            (static_cast<unsigned long long>(n) << 1) ^ static_cast<unsigned long long>(n >> 63);
        while (u >= 0x80) {
            *out++ = static_cast<char>(u | 0x80);
            u >>= 7;
        }
        *out++ = static_cast<char>(u);
        return out;
    }

    // Bytes are gathered in chunk_ and appended a chunk at a time: an append
    // per number costs more than its encoding.
    char* room() {
        if (sizeof chunk_ - used_ < most) flush();
        return chunk_ + used_;
    }

    void flush() {
        bytes_.append(chunk_, used_);
        used_ = 0;
    }

    void byte(char b) {
        *room() = b;
        ++used_;
    }

    void number(long long n) { used_ = static_cast<std::size_t>(put(n, room()) - chunk_); }

    void at(point p) {
        used_ = static_cast<std::size_t>(put(p.y - last_.y, put(p.x - last_.x, room())) - chunk_);
        last_ = p;
    }

    std::string& bytes_;
    point last_;
    char chunk_[4096];
    std::size_t used_ = 0;
};

struct unpacker {
    std::string_view bytes;
    std::size_t at = 0;
    point last;

    long long number() {
        unsigned long long u = 0;
        for (int shift = 0; at < bytes.size(); shift += 7) {
            const auto b = static_cast<unsigned char>(bytes[at++]);
            u |= static_cast<unsigned long long>(b & 0x7f) << shift;
            if (b < 0x80) break;
        }
        return static_cast<long long>(u >> 1) ^ -static_cast<long long>(u & 1);
    }

    point next() {
        last.x += number();
        last.y += number();
        return last;
    }

    // Writes the next subpath, moved by (dx, dy), to writer; false at the
    // end of the path.
    bool subpath(path_data_writer& writer, long long dx, long long dy, bool fill_only) {
        if (at >= bytes.size() || bytes[at] == 2) {
            ++at;
            return false;
        }
        const bool closed = bytes[at++] == 1;
        const point start = next();
        writer.move({start.x + dx, start.y + dy});
        while (at < bytes.size() && bytes[at] != 0) {
            grid_segment segment;
            segment.kind = static_cast<outline_command>(bytes[at++]);
            segment.points = static_cast<int>(outline_arity(segment.kind) / 2);
            if (segment.kind == outline_command::line_to) {
                // Runs of lines, most of a path, go to the writer point by point.
                for (long long n = number(); n > 0; --n) {
                    const point p = next();
                    writer.line_to({p.x + dx, p.y + dy});
                }
                continue;
            }
            for (long long n = number(); n > 0; --n) {
                for (int k = 0; k < segment.points; ++k) {
                    const point p = next();
                    segment.p[static_cast<std::size_t>(k)] = {p.x + dx, p.y + dy};
                }
                writer.segment(segment);
            }
        }
        ++at;
        if (closed && !fill_only) writer.close();
        return true;
    }
};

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
    // Halves away from zero, as std::llround, without its library call (one
    // for every coordinate): both the whole part and what is left are exact.
    const double clamped = std::clamp(units, -limit, limit);
    long long whole = static_cast<long long>(clamped);
    const double rest = clamped - static_cast<double>(whole);
    if (rest >= 0.5) ++whole;
    if (rest <= -0.5) --whole;
    return whole;
}

void pack_path(const std::vector<subpath>& subpaths, double step, bool fill_only,
               std::string& bytes) {
    packer out(bytes);
    grid_subpath g;
    for (const subpath& s : subpaths) {
        on_grid(s, step, g);
        if (fill_only) trim_for_fill(g);
        if (g.segments.empty()) continue;
        out.subpath(g);
    }
    out.end();
}

void append_packed_path_data(std::string_view bytes, std::size_t& at, long long dx, long long dy,
                             bool fill_only, std::string& text) {
    path_data_writer writer{text};
    unpacker in{bytes, at, {}};
    while (in.subpath(writer, dx, dy, fill_only)) {
    }
    at = in.at;
}

std::string path_data(const std::vector<subpath>& subpaths, double step, bool fill_only) {
    std::string bytes;
    pack_path(subpaths, step, fill_only, bytes);
    std::size_t at = 0;
    std::string text;
    append_packed_path_data(bytes, at, 0, 0, fill_only, text);
    return text;
}

}  // namespace smith::bas
