#include "render/svg_path_data.h"

#include <agg_bezier_arc.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace smith::render {
namespace {

constexpr double pi = 3.14159265358979323846;

bool digit(char c) {
    return c >= '0' && c <= '9';
}

bool space(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

// The number of arguments of each command letter, or 0 when it is not one
// (Z, which takes none, is handled apart).
int arity(char command) {
    switch (command | 0x20) {
        case 'm':
        case 'l':
        case 't':
            return 2;
        case 'h':
        case 'v':
            return 1;
        case 'c':
            return 6;
        case 's':
        case 'q':
            return 4;
        case 'a':
            return 7;
        default:
            return 0;
    }
}

// Reads the data one token at a time; a malformed token throws its
// path_data_error, which read_svg_path_data returns.
class path_data_cursor {
public:
    explicit path_data_cursor(std::string_view data) : data_(data) {}

    std::size_t offset() const { return at_; }
    bool at_end() const { return at_ == data_.size(); }
    char peek() const { return data_[at_]; }
    void take() { ++at_; }

    void skip_spaces() {
        while (!at_end() && space(peek())) ++at_;
    }

    // Blanks with at most one comma among them.
    void skip_separator() {
        skip_spaces();
        if (!at_end() && peek() == ',') {
            ++at_;
            skip_spaces();
        }
    }

    bool number_next() const {
        if (at_end()) return false;
        const char c = peek();
        return digit(c) || c == '.' || c == '-' || c == '+';
    }

    double number() {
        double value = 0;
        const std::size_t length = decimal_number_length(data_.substr(at_), value);
        if (length == 0) throw path_data_error{at_, "expected a number, found " + described(at_)};
        if (!std::isfinite(value))
            throw path_data_error{at_, "the number is beyond the range of numbers"};
        at_ += length;
        return value;
    }

    // An arc's flag: one character, 0 or 1, which needs no separator after it.
    bool flag() {
        if (at_end() || (peek() != '0' && peek() != '1'))
            throw path_data_error{at_, "expected an arc flag, 0 or 1, found " + described(at_)};
        return data_[at_++] == '1';
    }

    std::string described(std::size_t place) const {
        if (place >= data_.size()) return "the end of the data";
        return std::string("'") + data_[place] + "'";
    }

private:
    std::string_view data_;
    std::size_t at_ = 0;
};

struct point {
    double x = 0, y = 0;
};

// The pen: where it is, where its subpath began, and the control point a
// following S or T reflects.
class path_builder {
public:
    explicit path_builder(path& out) : out_(out) {}

    void command(char letter, const double* a) {
        const bool relative = letter >= 'a';
        const point base = relative ? pen_ : point{};
        const char kind = char(letter | 0x20);
        point reflected = pen_;
        if ((kind == 's' && last_ == 'c') || (kind == 't' && last_ == 'q'))
            reflected = {2 * pen_.x - control_.x, 2 * pen_.y - control_.y};
        reopen_after_close(kind);
        switch (kind) {
            case 'm':
                pen_ = start_ = {base.x + a[0], base.y + a[1]};
                out_.move_to(pen_.x, pen_.y);
                break;
            case 'l':
                line({base.x + a[0], base.y + a[1]});
                break;
            case 'h':
                line({base.x + a[0], pen_.y});
                break;
            case 'v':
                line({pen_.x, base.y + a[0]});
                break;
            case 'c':
                cubic({base.x + a[0], base.y + a[1]}, {base.x + a[2], base.y + a[3]},
                      {base.x + a[4], base.y + a[5]});
                break;
            case 's':
                cubic(reflected, {base.x + a[0], base.y + a[1]}, {base.x + a[2], base.y + a[3]});
                break;
            case 'q':
                quadratic({base.x + a[0], base.y + a[1]}, {base.x + a[2], base.y + a[3]});
                break;
            case 't':
                quadratic(reflected, {base.x + a[0], base.y + a[1]});
                break;
            default:
                arc(a, {base.x + a[5], base.y + a[6]});
                break;
        }
        // S and T count as the curve kinds they continue.
        last_ = kind == 's' ? 'c' : kind == 't' ? 'q' : kind;
    }

    void close() {
        out_.close();
        pen_ = start_;
        closed_ = true;
        last_ = 'z';
    }

private:
    // A drawing command after Z starts a new subpath where the closed one began.
    void reopen_after_close(char kind) {
        if (closed_ && kind != 'm') out_.move_to(start_.x, start_.y);
        closed_ = false;
    }

    void line(point to) {
        out_.line_to(to.x, to.y);
        pen_ = to;
    }

    void cubic(point c1, point c2, point to) {
        out_.cubic_to(c1.x, c1.y, c2.x, c2.y, to.x, to.y);
        control_ = c2;
        pen_ = to;
    }

    void quadratic(point c, point to) {
        out_.quad_to(c.x, c.y, to.x, to.y);
        control_ = c;
        pen_ = to;
    }

    // Radii of 0 make a line; an arc that ends where it starts draws nothing.
    void arc(const double* a, point to) {
        if (to.x == pen_.x && to.y == pen_.y) return;
        if (a[0] == 0 || a[1] == 0) return line(to);
        const agg::bezier_arc_svg pieces(pen_.x, pen_.y, std::fabs(a[0]), std::fabs(a[1]),
                                         a[2] * pi / 180, a[3] != 0, a[4] != 0, to.x, to.y);
        const double* v = pieces.vertices();
        for (unsigned i = 2; i + 5 < pieces.num_vertices(); i += 6)
            out_.cubic_to(v[i], v[i + 1], v[i + 2], v[i + 3], v[i + 4], v[i + 5]);
        out_.line_to(to.x, to.y);  // the end exactly where the data puts it
        pen_ = to;
    }

    path& out_;
    point pen_, start_, control_;
    char last_ = 0;
    bool closed_ = false;
};

void read_arguments(path_data_cursor& in, char letter, double* a) {
    const int n = arity(letter);
    for (int i = 0; i < n; ++i) {
        if (i > 0) in.skip_separator();
        const bool is_flag = (letter | 0x20) == 'a' && (i == 3 || i == 4);
        a[i] = is_flag ? double(in.flag()) : in.number();
    }
}

void read_all(std::string_view data, path& out) {
    path_data_cursor in(data);
    path_builder pen(out);
    in.skip_spaces();
    if (in.at_end()) return;
    if ((in.peek() | 0x20) != 'm')
        throw path_data_error{
            in.offset(), "path data starts with a move, M or m, not " + in.described(in.offset())};
    while (!in.at_end()) {
        const std::size_t at = in.offset();
        char letter = in.peek();
        if ((letter | 0x20) == 'z') {
            in.take();
            pen.close();
            in.skip_spaces();
            continue;
        }
        if (arity(letter) == 0)
            throw path_data_error{at, "unknown path command " + in.described(at)};
        in.take();
        in.skip_spaces();
        double a[7];
        do {
            read_arguments(in, letter, a);
            pen.command(letter, a);
            // Pairs after a move are lines, of the move's kind.
            if (letter == 'M') letter = 'L';
            if (letter == 'm') letter = 'l';
            in.skip_separator();
        } while (in.number_next());
    }
}

}  // namespace

std::size_t decimal_number_length(std::string_view s, double& value) {
    std::size_t i = s.starts_with('-') || s.starts_with('+') ? 1 : 0;
    const std::size_t mantissa = i;
    while (i < s.size() && digit(s[i])) ++i;
    bool digits = i > mantissa;
    if (i < s.size() && s[i] == '.') {
        const std::size_t fraction = ++i;
        while (i < s.size() && digit(s[i])) ++i;
        digits = digits || i > fraction;
    }
    if (!digits) return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t e = i + 1;
        if (e < s.size() && (s[e] == '-' || s[e] == '+')) ++e;
        if (e < s.size() && digit(s[e])) {
            i = e;
            while (i < s.size() && digit(s[i])) ++i;
        }
    }
    // from_chars takes no '+', and leaves value alone when out of range.
    const std::size_t from = s[0] == '+' ? 1 : 0;
    const auto [end, error] = std::from_chars(s.data() + from, s.data() + i, value);
    if (error == std::errc::result_out_of_range) value = std::numeric_limits<double>::infinity();
    return i;
}

std::optional<path_data_error> read_svg_path_data(std::string_view data, path& out) {
    try {
        read_all(data, out);
    } catch (path_data_error& error) {
        return std::move(error);
    }
    return std::nullopt;
}

}  // namespace smith::render
