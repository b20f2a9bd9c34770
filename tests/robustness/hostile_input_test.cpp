// Hostile SVG input: every row is a document built to make the reader or the
// writer do far more work than its size warrants, or to reach a fault, and the
// outcome it must have instead: the reader's clean error, or a conversion
// that finishes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shape_script/shape_script_file.h"
#include "svg/limits.h"
#include "svg/svg_document.h"

namespace {

using svg_test::svg;

std::string repeat(const std::string& text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += text;
    return out;
}

// A DTD whose entity e<depth> expands to 10^depth copies of text.
std::string tenfold_entities(const std::string& text, int depth) {
    std::string dtd = "<!DOCTYPE svg [<!ENTITY e0 \"" + text + "\">";
    for (int i = 1; i <= depth; ++i)
        dtd += "<!ENTITY e" + std::to_string(i) + " \"" +
               repeat("&e" + std::to_string(i - 1) + ";", 10) + "\">";
    return dtd + "]>";
}

std::string numbered(const std::string& before, const std::string& after, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += before + std::to_string(i) + after;
    return out;
}

struct HostileCase {
    const char* name;
    std::string document;
    std::string error;  ///< how the reader's message starts; empty: the document converts
};

std::vector<HostileCase> hostile_cases() {
    return {
        // Corner radii that would take AGG's arc a near-endless number of steps.
        {"corner_radius_1e13", svg("<rect width=\"1e13\" height=\"1e13\" rx=\"1e13\"/>"),
         "parse_rect: Invalid radius: "},
        {"circle_radius_overflowing_to_infinity", svg("<circle r=\"1e400\"/>"),
         "parse_circle: Invalid radius: inf"},
        // An arc is at most four curves whatever its radii.
        {"arc_radii_1e300", svg("<path d=\"M0 0 A1e300 1e300 0 1 1 10 10 Z\"/>"), ""},
        {"arc_radius_overflowing_to_infinity", svg("<path d=\"M0 0 A1e400 1 0 1 1 10 10\"/>"),
         "path_tokenizer::next : Number out of range: 1e400"},
        // Coordinates whose sums and areas overflow to infinity.
        {"coordinates_1e300",
         svg("<path d=\"M1e300 1e300 L-1e300 1e300 L1e300 -1e300 Z\" transform=\"scale(1e300)\"/>"),
         ""},
        // A small point list of one number expanding to 100,000 coordinates.
        {"points_of_one_number_repeated",
         tenfold_entities("1 ", 5) + svg("<polyline points=\"&e5;\"/>"), ""},
        {"points_of_one_number_repeated_odd_count",
         tenfold_entities("1 ", 5) + svg("<polygon points=\"&e5; 1\"/>"),
         "parse_poly: Odd number of coordinates"},
        // Stops repeated by an entity share their offset: one is kept.
        {"hundred_thousand_stops_of_one_offset",
         tenfold_entities("<stop offset='1'/>", 5) +
             svg("<linearGradient id='g'>&e5;</linearGradient><path d='M0 0 L1 1' "
                 "fill='url(#g)'/>"),
         ""},
        {"million_stops",
         tenfold_entities("<stop offset='1'/>", 6) + svg("<linearGradient>&e6;</linearGradient>"),
         "limit on input amplification factor"},
        // Each level holds a copy of the presentation state: memory in
        // proportion to the file, no deeper work.
        {"groups_nested_20000_deep",
         svg(repeat("<g opacity='0.5'>", 20000) + "<path d='M0 0 L1 1'/>" + repeat("</g>", 20000)),
         ""},
        // A 1 KB document of rounded rectangles that would write gigabytes.
        {"rounded_rectangles_of_a_billion_vertices",
         tenfold_entities("<rect width='1e9' height='1e9' rx='5e8'/>", 4) + svg("&e4;"),
         "end_path : Drawing too large: more than 4194304 vertices"},
        // Few vertices, but every path writes the gradient's 4000 stops again.
        {"gradient_stops_repeated_for_every_path",
         tenfold_entities("<path d='M0 0' fill='url(#g)'/>", 3) +
             svg("<linearGradient id=\"g\">" + numbered("<stop offset=\"", "e-4\"/>", 4000) +
                 "</linearGradient>&e3;&e3;"),
         "parse: Drawing too large: more than 4194304 vertices and gradient stops"},
        // Gradients looked up by a linear search made this quadratic.
        {"many_gradients_and_many_unmatched_references",
         svg(numbered("<linearGradient id=\"g", "\"/>", 20000) +
             repeat("<path d=\"M0 0 L1 1\" fill=\"url(#missing)\"/>", 20000)),
         ""},
        // Expat's own limit on entity expansion.
        {"billion_laughs", tenfold_entities("lol", 9) + svg("<title>&e9;</title>"),
         "limit on input amplification factor"},
    };
}

class HostileInput : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileInput, EndsInTheCleanErrorOrConverts) {
    const HostileCase& c = GetParam();
    svg_test::document d;
    try {
        d = svg_test::read_svg(c.document);
    } catch (const smith::svg::exception& e) {
        EXPECT_EQ(std::string(e.msg()).substr(0, c.error.size()), c.error) << e.msg();
        EXPECT_FALSE(c.error.empty()) << e.msg();
        return;
    }
    ASSERT_EQ(c.error, "") << "the document was read";
    d.store->arrange_orientations();
    EXPECT_LE(d.store->drawing_size(), smith::svg::max_drawing_size);
    for (auto form : {smith::ShapeScriptForm::script, smith::ShapeScriptForm::draw_function})
        EXPECT_FALSE(smith::render_shape_script(*d.store, form).empty());
    // The compressed record refuses what its fields cannot hold; that is its
    // clean error.
    try {
        smith::render_shape_script(*d.store, smith::ShapeScriptForm::compressed_data);
    } catch (const smith::shape_script_error&) {
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, HostileInput, testing::ValuesIn(hostile_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
