#include "svg/gradient.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>

#include "store_dump.h"

using agg::rgba8;
using smith::svg::linear_gradient;
using smith::svg::radial_gradient;

namespace {

void expect_matrix(const agg::trans_affine& m, std::array<double, 6> want) {
    const double got[6] = {m.sx, m.shy, m.shx, m.sy, m.tx, m.ty};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(got[i], want[i], 5e-7) << "component " << i;
}

}  // namespace

TEST(Gradient, AddColorClampsTheOffset) {
    linear_gradient g;
    g.add_color(-0.5, rgba8(1, 2, 3, 4));
    g.add_color(1.5, rgba8(1, 2, 3, 4));
    g.add_color(0.25, rgba8(1, 2, 3, 4));
    g.add_color(NAN, rgba8(1, 2, 3, 4));
    ASSERT_EQ(g.stops.size(), 4u);
    EXPECT_EQ(g.stops[0].offset, 0);
    EXPECT_EQ(g.stops[1].offset, 1);
    EXPECT_EQ(g.stops[2].offset, 0.25);
    EXPECT_EQ(g.stops[3].offset, 0);
    EXPECT_EQ(g.stops[2].colour, rgba8(1, 2, 3, 4));
}

TEST(Gradient, FinalizeSortsAndKeepsTheFirstOfEqualOffsets) {
    linear_gradient g;
    g.add_color(0.8, rgba8(8, 0, 0, 255));
    g.add_color(0.2, rgba8(2, 0, 0, 255));
    g.add_color(0.2, rgba8(3, 0, 0, 255));
    g.add_color(1.5, rgba8(10, 0, 0, 255));
    g.finalize();
    ASSERT_EQ(g.stops.size(), 3u);
    EXPECT_EQ(g.stops[0].offset, 0.2);
    EXPECT_EQ(g.stops[0].colour.r, 2);
    EXPECT_EQ(g.stops[1].offset, 0.8);
    EXPECT_EQ(g.stops[2].offset, 1.0);
}

TEST(Gradient, ThousandsOfStopsSortInOrder) {
    radial_gradient g;
    for (int i = 0; i < 5000; ++i) g.add_color(((i * 7919) % 5000) / 5000.0, rgba8(0, 0, 0, 255));
    g.finalize();
    ASSERT_EQ(g.stops.size(), 5000u);
    for (size_t i = 1; i < g.stops.size(); ++i) EXPECT_LT(g.stops[i - 1].offset, g.stops[i].offset);
}

struct geometry_case {
    const char* name;
    bool radial;
    std::map<std::string, std::string> attributes;
    std::array<double, 6> matrix;
    double focal_ratio;
};

class GradientGeometry : public testing::TestWithParam<geometry_case> {};

TEST_P(GradientGeometry, FinalizeMapsTheBox) {
    const auto& c = GetParam();
    std::unique_ptr<smith::svg::gradient> g;
    if (c.radial)
        g = std::make_unique<radial_gradient>();
    else
        g = std::make_unique<linear_gradient>();
    g->attributes = c.attributes;
    g->finalize();
    EXPECT_EQ(g->type, c.radial ? 1 : 0);
    expect_matrix(g->matrix, c.matrix);
    EXPECT_NEAR(g->focal_ratio, c.focal_ratio, 5e-7);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GradientGeometry,
    testing::Values(
        geometry_case{"linear_horizontal",
                      false,
                      {{"x1", "0"}, {"y1", "0"}, {"x2", "100"}, {"y2", "0"}},
                      {0.06103515625, 0, 0, 1, 50, 0},
                      0},
        geometry_case{"linear_defaults", false, {}, {0.15625, 0, 0, 1, 0, -128}, 0},
        // Percentages read as plain numbers.
        geometry_case{"linear_percent",
                      false,
                      {{"x1", "0%"}, {"x2", "100%"}, {"y1", "0%"}, {"y2", "0%"}},
                      {0.06103515625, 0, 0, 1, 50, 0},
                      0},
        geometry_case{"linear_vertical",
                      false,
                      {{"x1", "0"}, {"y1", "0"}, {"x2", "0"}, {"y2", "100"}},
                      {0, 0.06103515625, -1, 0, 0, 50},
                      0},
        geometry_case{"radial_defaults", true, {}, {0.1220703125, 0, 0, 0.1220703125, 0, 0}, 0},
        geometry_case{"radial_focus_at_centre",
                      true,
                      {{"cx", "50"}, {"cy", "50"}, {"r", "50"}, {"fx", "50"}, {"fy", "50"}},
                      {0.06103515625, 0, 0, 0.06103515625, 50, 50},
                      0},
        // Without fx the focal point is the origin, not the centre.
        geometry_case{"radial_focus_at_origin",
                      true,
                      {{"cx", "50"}, {"cy", "50"}, {"r", "50"}},
                      {-0.043158, -0.043158, 0.043158, -0.043158, 50, 50},
                      1.4142136},
        // fy is read only together with fx.
        geometry_case{"radial_fy_without_fx",
                      true,
                      {{"cx", "50"}, {"cy", "50"}, {"r", "50"}, {"fy", "50"}},
                      {-0.043158, -0.043158, 0.043158, -0.043158, 50, 50},
                      1.4142136},
        geometry_case{"radial_fx_only",
                      true,
                      {{"r", "10"}, {"fx", "5"}},
                      {0.01220703125, 0, 0, 0.01220703125, 0, 0},
                      0.5}),
    [](const auto& info) { return info.param.name; });

TEST(Gradient, GradientTransformComesLast) {
    linear_gradient g;
    g.attributes = {{"x1", "0"}, {"y1", "0"}, {"x2", "100"}, {"y2", "0"}};
    g.gradient_transform = agg::trans_affine_translation(10, 20);
    g.finalize();
    expect_matrix(g.matrix, {0.06103515625, 0, 0, 1, 60, 20});
}
