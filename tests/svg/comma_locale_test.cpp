// Numbers in a drawing are read the same whatever the process locale: a
// locale with a decimal comma must not cut "10.5" to 10 anywhere in the reader.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/comma_locale.h"
#include "svg/store_dump.h"
#include "svg/svg_document.h"

namespace {

// Every kind of number the reader takes from a file, each with a fraction.
const std::string drawing = svg_test::svg(
    "<linearGradient id='l' x1='10.5' y1='0.25' x2='90.75' y2='4.5' "
    "gradientTransform='translate(1.5, 2.5) scale(1.25)'>"
    "<stop offset='0.5' stop-color='red' stop-opacity='0.5'/></linearGradient>"
    "<radialGradient id='r' cx='20.5' cy='30.5' r='15.5' fx='22.5' fy='31.5'>"
    "<stop offset='0.25' stop-color='blue'/></radialGradient>"
    "<g transform='rotate(12.5) skewX(2.5)' opacity='0.5'>"
    "<path fill='url(#l)' stroke='black' stroke-width='2.5' stroke-miterlimit='3.5' "
    "fill-opacity='0.75' d='M 0.5 0.5 L 10.5 0.5 Q 12.5 4.5 10.5 10.5 z'/>"
    "<rect x='1.5' y='2.5' width='30.5' height='20.5' rx='2.5' fill='url(#r)'/>"
    "<circle cx='50.5' cy='50.5' r='5.5' style='stroke-width:1.5;opacity:0.5'/>"
    "<polygon points='1.5,2.5 3.5,4.5 5.5,1.5'/></g>");

// The store as text (in the C locale): entries, attribute numbers and
// gradient geometry.
std::string describe(const svg_test::document& d) {
    std::string text;
    char line[256];
    for (const svg_test::entry& e : svg_test::entries(*d.store)) {
        std::snprintf(line, sizeof line, "%u %.17g %.17g\n", e.cmd, e.x, e.y);
        text += line;
    }
    for (unsigned i = 0; i < d.store->attribute_count(); ++i) {
        const smith::svg::path_attributes& a = d.store->attribute(i);
        std::snprintf(line, sizeof line, "attr %.17g %.17g %.17g %d %d\n", a.opacity,
                      a.stroke_width, a.miter_limit, a.fill_color.a, a.stroke_color.a);
        text += line;
    }
    for (const auto& g : d.store->gradients()) {
        double m[6];
        g->matrix.store_to(m);
        std::snprintf(line, sizeof line, "gradient %.17g %.17g %.17g %.17g %.17g %.17g %.17g\n",
                      m[0], m[1], m[2], m[3], m[4], m[5], g->focal_ratio);
        text += line;
        for (const smith::svg::GradientStop& s : g->stops) {
            std::snprintf(line, sizeof line, "stop %.17g %d\n", s.offset, s.colour.a);
            text += line;
        }
    }
    return text;
}

void read_under_comma_locale(svg_test::document& d) {
    SMITH_USE_COMMA_LOCALE();
    d = svg_test::read_svg(drawing);
}

TEST(CommaLocale, ReadsEveryNumberAsInTheCLocale) {
    svg_test::document under_comma;
    read_under_comma_locale(under_comma);
    if (HasFatalFailure()) return;
    // Described back in the C locale, so only the reading differs.
    EXPECT_EQ(describe(under_comma), describe(svg_test::read_svg(drawing)));
}

}  // namespace
