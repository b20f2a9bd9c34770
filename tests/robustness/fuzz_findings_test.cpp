// The faults that fuzzing found, each named after the reproducer kept in
// fuzz/reproducers/, reduced to the input that shows it.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "font/freetype_access.h"
#include "font/glyph_outline.h"
#include "shape_script/shape_script_file.h"
#include "svg/svg_document.h"

namespace {

// AGG's orientation pass read the command after the last polygon, one past
// the end of the storage: a wild pointer once the count fills a 256-entry block.
TEST(FuzzFindings, last_polygon_ends_at_vertex_256) {
    // 256 vertices: along the x axis, then down to (0, -100), clockwise.
    std::string d = "M0 0";
    for (int i = 1; i < 255; ++i) d += " L" + std::to_string(i) + " 0";
    d += " L0 -100";
    svg_test::document doc = svg_test::read_svg(svg_test::svg("<path d=\"" + d + "\"/>"));
    ASSERT_EQ(doc.store->vertex_count(), 256u);
    doc.store->arrange_orientations();
    // Turned round: the last vertex now starts the polygon.
    double x = 1, y = 0;
    EXPECT_EQ(doc.store->vertex(0, &x, &y), 1u);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, -100);
    EXPECT_FALSE(smith::render_shape_script(*doc.store, smith::ShapeScriptForm::script).empty());
}

FT_Outline outline_of(std::vector<FT_Vector>& points, std::vector<char>& tags,
                      std::vector<short>& contours) {
    FT_Outline o{};
    o.n_points = static_cast<short>(points.size());
    o.n_contours = static_cast<short>(contours.size());
    o.points = points.data();
    o.tags = tags.data();
    o.contours = contours.data();
    return o;
}

// Two conic controls far apart overflowed the sum of their midpoint, and points
// beyond the stored 32-bit range overflowed its conversion; such an outline now
// ends like a malformed one, keeping what came before it.
TEST(FuzzFindings, conic_midpoint_of_huge_coordinates) {
    std::vector<FT_Vector> points = {
        {0, 0}, {64, 64}, {128, 0}, {LONG_MAX, LONG_MAX}, {LONG_MAX - 1, -LONG_MAX}};
    std::vector<char> tags = {FT_CURVE_TAG_ON, FT_CURVE_TAG_ON, FT_CURVE_TAG_ON, FT_CURVE_TAG_CONIC,
                              FT_CURVE_TAG_CONIC};
    std::vector<short> contours = {2, 4};
    const FT_Outline o = outline_of(points, tags, contours);
    ASSERT_EQ(FT_Outline_Check(const_cast<FT_Outline*>(&o)), 0);
    smith::GlyphOutline out;
    EXPECT_FALSE(smith::decomposeOutline(o, agg::trans_affine(), out));
    ASSERT_EQ(out.vertices.size(), 3u);  // the first contour, whole
    EXPECT_EQ(out.vertices[2], (smith::OutlineVertex{128, 0, smith::VertexKind::LineTo}));
}

// The largest coordinate that still fits is kept exactly.
TEST(FuzzFindings, conic_midpoint_of_huge_coordinates_at_the_stored_limit) {
    const long edge = INT_MAX;  // 1/64 px, the same in the 26.6 outline
    std::vector<FT_Vector> points = {{edge, 0}, {-edge, 0}, {0, 64}};
    std::vector<char> tags = {FT_CURVE_TAG_ON, FT_CURVE_TAG_ON, FT_CURVE_TAG_ON};
    std::vector<short> contours = {2};
    const FT_Outline o = outline_of(points, tags, contours);
    smith::GlyphOutline out;
    EXPECT_TRUE(smith::decomposeOutline(o, agg::trans_affine(), out));
    ASSERT_EQ(out.vertices.size(), 3u);
    EXPECT_EQ(out.vertices[0].x, INT_MAX);
}

}  // namespace
