#include "render/svg_path_data.h"

#include <agg_bezier_arc.h>

#include <cmath>
#include <span>

#include "core/ascii_text.h"

namespace smith::render {
namespace {

constexpr double pi = 3.14159265358979323846;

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

}  // namespace

std::optional<path_data_error> read_svg_path_data(std::string_view data, path& out) {
    path_builder pen(out);
    return scan_path_data(data, [&pen](char letter, std::span<const double> arguments) {
        if (to_lower(letter) == 'z')
            pen.close();
        else
            pen.command(letter, arguments.data());
    });
}

}  // namespace smith::render
