#include "svg/transform.h"

#include <cmath>
#include <cstring>

#include "core/svg_scanner.h"
#include "svg/exception.h"

namespace smith::svg {

namespace {

// The arguments of one transform: the numbers between its parentheses.
struct transform_args {
    double v[6] = {};
    unsigned count = 0;
    unsigned length = 0;  ///< distance from the keyword to the closing parenthesis
};

bool in_number(char c) {
    return c != '\0' && std::strchr("0123456789+-.eE", c) != nullptr;
}

// Every run of number characters is one argument, converted with atof; so
// 10-5 is the single number 10.
transform_args parse_transform_args(const char* str, unsigned max_count) {
    transform_args a;
    const char* open = std::strchr(str, '(');
    if (!open) throw exception("parse_transform_args: Invalid syntax");
    const char* close = std::strchr(open, ')');
    if (!close) throw exception("parse_transform_args: Invalid syntax");
    for (const char* p = open + 1; p < close;) {
        if (!in_number(*p)) {
            ++p;
            continue;
        }
        if (a.count == max_count) throw exception("parse_transform_args: Too many arguments");
        a.v[a.count++] = c_atof(p);
        while (p < close && in_number(*p)) ++p;
    }
    a.length = static_cast<unsigned>(close - str);
    return a;
}

// Empty parentheses give a transform no numbers to work with; they are
// refused rather than read as zeros.
transform_args parse_args_at_least_one(const char* str, unsigned max_count) {
    transform_args a = parse_transform_args(str, max_count);
    if (a.count == 0) throw exception("parse_transform_args: Too few arguments");
    return a;
}

double radians(double degrees) {
    return degrees * agg::pi / 180.0;
}

unsigned parse_matrix(const char* str, agg::trans_affine& m) {
    const transform_args a = parse_transform_args(str, 6);
    if (a.count != 6) throw exception("parse_matrix: Invalid number of arguments");
    m.premultiply(agg::trans_affine(a.v[0], a.v[1], a.v[2], a.v[3], a.v[4], a.v[5]));
    return a.length;
}

unsigned parse_translate(const char* str, agg::trans_affine& m) {
    const transform_args a = parse_args_at_least_one(str, 2);
    m.premultiply(agg::trans_affine_translation(a.v[0], a.count == 2 ? a.v[1] : 0.0));
    return a.length;
}

unsigned parse_rotate(const char* str, agg::trans_affine& m) {
    const transform_args a = parse_transform_args(str, 3);
    if (a.count == 1) {
        m.premultiply(agg::trans_affine_rotation(radians(a.v[0])));
    } else if (a.count == 3) {
        agg::trans_affine t = agg::trans_affine_translation(-a.v[1], -a.v[2]);
        t *= agg::trans_affine_rotation(radians(a.v[0]));
        t *= agg::trans_affine_translation(a.v[1], a.v[2]);
        m.premultiply(t);
    } else {
        throw exception("parse_rotate: Invalid number of arguments");
    }
    return a.length;
}

unsigned parse_scale(const char* str, agg::trans_affine& m) {
    const transform_args a = parse_args_at_least_one(str, 2);
    m.premultiply(agg::trans_affine_scaling(a.v[0], a.count == 2 ? a.v[1] : a.v[0]));
    return a.length;
}

unsigned parse_skew_x(const char* str, agg::trans_affine& m) {
    const transform_args a = parse_args_at_least_one(str, 1);
    m.premultiply(agg::trans_affine(1, 0, std::tan(radians(a.v[0])), 1, 0, 0));
    return a.length;
}

unsigned parse_skew_y(const char* str, agg::trans_affine& m) {
    const transform_args a = parse_args_at_least_one(str, 1);
    m.premultiply(agg::trans_affine(1, std::tan(radians(a.v[0])), 0, 1, 0, 0));
    return a.length;
}

struct keyword {
    const char* name;
    unsigned (*parse)(const char*, agg::trans_affine&);
};

constexpr keyword keywords[] = {
    {"matrix", parse_matrix}, {"translate", parse_translate}, {"rotate", parse_rotate},
    {"scale", parse_scale},   {"skewX", parse_skew_x},        {"skewY", parse_skew_y},
};

}  // namespace

// Keywords are found wherever a lower-case letter starts one; every other
// character, unknown words included, is passed over.
agg::trans_affine parse_transform(const char* str) {
    agg::trans_affine m;
    while (*str) {
        if (*str >= 'a' && *str <= 'z') {
            for (const keyword& k : keywords) {
                if (std::strncmp(str, k.name, std::strlen(k.name)) == 0) {
                    str += k.parse(str, m);
                    break;
                }
            }
        }
        ++str;
    }
    return m;
}

}  // namespace smith::svg
