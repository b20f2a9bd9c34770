// Documents built to make the faithful conversion's clipping, markers and
// patterns do far more work than their size warrants: each ends as a
// drawing within the conversion's bounds, what was left out counted.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "faithful/faithful_reader.h"

namespace {

using smith::faithful::faithful_drawing;

std::string svg(const std::string& content) {
    return "<svg xmlns='http://www.w3.org/2000/svg' width='1000' height='1000'>" + content +
           "</svg>";
}

std::size_t coordinates_of(const faithful_drawing& d) {
    std::size_t n = 0;
    for (const auto& p : d.picture.paths) n += p.outline.coordinates.size();
    return n;
}

// Markers on every point of a polyline of 10^6 points: each marker is an
// element shown beyond the document's own, so the drawing stops at the
// limit of those.
TEST(FaithfulBounds, MarkersOnAMillionPointPolyline) {
    std::string points;
    for (int i = 0; i < 1000000; ++i)
        points += std::to_string(i % 1000) + ' ' + std::to_string(i / 1000) + ' ';
    const faithful_drawing d = smith::faithful::read_faithfully(
        svg("<marker id='m' markerWidth='2' markerHeight='2'><rect width='3' height='3'/></marker>"
            "<polyline fill='none' stroke='black' marker-mid='url(#m)' points='" +
            points + "'/>"),
        {});
    EXPECT_GT(d.report.over_limit, 0u);
    // The shown elements' paths, and the document's own four elements.
    EXPECT_LE(d.picture.paths.size(), smith::faithful::max_expanded_elements + 4);
    EXPECT_LE(coordinates_of(d), smith::faithful::max_drawing_coordinates);
}

// A clip path of 10^5 vertices (a circle with a thousand waves on its rim)
// on twenty shapes: its region is worked out once, and each shape keeps
// no more vertices than the clip and itself.
TEST(FaithfulBounds, HundredThousandVertexClip) {
    std::string d;
    for (int i = 0; i < 100000; ++i) {
        const double angle = 2 * 3.14159265358979 * i / 100000;
        const double r = 400 + 20 * std::sin(1000 * angle);
        d += (i ? " L" : "M") + std::to_string(500 + r * std::cos(angle)) + ' ' +
             std::to_string(500 + r * std::sin(angle));
    }
    std::string shapes;
    for (int i = 0; i < 20; ++i)
        shapes += "<rect x='" + std::to_string(5 * i) + "' y='" + std::to_string(5 * i) +
                  "' width='500' height='500' clip-path='url(#c)'/>";
    const faithful_drawing out = smith::faithful::read_faithfully(
        svg("<clipPath id='c'><path d='" + d + "'/></clipPath>" + shapes), {});
    EXPECT_EQ(out.picture.paths.size(), 20u);
    for (const auto& p : out.picture.paths) EXPECT_LE(p.outline.commands.size(), 100000u + 8);
    EXPECT_TRUE(out.report.empty());
}

// A pattern of 10^6 tiles over one shape: past max_pattern_tiles the shape
// is one path in the tile's mean colour, and the file says so.
TEST(FaithfulBounds, MillionTilePattern) {
    const faithful_drawing d = smith::faithful::read_faithfully(
        svg("<pattern id='p' width='1' height='1' patternUnits='userSpaceOnUse'>"
            "<rect width='0.5' height='1' fill='#ff0000'/></pattern>"
            "<rect width='1000' height='1000' fill='url(#p)'/>"),
        {});
    ASSERT_EQ(d.picture.paths.size(), 1u);
    const agg::rgba8 mean = d.picture.paths[0].fill.colour;
    EXPECT_EQ(mean.r, 255);
    EXPECT_NEAR(mean.a, 128, 1);  // half of each tile painted
    EXPECT_EQ(d.report.patterns_approximated, 1u);
}

}  // namespace
