// Reads the bundled examples and checks the records they give.
#include <gtest/gtest.h>

#include <string>

#include "store_dump.h"
#include "svg_document.h"

using agg::rgba8;
using smith::line_cap;
using smith::line_join;
using svg_test::document;

namespace {

document read_example(const char* name) {
    return svg_test::read_svg_file(std::string(SMITH_SOURCE_DIR) + "/examples/" + name);
}

}  // namespace

TEST(Examples, TriangleIsOneClosedPath) {
    const document d = read_example("triangle.svg");
    EXPECT_EQ(d.title, "Triangle");
    ASSERT_EQ(d.store->attribute_count(), 1u);
    EXPECT_EQ(d.store->attribute(0).fill_color, rgba8(0xe8, 0xa3, 0x3d, 255));
    // M, two L, the close entry and the move_to that Z leaves.
    EXPECT_EQ(d.store->vertex_count(), 5u);
}

// Laid out as a drawing program exports: gradients in defs, layers as
// groups with styles and transforms, foreign-namespace elements.
TEST(Examples, DrawingReadsIntoRecordsAndGradients) {
    testing::internal::CaptureStderr();
    const document d = read_example("drawing.svg");
    const std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_NE(warnings.find("SVGParser igoring tag: \"defs\""), std::string::npos);
    EXPECT_NE(warnings.find("SVGParser igoring tag: \"sodipodi:namedview\""), std::string::npos);
    EXPECT_EQ(d.title, "Sunset over the hills");
    const auto& s = *d.store;

    ASSERT_EQ(s.gradients().size(), 3u);
    EXPECT_EQ(s.find_gradient("skyStops")->stops.size(), 2u);
    const auto& sky = *s.find_gradient("sky");
    EXPECT_EQ(sky.type, 0);
    ASSERT_EQ(sky.stops.size(), 2u);
    EXPECT_EQ(sky.stops[1].offset, 1.0);
    EXPECT_EQ(sky.stops[1].colour, rgba8(0xf2, 0xa6, 0x5a, 255));
    EXPECT_NEAR(sky.matrix.tx, 160, 1e-9);
    EXPECT_NEAR(sky.matrix.ty, 80, 1e-9);
    const auto& sun = *s.find_gradient("sun");
    EXPECT_EQ(sun.type, 1);
    ASSERT_EQ(sun.stops.size(), 3u);
    EXPECT_EQ(sun.stops[2].colour, rgba8(0xff, 0x8c, 0x1a, 0));
    EXPECT_NEAR(sun.matrix.tx, 230, 1e-9);
    EXPECT_NEAR(sun.focal_ratio, std::hypot(5, 5) / 30, 1e-12);

    // sky rect, sun circle, two hills, tree crown, trunk.
    ASSERT_EQ(s.attribute_count(), 6u);
    EXPECT_STREQ(s.attribute(0).fill_gradient_id, "sky");
    EXPECT_FALSE(s.attribute(0).stroke_flag);
    EXPECT_STREQ(s.attribute(1).fill_gradient_id, "sun");

    const auto& hill = s.attribute(2);
    EXPECT_EQ(hill.fill_color, rgba8(0x3e, 0x7b, 0x3a, 255));
    EXPECT_TRUE(hill.stroke_flag);
    EXPECT_EQ(hill.stroke_color, rgba8(0x23, 0x46, 0x1f, 255));
    EXPECT_EQ(hill.stroke_width, 1.5);
    EXPECT_EQ(hill.line_join, line_join::round);
    EXPECT_TRUE(hill.even_odd_flag);
    EXPECT_EQ(hill.transform.ty, 80);

    const auto& front = s.attribute(3);
    EXPECT_EQ(front.fill_color, rgba8(0x5a, 0x9a, 0x4c, 217));
    EXPECT_FALSE(front.even_odd_flag);
    EXPECT_EQ(front.transform.tx, 10);
    EXPECT_EQ(front.transform.ty, 100);

    const auto& crown = s.attribute(4);
    EXPECT_EQ(crown.fill_color, rgba8(0x2d, 0x5a, 0x2a, 255));
    EXPECT_FALSE(crown.stroke_flag);
    EXPECT_NEAR(crown.transform.sx, 1.2 * std::cos(-4 * agg::pi / 180), 1e-12);
    const auto& trunk = s.attribute(5);
    EXPECT_EQ(trunk.fill_color, rgba8(0x6b, 0x42, 0x26, 255));

    // Every record's first entry is a move_to.
    for (unsigned i = 0; i < s.attribute_count(); ++i) {
        double x, y;
        EXPECT_EQ(s.vertex(s.attribute(i).index, &x, &y), 1u) << i;
    }
}

TEST(Examples, StrokedDrawingKeepsItsLineStyles) {
    const document d = read_example("stroked.svg");
    const auto& s = *d.store;
    ASSERT_EQ(s.attribute_count(), 5u);
    for (unsigned i = 0; i < s.attribute_count(); ++i) {
        EXPECT_FALSE(s.attribute(i).fill_flag) << i;
        EXPECT_TRUE(s.attribute(i).stroke_flag) << i;
    }
    EXPECT_EQ(s.attribute(0).line_cap, line_cap::round);
    EXPECT_EQ(s.attribute(1).line_join, line_join::bevel);
    EXPECT_EQ(s.attribute(2).stroke_color, rgba8(200, 40, 40, 128));
    EXPECT_EQ(s.attribute(3).stroke_width, 2.5);
    EXPECT_EQ(s.attribute(3).miter_limit, 8);
    EXPECT_EQ(s.attribute(3).line_cap, line_cap::square);
    EXPECT_EQ(s.attribute(4).stroke_color, rgba8(255, 140, 0, 255));
    EXPECT_EQ(s.attribute(4).stroke_width, 3);
}
