// The basic shapes: circle, ellipse, rect, line, polyline and polygon, each
// one path of the store.
#include <agg_rounded_rect.h>

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "svg/document_reader.h"
#include "svg/scan.h"

namespace smith::svg {

namespace {

// A geometry attribute of a shape and where its number goes.
struct geometry_field {
    const char* name;
    double* value;
};

// The circle's control-point factor.
constexpr double circle_k = 0.56;

// AGG's arc steps by 2·acos(r / (r + 0.125)), which reaches 0 for radii
// near 1e16 (and is NaN for a NaN radius), so its loop would never end. Below
// this step a quarter arc would need over 100,000 points.
const double min_arc_step = (agg::pi / 2) / 100000;

// A closed outline through the four curve segments of an ellipse.
void append_ellipse(path_store& p, double cx, double cy, double rx, double ry) {
    const double kx = circle_k * rx;
    const double ky = circle_k * ry;
    p.move_to(cx, cy - ry);
    p.curve4(cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
    p.curve4(cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
    p.curve4(cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
    p.curve4(cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry);
    p.close_subpath();
}

// Radius reduction of a rounded rectangle: the width limits the horizontal
// radius and the height the vertical one (AGG's normalize_radius pairs them
// the other way round). A zero radius sets no limit.
void reduce_radii(double w, double h, double* rx, double* ry) {
    double k = 1;
    if (*rx != 0) k = std::min(k, w / (2 * *rx));
    if (*ry != 0) k = std::min(k, h / (2 * *ry));
    if (k < 1) {
        *rx *= k;
        *ry *= k;
    }
}

}  // namespace

void document_reader::parse_circle(const char** attr) {
    double cx = 0, cy = 0, r = 0;
    path_.begin_path();
    for (int i = 0; attr[i]; i += 2) {
        if (parse_attr(attr[i], attr[i + 1])) continue;
        for (const geometry_field& f : {geometry_field{"cx", &cx}, {"cy", &cy}, {"r", &r}})
            if (std::strcmp(attr[i], f.name) == 0) *f.value = parse_number(attr[i + 1]);
    }
    if (r != 0) {
        // A radius that is negative or not finite is refused alike.
        if (!(r > 0 && std::isfinite(r))) throw exception("parse_circle: Invalid radius: %f", r);
        append_ellipse(path_, cx, cy, r, r);
    }
    path_.end_path();
}

void document_reader::parse_ellipse(const char** attr) {
    double cx = 0, cy = 0, rx = 0, ry = 0;
    path_.begin_path();
    for (int i = 0; attr[i]; i += 2) {
        if (parse_attr(attr[i], attr[i + 1])) continue;
        for (const geometry_field& f :
             {geometry_field{"cx", &cx}, {"cy", &cy}, {"rx", &rx}, {"ry", &ry}})
            if (std::strcmp(attr[i], f.name) == 0) *f.value = parse_number(attr[i + 1]);
    }
    if (rx != 0 && ry != 0) {
        if (!(rx > 0 && std::isfinite(rx)))
            throw exception("parse_ellipse: Invalid x-radius: %f", rx);
        if (!(ry > 0 && std::isfinite(ry)))
            throw exception("parse_ellipse: Invalid y-radius: %f", ry);
        append_ellipse(path_, cx, cy, rx, ry);
    }
    path_.end_path();
}

void document_reader::parse_rect(const char** attr) {
    double x = 0, y = 0, w = 0, h = 0, rx = 0, ry = 0;
    path_.begin_path();
    for (int i = 0; attr[i]; i += 2) {
        if (parse_attr(attr[i], attr[i + 1])) continue;
        for (const geometry_field& f : {geometry_field{"x", &x},
                                        {"y", &y},
                                        {"width", &w},
                                        {"height", &h},
                                        {"rx", &rx},
                                        {"ry", &ry}})
            if (std::strcmp(attr[i], f.name) == 0) *f.value = parse_number(attr[i + 1]);
    }
    if (w != 0 && h != 0) {
        if (!(w > 0 && std::isfinite(w))) throw exception("parse_rect: Invalid width: %f", w);
        if (!(h > 0 && std::isfinite(h))) throw exception("parse_rect: Invalid height: %f", h);
        if (rx > 0 || ry > 0) {
            reduce_radii(w, h, &rx, &ry);
            const double ra = (std::fabs(rx) + std::fabs(ry)) / 2;
            if (!(2 * std::acos(ra / (ra + 0.125)) >= min_arc_step))
                throw exception("parse_rect: Invalid radius: %f, %f", rx, ry);
            agg::rounded_rect rr(x, y, x + w, y + h, 0);
            rr.radius(rx, ry);
            rr.approximation_scale(1.0);
            path_.concat(rr);
        } else {
            path_.move_to(x, y);
            path_.line_to(x + w, y);
            path_.line_to(x + w, y + h);
            path_.line_to(x, y + h);
            path_.close_subpath();
        }
    }
    path_.end_path();
}

void document_reader::parse_line(const char** attr) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    path_.begin_path();
    for (int i = 0; attr[i]; i += 2) {
        if (parse_attr(attr[i], attr[i + 1])) continue;
        for (const geometry_field& f :
             {geometry_field{"x1", &x1}, {"y1", &y1}, {"x2", &x2}, {"y2", &y2}})
            if (std::strcmp(attr[i], f.name) == 0) *f.value = parse_number(attr[i + 1]);
    }
    path_.move_to(x1, y1);
    path_.line_to(x2, y2);
    path_.end_path();
}

// Point lists: the tokenizer's numbers in pairs; command letters among them
// are passed over.
void document_reader::parse_poly(const char** attr, bool close) {
    path_.begin_path();
    for (int i = 0; attr[i]; i += 2) {
        if (parse_attr(attr[i], attr[i + 1])) continue;
        if (std::strcmp(attr[i], "points") != 0) continue;
        tokenizer_.set_path_str(attr[i + 1]);
        if (!tokenizer_.next()) throw exception("parse_poly: Too few coordinates");
        double x = tokenizer_.last_number();
        if (!tokenizer_.next()) throw exception("parse_poly: Too few coordinates");
        path_.move_to(x, tokenizer_.last_number());
        while (tokenizer_.next()) {
            x = tokenizer_.last_number();
            if (!tokenizer_.next()) throw exception("parse_poly: Odd number of coordinates");
            path_.line_to(x, tokenizer_.last_number());
        }
    }
    if (close) path_.close_subpath();
    path_.end_path();
}

}  // namespace smith::svg
