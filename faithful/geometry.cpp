/*
 * Turns SVG path data, elliptical arcs, ellipses and rounded rectangles into vertices of an agg
 * path, and measures the box such a path fills. Path data goes from the scanner, command by
 * command, to a builder that makes coordinates absolute and remembers what later commands depend
 * on: the current point, the subpath's start and the last control point. Arcs, whether from path
 * data or from shapes, end up as cubic pieces whose number follows the tolerance and the radius in
 * output pixels. Curves stay curves in the path, so the box is found from their extremes rather
 * than from flattened points.
 */
#include "faithful/geometry.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "core/svg_scanner.h"

namespace smith::faithful {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The widest piece of arc whose cubic stays within tolerance: the standard
// cubic of a quarter circle strays 2.8e-4 of the radius at most, and the
// error shrinks with the sixth power of the angle.
double widest_piece(double radius_pixels, const arc_precision& precision) {
    // A zero, negative or NaN radius has no meaningful error to bound, so it takes the quarter
    // turn and skips the division below.
    if (!(radius_pixels > 0)) return kPi / 2;
    // With tolerance 0.1, a radius of about 357 pixels gives ratio 1 and quarter turns; at about
    // 22857 pixels the ratio is 1/64, whose sixth root is 1/2, so pieces halve to 45 degrees.
    const double ratio = precision.tolerance / (2.8e-4 * radius_pixels);
    // The lower bound limits a full turn to 128 pieces, however large the radius or small the
    // tolerance.
    return std::clamp(kPi / 2 * std::pow(ratio, 1.0 / 6), kPi / 64, kPi / 2);
}

// The arc of the ellipse (centre c, radii rx ry, turned by phi) from angle a0
// through sweep, as cubic pieces; the last ends exactly at end when given.
void append_centre_arc(agg::path_storage& path, double cx, double cy, double rx, double ry,
                       double phi, double a0, double sweep, const arc_precision& precision,
                       const double* end = nullptr) {
    // The larger radius, in output pixels, bounds the error for the whole ellipse.
    const double widest = widest_piece(std::max(rx, ry) * precision.pixels_per_unit, precision);
    // The 1e-9 keeps rounding from adding a piece: a full turn in quarter pieces must give 4, not
    // 5, when the quotient lands just above 4.
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / widest - 1e-9)));
    const double step = sweep / pieces;
    // Distance of the control points along the tangents of the unit circle, about 0.5523 for a
    // quarter turn. A negative sweep makes step and k negative together, so the same formulas draw
    // backwards.
    const double k = 4.0 / 3 * std::tan(step / 4);
    const double cos_phi = std::cos(phi), sin_phi = std::sin(phi);
    // Takes a point of the unit circle to the ellipse: scale by the radii, turn by phi, then move
    // to the centre.
    const auto map = [&](double ux, double uy, double& x, double& y) {
        x = cx + cos_phi * rx * ux - sin_phi * ry * uy;
        y = cy + sin_phi * rx * ux + cos_phi * ry * uy;
    };
    // The start point is not written: the path's current point must already be there.
    for (int i = 0; i < pieces; ++i) {
        const double a = a0 + i * step, b = a + step;
        const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
        double x1, y1, x2, y2, x, y;
        map(ca - k * sa, sa + k * ca, x1, y1);
        map(cb + k * sb, sb - k * cb, x2, y2);
        // Using the given end itself keeps rounding in the sines and cosines from leaving a gap
        // before the next segment.
        if (end && i == pieces - 1) {
            x = end[0];
            y = end[1];
        } else {
            map(cb, sb, x, y);
        }
        path.curve4(x1, y1, x2, y2, x, y);
    }
}

// Signed angle from u to v, from -pi to pi, positive when turning from the x axis towards the y
// axis. The vectors need not have unit length.
double vector_angle(double ux, double uy, double vx, double vy) {
    return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
}

// Appends each command of path data, as the scanner gives them, to the path.
class path_data_builder {
public:
    path_data_builder(agg::path_storage& path, const arc_precision& precision)
        : path_(path), precision_(precision) {}

    // Expects v to hold as many numbers as the letter takes; closing reads none. Lower-case
    // letters sort after upper-case ones, and their offsets are taken from the current point
    // before the command moves it.
    void command(char letter, const double* v) {
        const bool rel = letter >= 'a';
        const double ox = rel ? x_ : 0, oy = rel ? y_ : 0;
        switch (letter) {
            case 'M':
            case 'm':
                x_ = start_x_ = v[0] + ox;
                y_ = start_y_ = v[1] + oy;
                path_.move_to(x_, y_);
                // The move just written already opens a subpath, so a pending reopening would only
                // repeat it.
                reopen_ = false;
                last_ = 'M';
                return;
            case 'L':
            case 'l':
                line(v[0] + ox, v[1] + oy);
                return;
            case 'H':
            case 'h':
                line(v[0] + ox, y_);
                return;
            case 'V':
            case 'v':
                line(x_, v[0] + oy);
                return;
            case 'C':
            case 'c':
                cubic(v[0] + ox, v[1] + oy, v[2] + ox, v[3] + oy, v[4] + ox, v[5] + oy);
                return;
            case 'S':
            case 's': {
                // The first control mirrors the previous cubic's second one about the current
                // point: at (10, 0) after control (8, 5) it is (12, -5). After anything but a
                // cubic it is the current point itself.
                const bool after = last_ == 'C';
                cubic(after ? 2 * x_ - cx_ : x_, after ? 2 * y_ - cy_ : y_, v[0] + ox, v[1] + oy,
                      v[2] + ox, v[3] + oy);
                return;
            }
            case 'Q':
            case 'q':
                quad(v[0] + ox, v[1] + oy, v[2] + ox, v[3] + oy);
                return;
            case 'T':
            case 't': {
                // Since quad stores the mirrored control too, a run of these commands keeps
                // mirroring from one to the next.
                const bool after = last_ == 'Q';
                quad(after ? 2 * x_ - cx_ : x_, after ? 2 * y_ - cy_ : y_, v[0] + ox, v[1] + oy);
                return;
            }
            case 'A':
            case 'a':
                // Must come before append_arc, which continues from the path's current point and
                // writes no move itself.
                start_segment();
                // Only the end point takes the relative offset; radii, rotation and flags are the
                // same for both letters.
                append_arc(path_, x_, y_, v[0], v[1], v[2], v[3] != 0, v[4] != 0, v[5] + ox,
                           v[6] + oy, precision_);
                x_ = v[5] + ox;
                y_ = v[6] + oy;
                last_ = 'A';
                return;
            default:  // Z or z
                path_.close_polygon();
                x_ = start_x_;
                y_ = start_y_;
                reopen_ = true;
                last_ = 'Z';
                return;
        }
    }

private:
    // After a closing, a segment starts where the closed subpath started.
    void start_segment() {
        // Waiting for a segment means that a closing followed by a move, or by nothing, leaves no
        // stray move in the path.
        if (reopen_) {
            path_.move_to(x_, y_);
            reopen_ = false;
        }
    }

    void line(double x, double y) {
        start_segment();
        path_.line_to(x, y);
        x_ = x;
        y_ = y;
        last_ = 'L';
    }

    void cubic(double x1, double y1, double x2, double y2, double x, double y) {
        start_segment();
        path_.curve4(x1, y1, x2, y2, x, y);
        cx_ = x2;
        cy_ = y2;
        x_ = x;
        y_ = y;
        last_ = 'C';
    }

    void quad(double x1, double y1, double x, double y) {
        start_segment();
        path_.curve3(x1, y1, x, y);
        cx_ = x1;
        cy_ = y1;
        x_ = x;
        y_ = y;
        last_ = 'Q';
    }

    agg::path_storage& path_;
    arc_precision precision_;
    bool reopen_ = false;
    char last_ = 0;  // the kind of the last segment: 'C' and 'Q' leave a control point
    // All absolute. cx_ and cy_ hold the control point nearest the last curve's end and are read
    // only while last_ is 'C' or 'Q', so other segments may leave them stale.
    double x_ = 0, y_ = 0, start_x_ = 0, start_y_ = 0, cx_ = 0, cy_ = 0;
};

// The parameters at which a one-dimensional cubic has its extremes in (0, 1).
int cubic_extremes(double p0, double p1, double p2, double p3, double t[2]) {
    // The derivative, divided by 3: a t^2 + b t + c.
    const double a = -p0 + 3 * p1 - 3 * p2 + p3;
    const double b = 2 * (p0 - 2 * p1 + p2);
    const double c = p1 - p0;
    int n = 0;
    const auto keep = [&](double v) {
        // The ends are excluded because the caller adds them to the box itself.
        if (v > 0 && v < 1) t[n++] = v;
    };
    // Without a squared term the derivative is a line with at most one root. Values 0, 1, 1, 0
    // give a = 0, b = -2, c = 1, so t = 0.5, where the cubic reaches 0.75.
    if (std::fabs(a) < 1e-12) {
        if (std::fabs(b) > 1e-12) keep(-c / b);
        return n;
    }
    const double disc = b * b - 4 * a * c;
    // No real root means the coordinate runs one way throughout, so the ends alone bound it.
    if (disc < 0) return 0;
    const double root = std::sqrt(disc);
    keep((-b + root) / (2 * a));
    keep((-b - root) / (2 * a));
    return n;
}

double cubic_at(double p0, double p1, double p2, double p3, double t) {
    const double u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

}  // namespace

// Finds the ellipse's centre and angles from the two end points, then hands over to
// append_centre_arc. The path's current point must be (x0, y0). Equal ends draw nothing, and a
// zero radius draws a straight line.
void append_arc(agg::path_storage& path, double x0, double y0, double rx, double ry,
                double angle_degrees, bool large_arc, bool sweep, double x, double y,
                const arc_precision& precision) {
    if (x0 == x && y0 == y) return;
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    if (rx == 0 || ry == 0) {
        path.line_to(x, y);
        return;
    }
    const double phi = std::fmod(angle_degrees, 360) * kPi / 180;
    const double cos_phi = std::cos(phi), sin_phi = std::sin(phi);
    const double dx = (x0 - x) / 2, dy = (y0 - y) / 2;
    // Half the chord, turned into the ellipse's own axes.
    const double x1 = cos_phi * dx + sin_phi * dy;
    const double y1 = -sin_phi * dx + cos_phi * dy;
    const double lambda = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
    // Radii too short to span the chord grow in proportion until they just do. From (0, 0) to (10,
    // 0) with radii 2, lambda is 25 / 4 = 6.25, so both become 5 and the centre falls midway.
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    // Rounding can push num slightly below zero, notably after the radii were enlarged, and the
    // square root would then be NaN.
    double coef = den > 0 ? std::sqrt(std::max(0.0, num / den)) : 0;
    // Two ellipses pass through both ends, with centres on opposite sides of the chord; the sign
    // picks the one that fits the flags.
    if (large_arc == sweep) coef = -coef;
    const double cx1 = coef * rx * y1 / ry, cy1 = -coef * ry * x1 / rx;
    const double cx = cos_phi * cx1 - sin_phi * cy1 + (x0 + x) / 2;
    const double cy = sin_phi * cx1 + cos_phi * cy1 + (y0 + y) / 2;
    const double ux = (x1 - cx1) / rx, uy = (y1 - cy1) / ry;
    const double vx = (-x1 - cx1) / rx, vy = (-y1 - cy1) / ry;
    const double a0 = std::atan2(uy, ux);
    double sweep_angle = vector_angle(ux, uy, vx, vy);
    // The angle found is the short way round, so a full turn is added or taken off when its
    // direction disagrees with the flag: +90 degrees without sweep becomes -270.
    if (!sweep && sweep_angle > 0) sweep_angle -= 2 * kPi;
    if (sweep && sweep_angle < 0) sweep_angle += 2 * kPi;
    // Extreme values can overflow the squares above; a straight line still brings the path to its
    // end point.
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(sweep_angle)) {
        path.line_to(x, y);
        return;
    }
    const double end[2] = {x, y};
    append_centre_arc(path, cx, cy, rx, ry, phi, a0, sweep_angle, precision, end);
}

bool append_path_data(agg::path_storage& path, std::string_view d, const arc_precision& precision) {
    // A new builder starts at (0, 0) whatever the path already holds, so a relative first move
    // acts as an absolute one.
    path_data_builder builder(path, precision);
    return !scan_path_data(d, [&builder](char letter, std::span<const double> arguments) {
        builder.command(letter, arguments.data());
    });
}

void append_ellipse(agg::path_storage& path, double cx, double cy, double rx, double ry,
                    const arc_precision& precision) {
    path.move_to(cx + rx, cy);
    // Ending exactly on the start point keeps the closing from adding a tiny edge.
    const double end[2] = {cx + rx, cy};
    append_centre_arc(path, cx, cy, rx, ry, 0, 0, 2 * kPi, precision, end);
    path.close_polygon();
}

void append_rect(agg::path_storage& path, double x, double y, double width, double height,
                 double rx, double ry, const arc_precision& precision) {
    // Either radius at zero or below makes all the corners square.
    if (rx <= 0 || ry <= 0) {
        path.move_to(x, y);
        path.line_to(x + width, y);
        path.line_to(x + width, y + height);
        path.line_to(x, y + height);
        path.close_polygon();
        return;
    }
    // Each corner is a quarter turn starting where the line before it ends: the first goes from
    // -90 to 0 degrees, from (right - rx, y) to (right, y + ry). The radii are used as given, so
    // they must not exceed half the sides.
    const double right = x + width, bottom = y + height;
    path.move_to(x + rx, y);
    path.line_to(right - rx, y);
    append_centre_arc(path, right - rx, y + ry, rx, ry, 0, -kPi / 2, kPi / 2, precision);
    path.line_to(right, bottom - ry);
    append_centre_arc(path, right - rx, bottom - ry, rx, ry, 0, 0, kPi / 2, precision);
    path.line_to(x + rx, bottom);
    append_centre_arc(path, x + rx, bottom - ry, rx, ry, 0, kPi / 2, kPi / 2, precision);
    path.line_to(x, y + ry);
    append_centre_arc(path, x + rx, y + ry, rx, ry, 0, kPi, kPi / 2, precision);
    path.close_polygon();
}

// Gives no box for a path without vertices. A lone move counts as a point, and the box is in the
// path's own units, without stroke width.
std::optional<box> bounding_box(const agg::path_storage& path) {
    std::optional<box> b;
    const auto add = [&b](double x, double y) {
        if (!b) {
            b = box{x, y, x, y};
            return;
        }
        b->x1 = std::min(b->x1, x);
        b->y1 = std::min(b->y1, y);
        b->x2 = std::max(b->x2, x);
        b->y2 = std::max(b->y2, y);
    };
    // The end of the previous segment, which is where a curve starts. Closing does not reset it,
    // so a segment after a closing needs its own move, as path_data_builder writes.
    double px = 0, py = 0;
    const unsigned n = path.total_vertices();
    for (unsigned i = 0; i < n;) {
        double x, y;
        const unsigned cmd = path.vertex(i, &x, &y);
        // A cubic takes three vertices, two controls and an end. The controls are not added, since
        // they may lie outside the curve.
        if (cmd == agg::path_cmd_curve4 && i + 2 < n) {
            double x2, y2, x3, y3;
            path.vertex(i + 1, &x2, &y2);
            path.vertex(i + 2, &x3, &y3);
            double t[2];
            for (int k = cubic_extremes(px, x, x2, x3, t); k-- > 0;)
                add(cubic_at(px, x, x2, x3, t[k]), py);
            for (int k = cubic_extremes(py, y, y2, y3, t); k-- > 0;)
                add(px, cubic_at(py, y, y2, y3, t[k]));
            // Only one coordinate of an extreme matters; the other is kept
            // inside the box by the curve's ends.
            add(x3, y3);
            px = x3;
            py = y3;
            i += 3;
        } else if (cmd == agg::path_cmd_curve3 && i + 1 < n) {
            double x2, y2;
            path.vertex(i + 1, &x2, &y2);
            // A quadratic is the cubic with controls 2/3 of the way to its control.
            const double c1x = px + 2.0 / 3 * (x - px), c1y = py + 2.0 / 3 * (y - py);
            // With start 0, control 1 and end 0, both cubic controls are 2/3, and the extreme at t
            // = 0.5 is 0.5, as for the quadratic.
            const double c2x = x2 + 2.0 / 3 * (x - x2), c2y = y2 + 2.0 / 3 * (y - y2);
            double t[2];
            for (int k = cubic_extremes(px, c1x, c2x, x2, t); k-- > 0;)
                add(cubic_at(px, c1x, c2x, x2, t[k]), py);
            for (int k = cubic_extremes(py, c1y, c2y, y2, t); k-- > 0;)
                add(px, cubic_at(py, c1y, c2y, y2, t[k]));
            add(x2, y2);
            px = x2;
            py = y2;
            i += 2;
        } else {
            // Closing commands carry no point of their own and must not stretch the box.
            if (agg::is_vertex(cmd)) {
                add(x, y);
                px = x;
                py = y;
            }
            ++i;
        }
    }
    return b;
}

}  // namespace smith::faithful
